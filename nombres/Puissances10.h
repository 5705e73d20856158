// The 64-bit powers of ten: (c, b) with bit 63 of c set and c the integer
// nearest to 10^k * 2^-b, for the 50 grid exponents -450, -432, ..., 432 and for
// k = 0, -1, ..., -17.
#pragma once
#include <array>
#include <cstdint>
#include "nombres/Echelle.h"

namespace Nombres {

constexpr int GRILLE_MIN = -450;   // first grid exponent
constexpr int GRILLE_PAS = 18;     // grid step
constexpr int GRILLE_NB = 50;      // grid values: -450 .. 432
constexpr int GRILLE_MAX = GRILLE_MIN + GRILLE_PAS * (GRILLE_NB - 1);  // 432
constexpr int NEGATIVES_NB = 18;   // 10^0 .. 10^-17

// Smallest grid exponent >= t, clamped to [-450, 432].
constexpr int GRILLE(int t) {
  if (t <= GRILLE_MIN) return GRILLE_MIN;
  if (t > GRILLE_MAX) return GRILLE_MAX;
  int j = (t - GRILLE_MIN + GRILLE_PAS - 1) / GRILLE_PAS;  // t > -450, so the numerator is positive
  return GRILLE_MIN + GRILLE_PAS * j;
}

// The powers as tables: PUISSANCES_GRILLE[j] is 10^(-450 + 18j) (0 <= j < 50),
// PUISSANCES_NEGATIVES[n] is 10^-n (0 <= n <= 17).
extern const std::array<TEchelle, GRILLE_NB> PUISSANCES_GRILLE;
extern const std::array<TEchelle, NEGATIVES_NB> PUISSANCES_NEGATIVES;

// The factor C by which the real text conversion scales for a decimal
// exponent T, for every T from T_MIN to T_MAX (outside, the result is a zero
// or an infinity without any product): with K = G(T) and n = K - T, the grid
// power for K when n = 0, the power for -n when K = 0, and else the normalized
// product of the two. Derived at compile time from the 67 powers above, so
// that the conversion needs one product at run time instead of two, with the
// same result.
constexpr int T_MIN = GRILLE_MIN - (NEGATIVES_NB - 1);  // -467
constexpr int T_MAX = GRILLE_MAX;                       // 432
extern const std::array<TEchelle, T_MAX - T_MIN + 1> PUISSANCES_T;  // index T - T_MIN

}  // namespace Nombres
