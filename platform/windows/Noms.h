// The names that the Windows layer refuses itself, before the system sees
// them: a name that the system would change into another file's name or into
// one of its devices, a part longer than its file systems hold, a name that
// ends with a separator, a name too long for the system's calls. A name that
// passes goes on in room of the caller's own, never the heap's: a file
// operation answers with a code, whatever memory is left.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

// The system's calls in the 8-bit code page take at most MAX_PATH characters,
// and no such code page spends more than 3 bytes on one: a longer name is too
// long whatever it holds. Wine wraps a name of 32768 characters or more round
// to another, shorter name, which it would then create.
constexpr size_t PF_NOM_MAX = 3 * MAX_PATH;

// A name as the system's calls take it: its bytes, then a byte 0.
struct PF_NOM_SYSTEME {
  char TEXTE[PF_NOM_MAX + 1];
};

// 0 when the name may go to the system as it is, copied into SORTIE; else
// the code of its refusal.
int32_t PF_WINDOWS_CODE_DU_NOM(const char* NOM, size_t LONGUEUR, PF_NOM_SYSTEME& SORTIE);
