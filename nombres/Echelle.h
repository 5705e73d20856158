// Scaled integers (f, e) = f * 2^e and their product: the only wide arithmetic
// that the number cores need.
#pragma once
#include <cstdint>

#include "nombres/Produit.h"

namespace Nombres {

struct TEchelle {
  uint64_t F;  // significand; bit 63 set once normalized
  int32_t E;   // binary exponent
};

// Upper half of the 128-bit product f1*f2, rounded half up, exponent e1+e2+64.
// Equal to the 32-bit-halves definition (the low 32 bits of w1*w2 never change
// the rounding), so the full product serves.
constexpr TEchelle PRODUIT_ECHELLE(TEchelle A, TEchelle B) {
  const TProduit P = PRODUIT_64(A.F, B.F);
  // Round half up on bit 63 of the low half; the high half is at most
  // 2^64 - 2 for any factors, so the carry cannot wrap it.
  return TEchelle{P.HAUT + (P.BAS >> 63), A.E + B.E + 64};
}

// The product, then one left shift when bit 63 is clear.
constexpr TEchelle PRODUIT_NORMALISE(TEchelle A, TEchelle B) {
  TEchelle R = PRODUIT_ECHELLE(A, B);
  const int d = int(~R.F >> 63);  // 1 when bit 63 is clear; no branch, either case is common
  R.F <<= d;
  R.E -= d;
  return R;
}

}  // namespace Nombres
