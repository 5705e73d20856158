// The floating-point operations whose faults the programs detect, and the
// status flags' bits that tell them. They are the processor's arithmetic, not
// a call into the system: inline, chosen by the target's facts (Config.h), so
// that the mean product's loop costs what the plain operations cost. Setting,
// clearing and reading the flags are the table's (platform/Plateforme.h).
#pragma once

#include <bit>
#include <cstdint>

#include "nombres/Binaire64.h"
#include "platform/Config.h"

enum : int {
  PF_FE_INVALIDE = 1,  // invalid operation
  PF_FE_ZERO = 2,      // division by zero
  PF_FE_DEPASSEMENT = 4,  // overflow
};

// Ties a computed value to this point: the status flags read after it include
// the conditions of every operation that produced it.
inline void PF_FPU_BARRIERE(double& V) { asm volatile("" : "+" PF_REGISTRE_DOUBLE(V)); }

// The guarded operations, whose faults the flags hold on every target. Where
// the processor keeps the flags they are the plain operations. Where it keeps
// none (PF_FPU_DRAPEAUX is 0) a result that is not finite, the only kind that
// a fault gives, is handed with its operands to PF_FPU_CONSTATER, which
// raises the flags that the operation would have raised: the soft-float
// control's own routine (platform/logiciel/), called directly on that rare
// path, for the flags it raises are the ones that control keeps.
enum PF_CALCUL : int { PF_CALCUL_FOIS, PF_CALCUL_PLUS, PF_CALCUL_DIVISE };
void PF_FPU_CONSTATER(PF_CALCUL OP, double A, double B, double R);

inline bool PF_NON_FINI(double V) {
  // every exponent bit set: an infinity or a NaN
  return (std::bit_cast<uint64_t>(V) & Nombres::BITS_INF) == Nombres::BITS_INF;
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
