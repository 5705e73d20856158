// Decimal digit generation. One 64x64 product for values outside the exact
// range, then the digits come from integer arithmetic: the divisor 2^-E is a
// power of two, so the fraction is taken with a shift and a mask.
#include "Unites/nombres/Chiffres.h"

#include <bit>

#include "Unites/nombres/EcritureDecimale.h"
#include "Unites/nombres/Puissances10.h"

namespace UTableau {

TMiseAEchelle MISE_A_ECHELLE(uint64_t f, int e) {
  if (e >= -61 && e <= 0) return TMiseAEchelle{f, e, 0};
  // (-61 - e) in [-1021, 1076]: small whole numbers, so this one double
  // multiplication can neither overflow nor be invalid; only inexact.
  const double produit = double(-61 - e) * 0.30102999566398120;
  int k = int(produit);  // truncation toward zero
  if (produit > 0 && double(k) != produit) ++k;
  const int K = GRILLE(k);
  const TEchelle r = PRODUIT_ECHELLE(TEchelle{f, e}, PUISSANCES_GRILLE[(K - GRILLE_MIN) / GRILLE_PAS]);
  // r.F >= 2^62 since both factors have bit 63 set; r.E in [-61, 0] for every
  // e of a double (checked by the tests over all of them).
  return TMiseAEchelle{r.F, r.E, K};
}

TDecimal DECIMAL(double V, int P) {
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

  // Step 3: I = F >> s has 1..20 digits (I >= 2 since F >= 2^62, s <= 61);
  // R < 2^s <= 2^61 is the fraction. D18 receives the first 18 digits.
  const int s = -E;
  const uint64_t masque = (1ull << s) - 1;  // s = 0: empty mask
  const uint64_t I = F >> s;
  const uint64_t R = F & masque;
  int nI = NB_CHIFFRES(I);
  uint64_t D18;
  bool collant;
  if (nI <= 18) {
    // The next 18 - nI fraction digits at once: R * 10^(18-nI) < 2^61 * 10^17
    // fits in 128 bits; the high part is the digits, the low s bits what remains.
    const uint64_t mul = P10[18 - nI];
    const unsigned __int128 W = (unsigned __int128)R * mul;
    D18 = I * mul + uint64_t(W >> s);
    collant = (uint64_t(W) & masque) != 0;
  } else if (nI == 19) {
    D18 = I / 10;
    collant = (I % 10) != 0 || R != 0;
  } else {
    D18 = I / 100;
    collant = (I % 100) != 0 || R != 0;
  }

  // Step 4: to 17 digits, half to even with the sticky flag. A carry past the
  // first digit leaves the single digit 1 and one more integer-part digit.
  uint64_t D = D18 / 10;
  const unsigned r = unsigned(D18 % 10);
  if (r > 5 || (r == 5 && (collant || (D & 1)))) {
    ++D;
    if (D == P10[17]) {
      D = P10[16];
      ++nI;
    }
  }

  // Step 5: to 15 digits from the 17, half up on the 16th digit alone.
  if (P == 15) {
    const unsigned d16 = unsigned((D / 10) % 10);
    D /= 100;
    if (d16 >= 5) {
      ++D;
      if (D == P10[15]) {
        D = P10[14];
        ++nI;
      }
    }
  }

  // Step 6.
  return TDecimal{D, nI - K - 1};
}

TChiffres CHIFFRES(double V, int P) {
  const TDecimal d = DECIMAL(V, P);
  TChiffres c{};
  // D < 10^17: its 17 digits are the first digit then 16 more.
  const uint64_t tete = d.D / P10[16];
  c.D[0] = char('0' + tete);
  ECRIRE_16(d.D - tete * P10[16], c.D + 1);
  int m = 17;
  // Left-align the P digits: 15 digits have two leading zeros here.
  if (P != 17) {
    const int decale = 17 - P;
    for (int i = 0; i < P; ++i) c.D[i] = c.D[i + decale];
    m = P;
  }
  while (m > 1 && c.D[m - 1] == '0') --m;
  c.M = m;
  c.X = d.X;
  return c;
}

}  // namespace UTableau
