// Files for the twin-vector file: create for writing (exclusive lock, then
// truncation), open for reading (shared lock), close. Results are a file
// descriptor, or minus the input/output code.
#pragma once
#include <cstddef>
#include <cstdint>

// Names take "/" and the backslash alike as directory separators.
// Create or replace. A lock conflict or an existing regular file without any
// write permission bit is 5 and leaves the content untouched; a name holding a
// byte 0 is 123. Devices are written as they are.
int PF_CREER(const char* NOM, size_t LONGUEUR);
// Open an existing file for reading. A directory is 5; a writer's lock is 5.
int PF_OUVRIR(const char* NOM, size_t LONGUEUR);
// Release the descriptor: 0 or minus the code.
int PF_FERMER(int FD);
