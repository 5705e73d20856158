// The one run-time state of a program: what the whole run shares, the
// console's two streams and the pending input/output code. Each stream
// carries the platform it is on.
// The program's top makes it at start-up; each test makes a fresh one.
#pragma once
#include <cstdint>

#include "flux/Flux.h"
#include "platform/Codes.h"
#include "platform/Plateforme.h"

namespace Flux {

struct TEtat {
  // The console streams open on the platform's standard input and output.
  explicit TEtat(const TPlateforme& PF);
  // The state of no program (below): no stream, a code pending for good.
  struct TAucun {};
  constexpr explicit TEtat(TAucun) : CODE_ES(CODE_PLUS_GRAND) {}
  TEtat(const TEtat&) = delete;
  TEtat& operator=(const TEtat&) = delete;

  TFlux ENTREE;  // standard input
  TFlux SORTIE;  // standard output: empty after every write statement
  // 0 when nothing is pending. A failed console or file operation stores its
  // code here; while it is not 0, console and file operations do nothing.
  uint16_t CODE_ES = 0;
};

// The state of no program, in force before a state is installed and once the
// last is taken away. Its code is pending for good: every console and file
// operation does nothing, and the check that follows raises the failure of a
// state used before it was installed (ECHEC_ES knows this code by its place).
extern TEtat AUCUN_ETAT;

// The state of the running program; never null.
extern TEtat* ETAT_COURANT;
inline TEtat& ETAT() { return *ETAT_COURANT; }
// Makes E the running program's state, or none for nullptr; returns the one
// before, nullptr for none.
TEtat* ETAT_INSTALLER(TEtat* E);

}  // namespace Flux
