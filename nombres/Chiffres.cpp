// Decimal digit generation: the digits as text, and the table that the
// scaling of Decimal.h looks its power of ten up in.
#include "nombres/Chiffres.h"

#include <bit>

#include "nombres/EcritureDecimale.h"
#include "nombres/Puissances10.h"

namespace Nombres {

namespace {

// k of step 2 for an exponent e outside [-61, 0]: (-61 - e) in [-1021, 1076]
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

}  // namespace Nombres
