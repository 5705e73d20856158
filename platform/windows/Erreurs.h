// The system's error numbers to the programs' input/output codes.
#pragma once
#include <windows.h>

#include <cstdint>

// One table for every operation: below 19 unchanged, 19 to 31 shifted, the
// sharing violation, a directory not empty and a name that exists refused
// access, a full disk, a name too long, and any other number as it is.
int32_t PF_CODE_WINDOWS(DWORD ERREUR);
// The code of the calling thread's last error.
inline int32_t PF_CODE_DERNIERE_ERREUR() { return PF_CODE_WINDOWS(GetLastError()); }
