// The powers of ten held by the tables, checked against their definition by
// exact multiplication, not recomputed the way the generator makes them: for
// 10^k, (c, b) must have bit 63 of c set and c must be the integer nearest to
// 10^k * 2^-b. With everything multiplied by 2^max(b, 0) * 10^max(-k, 0), that
// is an inequality between integers: 2 |c * 2^max(b,0) * 10^max(-k,0) -
// 10^max(k,0) * 2^max(-b,0)| < 2^max(b,0) * 10^max(-k,0). The scaling factors
// of the real text conversion are checked against the product of those powers
// by 32-bit halves, and against 10^T itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "nombres/Puissances10.h"

using namespace Nombres;

namespace {

// A natural number in little-endian 32-bit limbs, no zero limb on top.
using Grand = std::vector<uint32_t>;

void normaliser(Grand& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

Grand de(uint64_t v) {
  Grand a{uint32_t(v), uint32_t(v >> 32)};
  normaliser(a);
  return a;
}

Grand produit(const Grand& a, const Grand& b) {
  Grand p(a.size() + b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t retenue = 0;
    for (size_t j = 0; j < b.size(); ++j) {
      const uint64_t t = uint64_t(a[i]) * b[j] + p[i + j] + retenue;
      p[i + j] = uint32_t(t);
      retenue = t >> 32;
    }
    p[i + b.size()] = uint32_t(retenue);
  }
  normaliser(p);
  return p;
}

// 10^n by squaring: 10^n = (10^(n/2))^2 * 10^(n mod 2).
Grand dix_puissance(int n) {
  Grand r{1}, base{10};
  for (; n > 0; n >>= 1) {
    if (n & 1) r = produit(r, base);
    base = produit(base, base);
  }
  return r;
}

Grand deux_puissance(int n) {
  Grand a(size_t(n / 32 + 1), 0);
  a.back() = 1u << (n % 32);
  return a;
}

int comparer(const Grand& a, const Grand& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// |a - b|
Grand ecart(const Grand& a, const Grand& b) {
  const bool inverse = comparer(a, b) < 0;
  const Grand& g = inverse ? b : a;
  const Grand& p = inverse ? a : b;
  Grand d = g;
  int64_t emprunt = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    const int64_t t = int64_t(d[i]) - (i < p.size() ? p[i] : 0) - emprunt;
    emprunt = t < 0;
    d[i] = uint32_t(t + (emprunt << 32));
  }
  normaliser(d);
  return d;
}

// Whether |c - 10^k * 2^-b| < DEMIS / 2, compared in integers: DEMIS = 1 for
// the nearest integer.
bool PROCHE(uint64_t c, int b, int k, uint64_t DEMIS) {
  const Grand echelle = produit(deux_puissance(std::max(b, 0)), dix_puissance(std::max(-k, 0)));
  const Grand gauche = produit(de(c), echelle);
  const Grand droite = produit(dix_puissance(std::max(k, 0)), deux_puissance(std::max(-b, 0)));
  return comparer(produit(ecart(gauche, droite), de(2)), produit(echelle, de(DEMIS))) < 0;
}

// The 64-bit power of ten for k, as its definition gives it.
void VERIFIER_PUISSANCE(TEchelle p, int k) {
  EXPECT_TRUE(p.F >> 63) << "10^" << k << ": bit 63 of c clear";
  EXPECT_TRUE(PROCHE(p.F, p.E, k, 1)) << "10^" << k << ": c is not the integer nearest to 10^k * 2^-b";
}

// The product of two scaled integers by its 32-bit halves, the low 32 bits of
// w1 * w2 left out of the rounding; then one left shift when bit 63 is clear.
TEchelle PRODUIT_PAR_MOITIES(TEchelle A, TEchelle B) {
  const uint64_t u1 = A.F >> 32, w1 = uint32_t(A.F), u2 = B.F >> 32, w2 = uint32_t(B.F);
  const uint64_t t = ((w1 * w2) >> 32) + uint32_t(u1 * w2) + uint32_t(w1 * u2) + (1ull << 31);
  TEchelle r{u1 * u2 + ((u1 * w2) >> 32) + ((w1 * u2) >> 32) + (t >> 32), A.E + B.E + 64};
  if (!(r.F >> 63)) {
    r.F <<= 1;
    r.E -= 1;
  }
  return r;
}

}  // namespace

// A planted fault in the checks themselves shows: a neighbour of a power, or
// the power with another exponent, is refused.
TEST(Puissances, VerificationRefuseLesVoisins) {
  EXPECT_TRUE(PROCHE(1ull << 63, -63, 0, 1));
  EXPECT_TRUE(PROCHE(0xCCCCCCCCCCCCCCCDull, -67, -1, 1));  // 0.1
  EXPECT_FALSE(PROCHE(0xCCCCCCCCCCCCCCCCull, -67, -1, 1));
  EXPECT_FALSE(PROCHE(0xCCCCCCCCCCCCCCCEull, -67, -1, 1));
  EXPECT_TRUE(PROCHE(1000000000000000000ull << 4, -4, 18, 1));  // 10^18, exact
  EXPECT_FALSE(PROCHE((1000000000000000000ull << 4) + 1, -4, 18, 1));
  EXPECT_FALSE(PROCHE(1000000000000000000ull << 4, -3, 18, 1));
}

TEST(Puissances, GrilleSelonLaDefinition) {
  for (int j = 0; j < GRILLE_NB; ++j) VERIFIER_PUISSANCE(PUISSANCES_GRILLE[size_t(j)], GRILLE_MIN + GRILLE_PAS * j);
  // The values that are exact in 64 bits: 10^0 and 10^18.
  EXPECT_EQ(PUISSANCES_GRILLE[25].F, 1ull << 63);
  EXPECT_EQ(PUISSANCES_GRILLE[25].E, -63);
  EXPECT_EQ(PUISSANCES_GRILLE[26].F, 1000000000000000000ull << 4);
  EXPECT_EQ(PUISSANCES_GRILLE[26].E, -4);
}

TEST(Puissances, NegativesSelonLaDefinition) {
  for (int n = 0; n < NEGATIVES_NB; ++n) VERIFIER_PUISSANCE(PUISSANCES_NEGATIVES[size_t(n)], -n);
}

// The factor of the real text conversion for every decimal exponent T: with
// K = G(T) and n = K - T, the grid power for K when n = 0, the power for -n
// when K = 0, and else their normalized product by 32-bit halves; and in any
// case within two units of the last place of 10^T itself.
TEST(Puissances, FacteursParExposant) {
  for (int T = T_MIN; T <= T_MAX; ++T) {
    const int K = GRILLE(T), n = K - T;
    ASSERT_GE(n, 0);
    ASSERT_LT(n, NEGATIVES_NB);
    const TEchelle g = PUISSANCES_GRILLE[size_t((K - GRILLE_MIN) / GRILLE_PAS)], h = PUISSANCES_NEGATIVES[size_t(n)];
    const TEchelle c = n == 0 ? g : K == 0 ? h : PRODUIT_PAR_MOITIES(g, h);
    const TEchelle f = PUISSANCES_T[size_t(T - T_MIN)];
    EXPECT_EQ(f.F, c.F) << T;
    EXPECT_EQ(f.E, c.E) << T;
    EXPECT_TRUE(f.F >> 63) << T;
    EXPECT_TRUE(PROCHE(f.F, f.E, T, 4)) << "10^" << T;
  }
  EXPECT_EQ(GRILLE(T_MIN - 1) - (T_MIN - 1), NEGATIVES_NB);  // below T_MIN, n is 18
}

TEST(Puissances, GrilleDeDefinition) {
  for (int t = -1200; t <= 1200; ++t) {
    int attendu_g = GRILLE_MIN + GRILLE_PAS * (GRILLE_NB - 1);  // 432 when t is above every value
    for (int j = 0; j < GRILLE_NB; ++j)
      if (GRILLE_MIN + GRILLE_PAS * j >= t) {
        attendu_g = GRILLE_MIN + GRILLE_PAS * j;
        break;
      }
    ASSERT_EQ(GRILLE(t), attendu_g) << t;
  }
  EXPECT_EQ(GRILLE(-450), -450);
  EXPECT_EQ(GRILLE(-449), -432);
  EXPECT_EQ(GRILLE(0), 0);
  EXPECT_EQ(GRILLE(1), 18);
  EXPECT_EQ(GRILLE(432), 432);
  EXPECT_EQ(GRILLE(433), 432);
}
