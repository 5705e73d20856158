// Scaled integers (f, e) = f * 2^e and their product: the only wide arithmetic
// that the number cores need.
#pragma once
#include <cstdint>

namespace Nombres {

struct TEchelle {
  uint64_t F;  // significand; bit 63 set once normalized
  int32_t E;   // binary exponent
};

// Upper half of the 128-bit product f1*f2, rounded half up, exponent e1+e2+64.
// Equal to the 32-bit-halves definition (the low 32 bits of w1*w2 never change
// the rounding), so the wide multiply serves.
constexpr TEchelle PRODUIT_ECHELLE(TEchelle A, TEchelle B) {
  unsigned __int128 P = (unsigned __int128)A.F * B.F;
  uint64_t haut = (uint64_t)(P >> 64);
  uint64_t bas = (uint64_t)P;
  haut += bas >> 63;  // round half up on bit 63 of the low half
  return TEchelle{haut, A.E + B.E + 64};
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
