// Floating-point control for a soft-float target, whose arithmetic runs in
// the compiler's run-time routines: they round to nearest and keep subnormals,
// never trap, and keep no status flags. The flags live here instead, raised by
// the guarded operations of platform/Fpu.h from their operands and results,
// so that the caller's policy stays the one of the other targets: the flags
// tested after the loop, the loop replayed to find the first faulting
// operation, each operation judged by its own conditions only.
#include "platform/Fpu.h"

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>

#include "nombres/Binaire64.h"

static_assert(!PF_FPU_DRAPEAUX, "platform/logiciel/ is the floating-point control of soft-float targets");

namespace {

int DRAPEAUX = 0;

constexpr uint64_t SIGNE = 1ull << 63;
constexpr uint64_t INFINI = Nombres::BITS_INF;
constexpr uint64_t BIT_CALME = 1ull << 51;
// The quiet bit's value in a quiet NaN: 1 by IEEE 754-2008, 0 in the legacy
// MIPS encoding; the compiler's quiet NaN has the target's.
constexpr uint64_t CALME = std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN()) & BIT_CALME;

uint64_t MAGNITUDE(double V) { return std::bit_cast<uint64_t>(V) & ~SIGNE; }
bool NAN_(double V) { return MAGNITUDE(V) > INFINI; }
bool SIGNALANT(double V) { return NAN_(V) && (MAGNITUDE(V) & BIT_CALME) != CALME; }
bool FINI(double V) { return MAGNITUDE(V) < INFINI; }

}  // namespace

void PF_FPU_INIT() {
  // The C library's own environment too, for whatever of it reads one.
  std::fesetenv(FE_DFL_ENV);
  DRAPEAUX = 0;
}

void PF_FPU_EFFACER() { DRAPEAUX = 0; }

int PF_FPU_ETAT() { return DRAPEAUX; }

// R is an infinity or a NaN. A NaN from operands that are no NaN is an invalid
// operation (0 * inf, inf - inf, 0 / 0, inf / inf), and so is any operation
// on a signalling NaN; a quiet NaN operand passes silently. An infinity from
// finite operands is a division by zero when the divisor is a zero, an
// overflow otherwise; an infinite operand passes its infinity on silently.
void PF_FPU_CONSTATER(PF_CALCUL OP, double A, double B, double R) {
  if (NAN_(R)) {
    if (SIGNALANT(A) || SIGNALANT(B) || (!NAN_(A) && !NAN_(B))) DRAPEAUX |= PF_FE_INVALIDE;
    return;
  }
  if (!FINI(A) || !FINI(B)) return;
  if (OP == PF_CALCUL_DIVISE && MAGNITUDE(B) == 0) DRAPEAUX |= PF_FE_ZERO;
  else DRAPEAUX |= PF_FE_DEPASSEMENT;
}
