// The one run-time state of a program: what the whole run shares, the
// console's two streams and the pending input/output code. Each stream
// carries the platform it is on.
// The program's top makes it at start-up; each test makes a fresh one.
#pragma once
#include <cstdint>

#include "flux/Flux.h"
#include "platform/Plateforme.h"

namespace Flux {

struct TEtat {
  // The console streams open on the platform's standard input and output.
  explicit TEtat(const TPlateforme& PF);
  TEtat(const TEtat&) = delete;
  TEtat& operator=(const TEtat&) = delete;

  TFlux ENTREE;  // standard input
  TFlux SORTIE;  // standard output: empty after every write statement
  // 0 when nothing is pending. A failed console or file operation stores its
  // code here; while it is not 0, console and file operations do nothing.
  uint16_t CODE_ES = 0;
};

// The state of the running program.
extern TEtat* ETAT_COURANT;
inline TEtat& ETAT() { return *ETAT_COURANT; }
// Makes E the running program's state; returns the one before.
TEtat* ETAT_INSTALLER(TEtat* E);

}  // namespace Flux
