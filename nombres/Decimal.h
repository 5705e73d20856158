// Decimal digit generation as one integer: the digits of a finite, non-zero
// double for a digit count P (17 or 15) and its decimal exponent. Inline, so
// that the number forms schedule it together with their own work.
#pragma once
#include <array>
#include <bit>
#include <cstdint>

#include "nombres/EcritureDecimale.h"
#include "nombres/Puissances10.h"

namespace Nombres {

// 10^(P-1) <= D < 10^P holds the P digits, trailing zeros included, and
// |x| ~ D * 10^(X - P + 1).
struct TDecimal {
  uint64_t D;
  int32_t X;
};

// Step 2 alone: the scaled integer (f, e), bit 63 of f set, e in [-1137, 960],
// times 10^K as (F, E) with E in [-61, 0] and F >= 2^62; K = 0 when e is
// already in [-61, 0].
struct TMiseAEchelle {
  uint64_t F;
  int32_t E;
  int32_t K;
};

// The binary exponents e of step 1: [-1137, 960] (a subnormal shifted by up to
// 63 bits, up to the largest double).
constexpr int E_MIN = -1074 - 63, E_MAX = 2046 - 1086;

// For every e, the grid index j of K = G(k), k being (-61 - e) times
// 0.30102999566398120 in double, rounded up. Made at compile time by that
// double multiplication (Chiffres.cpp).
extern const std::array<uint8_t, E_MAX - E_MIN + 1> INDEX_GRILLE;

[[gnu::always_inline]] inline TMiseAEchelle MISE_A_ECHELLE(uint64_t f, int e) {
  if (e >= -61 && e <= 0) return TMiseAEchelle{f, e, 0};
  const int j = INDEX_GRILLE[e - E_MIN];
  const TEchelle r = PRODUIT_ECHELLE(TEchelle{f, e}, PUISSANCES_GRILLE[j]);
  // r.F >= 2^62 since both factors have bit 63 set; r.E in [-61, 0] for every
  // e of a double (checked by the tests over all of them).
  return TMiseAEchelle{r.F, r.E, GRILLE_MIN + GRILLE_PAS * j};
}

// Inlined into each form, where P is a constant: the rounding to 15 digits
// then costs nothing in the console form.
[[gnu::always_inline]] inline TDecimal DECIMAL(double V, int P) {
  const uint64_t bits = std::bit_cast<uint64_t>(V);
  const uint64_t m = bits & ((1ull << 52) - 1);
  const int q = int(bits >> 52) & 0x7FF;

  // Step 1: |V| = f * 2^e with bit 63 of f set; e in [-1137, 960].
  uint64_t f;
  int e;
  if (q != 0) {
    f = (m | (1ull << 52)) << 11;
    e = q - 1086;
  } else {
    const int s = std::countl_zero(m);  // m != 0: V is not zero; s in [12, 63]
    f = m << s;
    e = -1074 - s;
  }

  // Step 2.
  const TMiseAEchelle x = MISE_A_ECHELLE(f, e);
  const uint64_t F = x.F;
  const int E = x.E;
  const int K = x.K;

  // Steps 3 and 4: I = F >> s has 1..20 digits (I >= 2 since F >= 2^62,
  // s <= 61); R < 2^s <= 2^61 is the fraction. The 18 digits and the sticky
  // flag, then the rounding to 17 on them, are the value F * 2^E *
  // 10^(17 - nI) rounded half to even to an integer: its integer part holds
  // the first 17 digits, and its fraction is above, at or below one half
  // exactly when the 18th digit and the flag say so.
  const int s = -E;
  const uint64_t masque = (1ull << s) - 1;  // s = 0: empty mask
  const uint64_t I = F >> s;
  const uint64_t R = F & masque;
  int nI = NB_CHIFFRES(I);
  uint64_t D;
  if (nI <= 17) {
    // F * 10^(17-nI) < 2^64 * 10^16 fits in 128 bits; s >= 8 since I < 2^57.
    // Half to even without a branch: reste + 2^(s-1) - 1 + (D & 1) reaches
    // 2^s exactly when the fraction is above one half, or is one half and D
    // is odd; it stays below 2^62.
    const unsigned __int128 W = (unsigned __int128)F * P10[17 - nI];
    D = uint64_t(W >> s);
    const uint64_t reste = uint64_t(W) & masque;
    D += (reste + (masque >> 1) + (D & 1)) >> s;
  } else {
    // 18 to 20 integer digits: the 18 digits and the flag, then step 4.
    uint64_t D18;
    bool collant;
    if (nI == 18) {
      D18 = I;
      collant = R != 0;
    } else if (nI == 19) {
      D18 = I / 10;
      collant = (I % 10) != 0 || R != 0;
    } else {
      D18 = I / 100;
      collant = (I % 100) != 0 || R != 0;
    }
    D = D18 / 10;
    const unsigned r = unsigned(D18 % 10);
    D += (r > 5) | ((r == 5) & (collant | bool(D & 1)));
  }
  // A carry past the first digit leaves the single digit 1 and one more
  // integer-part digit.
  if (D == P10[17]) {
    D = P10[16];
    ++nI;
  }

  // Step 5: to 15 digits from the 17, up when the 16th digit is 5 or more,
  // that is when the last two digits are 50 or more.
  if (P == 15) {
    D = (D + 50) / 100;
    if (D == P10[15]) {
      D = P10[14];
      ++nI;
    }
  }

  // Step 6.
  return TDecimal{D, nI - K - 1};
}

}  // namespace Nombres
