// The programs name their streams and files by small integers (0, 1 and 2 the
// standard streams, then the files they open); here each one stands for a
// Windows handle.
#pragma once
#include <windows.h>

// The handle of a descriptor: 0, 1, 2 the current standard handles, others
// from the table; INVALID_HANDLE_VALUE for a descriptor that names nothing.
HANDLE PF_POIGNEE(int FD);
// A descriptor for a handle just opened, or -1 when every entry is taken.
int PF_ENREGISTRER(HANDLE H);
// Forgets a descriptor (its handle is closed by the caller).
void PF_OUBLIER(int FD);
