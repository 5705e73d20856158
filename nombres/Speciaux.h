// Zero, the infinities and NaN: the doubles that have no digits. Each number
// form writes a fixed text of its own for them, chosen by these two tests.
#pragma once
#include <cstdint>

#include "nombres/Binaire64.h"

namespace Nombres {

// One test for the three: twice the magnitude, minus one, wraps zero round to
// the top, and the infinities and NaN are the magnitudes from BITS_INF up (above it, NaN).
constexpr bool SANS_CHIFFRES(uint64_t bits) { return (bits << 1) - 1 >= (BITS_INF << 1) - 1; }

enum class TSpecial : uint8_t { ZERO, INFINI, PAS_UN_NOMBRE };

// Which of the three, for bits that SANS_CHIFFRES takes; the sign is the
// caller's (bit 63).
constexpr TSpecial SPECIAL(uint64_t bits) {
  const uint64_t magnitude = bits & ~(1ull << 63);
  if (magnitude == 0) return TSpecial::ZERO;
  return magnitude == BITS_INF ? TSpecial::INFINI : TSpecial::PAS_UN_NOMBRE;
}

}  // namespace Nombres
