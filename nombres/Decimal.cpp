// Decimal digit generation: the shifts that have no table row, and the table
// that the scaling of Decimal.h looks its power of ten up in.
#include "nombres/Decimal.h"

#include "nombres/EcritureDecimale.h"
#include "nombres/Puissances10.h"

namespace Nombres {

namespace {

// The decimal exponent k that brings a binary exponent e outside [-61, 0]
// into that range, before it is put on the grid: (-61 - e) in [-1021, 1076]
// times 0.30102999566398120 in double, rounded up (a positive product that is
// not whole is truncated and increased by 1, any other is truncated). The
// operands are small whole numbers and a constant below 1: the product can
// neither overflow nor be invalid.
constexpr int ECHELON(int e) {
  const double produit = double(-61 - e) * 0.30102999566398120;
  int k = int(produit);  // truncation toward zero
  if (produit > 0 && double(k) != produit) ++k;
  return k;
}

// The grid index of K = G(k) for every e, made at compile time by the very
// double multiplication above (constant folding rounds it as the processor
// does; the tests compare with a multiplication made at run time). This takes
// the multiplication and its conversions, some twenty cycles, off the path of
// every number. Values for e in [-61, 0] are never used.
constexpr std::array<uint8_t, E_MAX - E_MIN + 1> FAIRE_INDEX() {
  std::array<uint8_t, E_MAX - E_MIN + 1> t{};
  for (int e = E_MIN; e <= E_MAX; ++e) t[e - E_MIN] = uint8_t((GRILLE(ECHELON(e)) - GRILLE_MIN) / GRILLE_PAS);
  return t;
}

}  // namespace

constexpr std::array<uint8_t, E_MAX - E_MIN + 1> INDEX_GRILLE = FAIRE_INDEX();

TDecimal DECIMAL_GENERAL(TEchelonne x, int P) {
  const int s = x.S;
  uint64_t D;
  int nI;
  if (s >= S_MIN<17>) {
    const TDix7 d = DIX7_RANGEE<true>(x);
    D = d.D;
    nI = d.NI;
  } else {
    // 17 to 20 integer digits (s <= 7). With 17, the fraction R < 2^s rounds
    // half to even: R + 2^(s-1) - 1 + (I & 1) reaches 2^s exactly when R is
    // above one half, or is one half and I is odd (s >= 6 here, as I < 10^17).
    const uint64_t I = x.F >> s;
    const uint64_t masque = (1ull << s) - 1;  // s = 0: empty mask
    const uint64_t R = x.F & masque;
    nI = NB_CHIFFRES(I);
    if (nI == 17) {
      D = I + ((R + (masque >> 1) + (I & 1)) >> s);
    } else {
      // 18 to 20: the 18 digits and the sticky flag, then 17 digits rounded
      // half to even on the 18th.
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
      const unsigned c = unsigned(D18 % 10);
      D += (c > 5) | ((c == 5) & (collant | bool(D & 1)));
    }
  }
  // 15 digits: half up on the 16th; then the carry past the first digit
  // (10^17 gives 10^16, 10^15 gives 10^14).
  if (P == 15) D = (D + 50) / 100;
  if (D == P10[P]) {
    D = P10[P - 1];
    ++nI;
  }
  return TDecimal{D, nI - x.K - 1};
}

}  // namespace Nombres
