// The 64 x 64 -> 128-bit product, the one wide operation of the cores: the
// compiler's 128-bit integer where the target has one (nombres/Cible.h), the
// same product from 32-bit halves everywhere else. Both give every bit alike;
// the halves are always compiled, so that the tests hold them against each
// other on any target.
#pragma once
#include <cstdint>

#include "nombres/Cible.h"

namespace Nombres {

struct TProduit {
  uint64_t HAUT, BAS;  // A * B = HAUT * 2^64 + BAS
};

// Four 32 x 32-bit products. The middle sum stays below 2^64: at most
// (2^32 - 1) + 2 (2^32 - 1) fits, since each partial high half is below 2^32.
constexpr TProduit PRODUIT_MOITIES(uint64_t A, uint64_t B) {
  constexpr uint64_t BAS_32 = 0xFFFFFFFFull;
  const uint64_t a1 = A >> 32, a0 = A & BAS_32, b1 = B >> 32, b0 = B & BAS_32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t milieu = (p00 >> 32) + (p01 & BAS_32) + (p10 & BAS_32);
  return TProduit{p11 + (p01 >> 32) + (p10 >> 32) + (milieu >> 32), (milieu << 32) | (p00 & BAS_32)};
}

#if NOMBRES_PRODUIT_128
constexpr TProduit PRODUIT_LARGE(uint64_t A, uint64_t B) {
  const unsigned __int128 P = static_cast<unsigned __int128>(A) * B;
  return TProduit{static_cast<uint64_t>(P >> 64), static_cast<uint64_t>(P)};
}
#endif

// The product that this target computes best.
constexpr TProduit PRODUIT_64(uint64_t A, uint64_t B) {
#if NOMBRES_PRODUIT_128
  return PRODUIT_LARGE(A, B);
#else
  return PRODUIT_MOITIES(A, B);
#endif
}

}  // namespace Nombres
