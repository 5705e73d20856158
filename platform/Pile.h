// Stack walk and symbols for the failure report.
#pragma once
#include <cstdint>

#include "platform/Config.h"

// A code address as the stack walk gives it, from one that the compiler's
// return address gives: the two must compare equal.
inline uintptr_t PF_ADRESSE_CODE(const void* P) {
  return reinterpret_cast<uintptr_t>(P) & ~static_cast<uintptr_t>(PF_BITS_HORS_ADRESSE);
}

// Return addresses of the calling frames, innermost first (the caller of
// PF_PILE first). Returns the count, at most MAX.
int PF_PILE(uintptr_t* ADRESSES, int MAX);

struct PF_SYMBOLE {
  const char* ROUTINE;  // name as declared, no parameter list; nullptr when unknown
  const char* SOURCE;   // path relative to the project root; nullptr when unknown
  int LIGNE;            // 0 when unknown
};

// Symbols of a code address of the program's own code (for a return address,
// the call before it). Addresses outside the executable give all unknown.
// Reads the debug information on first use; never fails, may know nothing.
PF_SYMBOLE PF_SYMBOLISER(uintptr_t ADRESSE, bool ADRESSE_DE_RETOUR);
