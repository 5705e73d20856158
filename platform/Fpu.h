// Floating-point control: the start-up settings and the status flags through
// which the programs detect faulting operations.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/Config.h"

enum : int {
  PF_FE_INVALIDE = 1,  // invalid operation
  PF_FE_ZERO = 2,      // division by zero
  PF_FE_DEPASSEMENT = 4,  // overflow
};

// Round to nearest; conditions recorded in the sticky flags (the hardware
// stays masked: a fault is detected by testing the flags, then replayed).
void PF_FPU_INIT();
// Clears the status flags.
void PF_FPU_EFFACER();
// The flags raised since the last clear, as PF_FE_* bits.
int PF_FPU_ETAT();

// Ties a computed value to this point: the status flags read after it include
// the conditions of every operation that produced it.
inline void PF_FPU_BARRIERE(double& V) { asm volatile("" : "+" PF_REGISTRE_DOUBLE(V)); }

// The guarded operations, whose faults the flags hold on every target. Where
// the processor keeps the flags they are the plain operations. Where it keeps
// none (PF_FPU_DRAPEAUX is 0) a result that is not finite, the only kind that
// a fault gives, is handed with its operands to PF_FPU_CONSTATER, which
// raises the flags that the operation would have raised.
enum PF_CALCUL : int { PF_CALCUL_FOIS, PF_CALCUL_PLUS, PF_CALCUL_DIVISE };
void PF_FPU_CONSTATER(PF_CALCUL OP, double A, double B, double R);

inline bool PF_NON_FINI(double V) {
  constexpr uint64_t EXPOSANT = 0x7FF0000000000000ull;
  return (std::bit_cast<uint64_t>(V) & EXPOSANT) == EXPOSANT;
}

inline double PF_FPU_FOIS(double A, double B) {
  const double R = A * B;
  if constexpr (!PF_FPU_DRAPEAUX) {
    if (PF_NON_FINI(R)) PF_FPU_CONSTATER(PF_CALCUL_FOIS, A, B, R);
  }
  return R;
}

inline double PF_FPU_PLUS(double A, double B) {
  const double R = A + B;
  if constexpr (!PF_FPU_DRAPEAUX) {
    if (PF_NON_FINI(R)) PF_FPU_CONSTATER(PF_CALCUL_PLUS, A, B, R);
  }
  return R;
}

inline double PF_FPU_DIVISE(double A, double B) {
  const double R = A / B;
  if constexpr (!PF_FPU_DRAPEAUX) {
    if (PF_NON_FINI(R)) PF_FPU_CONSTATER(PF_CALCUL_DIVISE, A, B, R);
  }
  return R;
}
