// Symbols for the failure report on Linux: the program's own code lies between
// the linker's bounds, and libbacktrace finds the debug information of the
// running executable by itself.
#include "platform/Pile.h"

#include <backtrace.h>

#include "platform/Retrotrace.h"

// Bounds of the executable's own code, set by the linker.
extern "C" char __executable_start[];
extern "C" char etext[];

namespace {

backtrace_state* ETAT = nullptr;
bool ETAT_ESSAYE = false;

}  // namespace

PF_SYMBOLE PF_SYMBOLISER(uintptr_t ADRESSE, bool ADRESSE_DE_RETOUR) {
  // A return address follows its call: the call is the byte before.
  const uintptr_t PC = ADRESSE_DE_RETOUR ? ADRESSE - 1 : ADRESSE;
  if (PC < reinterpret_cast<uintptr_t>(__executable_start) || PC >= reinterpret_cast<uintptr_t>(etext))
    return PF_SYMBOLE{nullptr, nullptr, 0};
  if (!ETAT_ESSAYE) {
    ETAT_ESSAYE = true;
    ETAT = backtrace_create_state(nullptr, 0, PF_RETROTRACE_SANS_ERREUR, nullptr);
  }
  if (ETAT == nullptr) return PF_SYMBOLE{nullptr, nullptr, 0};
  return PF_RETROTRACE_SYMBOLES(ETAT, PC);
}
