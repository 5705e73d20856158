// Floating-point control. The hardware stays masked: the sticky status flags
// record invalid operation, division by zero and overflow, the caller tests
// them after its loop and replays to find the first faulting operation. This
// keeps the loop fast and lets in-process tests exercise every fault.
#include "platform/Fpu.h"

#include <cstdint>

static_assert(PF_FPU_DRAPEAUX);

namespace {

constexpr uint32_t MXCSR_DEPART = 0x1F80;  // all masked, round to nearest, no flush to zero
constexpr uint16_t X87_DEPART = 0x037F;    // 64-bit significand, round to nearest, all masked
constexpr uint32_t MXCSR_DRAPEAUX = 0x3F;
constexpr uint32_t MXCSR_IE = 0x01, MXCSR_ZE = 0x04, MXCSR_OE = 0x08;

inline uint32_t LIRE_MXCSR() {
  uint32_t V;
  asm volatile("stmxcsr %0" : "=m"(V) : : "memory");
  return V;
}

inline void ECRIRE_MXCSR(uint32_t V) { asm volatile("ldmxcsr %0" : : "m"(V) : "memory"); }

}  // namespace

void PF_FPU_INIT() {
  ECRIRE_MXCSR(MXCSR_DEPART);
  uint16_t CW = X87_DEPART;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(CW) : "memory");
}

void PF_FPU_EFFACER() {
  ECRIRE_MXCSR(LIRE_MXCSR() & ~MXCSR_DRAPEAUX);
  asm volatile("fnclex" : : : "memory");
}

int PF_FPU_ETAT() {
  uint32_t V = LIRE_MXCSR();
  int F = 0;
  if (V & MXCSR_IE) F |= PF_FE_INVALIDE;
  if (V & MXCSR_ZE) F |= PF_FE_ZERO;
  if (V & MXCSR_OE) F |= PF_FE_DEPASSEMENT;
  return F;
}
