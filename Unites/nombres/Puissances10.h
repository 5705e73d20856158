// The 64-bit powers of ten: (c, b) with bit 63 of c set and c the integer
// nearest to 10^k * 2^-b, for the 50 grid exponents -450, -432, ..., 432 and for
// k = 0, -1, ..., -17.
#pragma once
#include <array>
#include <cstdint>
#include "Unites/nombres/Echelle.h"

namespace UTableau {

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

// Power of ten for a grid exponent k (k = -450 + 18j, 0 <= j < 50).
TEchelle PUISSANCE_GRILLE(int k);
// Power of ten for 10^-n, n from 0 to 17.
TEchelle PUISSANCE_NEGATIVE(int n);

// The same values as tables, for the conversions' inner paths (no call).
// PUISSANCES_GRILLE[j] is 10^(-450 + 18j); PUISSANCES_NEGATIVES[n] is 10^-n.
extern const std::array<TEchelle, GRILLE_NB> PUISSANCES_GRILLE;
extern const std::array<TEchelle, NEGATIVES_NB> PUISSANCES_NEGATIVES;

}  // namespace UTableau
