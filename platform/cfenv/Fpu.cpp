// Floating-point control through the C library's environment, for the
// processors that have no code of their own here. The same policy as the
// x86-64 one: the default environment masks every fault (the hardware never
// traps), rounds to nearest and keeps subnormals; the sticky status flags
// record invalid operation, division by zero and overflow, and the caller
// tests them after its loop and replays to find the first faulting operation.
#include "platform/Fpu.h"

#include <cfenv>

static_assert(PF_FPU_DRAPEAUX, "a soft-float target keeps no flags: its control is platform/logiciel/");

void PF_FPU_INIT() {
  std::fesetenv(FE_DFL_ENV);
  std::feclearexcept(FE_ALL_EXCEPT);
}

void PF_FPU_EFFACER() { std::feclearexcept(FE_ALL_EXCEPT); }

int PF_FPU_ETAT() {
  const int E = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  int F = 0;
  if (E & FE_INVALID) F |= PF_FE_INVALIDE;
  if (E & FE_DIVBYZERO) F |= PF_FE_ZERO;
  if (E & FE_OVERFLOW) F |= PF_FE_DEPASSEMENT;
  return F;
}
