// The 67 powers of ten recomputed here with a small big integer of the test's
// own (exact products for 10^k, bitwise long division for 10^-n), and the grid
// exponent against its definition.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "nombres/Puissances10.h"

using namespace Nombres;

namespace {

// Little-endian 32-bit limbs, no leading zero limbs required.
using Grand = std::vector<uint32_t>;

int longueur(const Grand& g) {
  for (int i = int(g.size()) - 1; i >= 0; --i)
    if (g[i]) return i * 32 + 32 - __builtin_clz(g[i]);
  return 0;
}
bool bit(const Grand& g, int i) { return size_t(i / 32) < g.size() && ((g[i / 32] >> (i % 32)) & 1); }

Grand dix_puissance(int n) {
  Grand g{1};
  for (int i = 0; i < n; ++i) {
    uint64_t retenue = 0;
    for (auto& l : g) {
      uint64_t t = uint64_t(l) * 10 + retenue;
      l = uint32_t(t);
      retenue = t >> 32;
    }
    if (retenue) g.push_back(uint32_t(retenue));
  }
  return g;
}

// a >= b
bool superieur_egal(const Grand& a, const Grand& b) {
  size_t n = std::max(a.size(), b.size());
  for (size_t i = n; i-- > 0;) {
    uint32_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x > y;
  }
  return true;
}
void soustrait(Grand& a, const Grand& b) {  // a -= b, a >= b
  int64_t emprunt = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int64_t t = int64_t(a[i]) - (i < b.size() ? b[i] : 0) - emprunt;
    emprunt = t < 0;
    a[i] = uint32_t(t + (emprunt << 32));
  }
}
void double_plus(Grand& a, bool b) {  // a = 2a + b
  uint32_t retenue = b;
  for (auto& l : a) {
    uint32_t haut = l >> 31;
    l = (l << 1) | retenue;
    retenue = haut;
  }
  if (retenue) a.push_back(retenue);
}

// floor(2^N / d), bit by bit; the quotient must fit in 128 bits.
unsigned __int128 quotient_puissance_deux(int N, const Grand& d) {
  Grand r{0};
  unsigned __int128 q = 0;
  for (int i = N; i >= 0; --i) {
    double_plus(r, i == N);
    q <<= 1;
    if (superieur_egal(r, d)) {
      soustrait(r, d);
      q |= 1;
    }
  }
  return q;
}

// (c, b) for 10^k, k >= 0: the top 64 bits of the exact value, rounded to
// nearest with the whole remainder in view.
TEchelle attendu_positif(int k) {
  Grand g = dix_puissance(k);
  int L = longueur(g);
  if (L <= 64) {
    uint64_t v = g[0] | (g.size() > 1 ? uint64_t(g[1]) << 32 : 0);
    return TEchelle{v << (64 - L), L - 64};
  }
  uint64_t c = 0;
  for (int i = 0; i < 64; ++i) c = (c << 1) | bit(g, L - 1 - i);
  bool moitie = bit(g, L - 65), reste = false;
  for (int i = 0; i < L - 65; ++i) reste |= bit(g, i);
  EXPECT_FALSE(moitie && !reste) << "a tie for 10^" << k;
  int b = L - 64;
  if (moitie) {
    if (++c == 0) {
      c = 1ull << 63;
      ++b;
    }
  }
  return TEchelle{c, b};
}

// (c, b) for 10^-n, n >= 1: with L the bit length of 10^n and N = 63 + L,
// 2^N / 10^n lies in (2^63, 2^64); q = floor(2^(N+1) / 10^n) has one more bit,
// the rounding bit (no tie: 10^n is not a power of two).
TEchelle attendu_negatif(int n) {
  Grand d = dix_puissance(n);
  int N = 63 + longueur(d);
  unsigned __int128 q = quotient_puissance_deux(N + 1, d);
  unsigned __int128 c = (q + 1) >> 1;
  int b = -N;
  if (c == (unsigned __int128)1 << 64) {
    c >>= 1;
    ++b;
  }
  return TEchelle{uint64_t(c), b};
}

TEchelle attendu(int k) {
  if (k == 0) return TEchelle{1ull << 63, -63};
  return k > 0 ? attendu_positif(k) : attendu_negatif(-k);
}

}  // namespace

TEST(Puissances, GrilleRecalculee) {
  for (int j = 0; j < GRILLE_NB; ++j) {
    int k = GRILLE_MIN + GRILLE_PAS * j;
    TEchelle a = attendu(k), p = PUISSANCE_GRILLE(k);
    EXPECT_EQ(p.F, a.F) << "10^" << k;
    EXPECT_EQ(p.E, a.E) << "10^" << k;
    EXPECT_TRUE(p.F >> 63) << "10^" << k;
    EXPECT_EQ(PUISSANCES_GRILLE[j].F, p.F);
    EXPECT_EQ(PUISSANCES_GRILLE[j].E, p.E);
  }
}

TEST(Puissances, NegativesRecalculees) {
  for (int n = 0; n < NEGATIVES_NB; ++n) {
    TEchelle a = attendu(-n), p = PUISSANCE_NEGATIVE(n);
    EXPECT_EQ(p.F, a.F) << "10^-" << n;
    EXPECT_EQ(p.E, a.E) << "10^-" << n;
    EXPECT_TRUE(p.F >> 63) << "10^-" << n;
    EXPECT_EQ(PUISSANCES_NEGATIVES[n].F, p.F);
    EXPECT_EQ(PUISSANCES_NEGATIVES[n].E, p.E);
  }
}

// The factors of the real text conversion for every decimal exponent T: the
// grid power, the negative power or their normalized product, by the rule.
TEST(Puissances, FacteursParExposant) {
  for (int T = T_MIN; T <= T_MAX; ++T) {
    const int K = GRILLE(T), n = K - T;
    ASSERT_GE(n, 0);
    ASSERT_LT(n, NEGATIVES_NB);
    const TEchelle g = attendu(K), h = attendu(-n);
    TEchelle c = n == 0 ? g : K == 0 ? h : PRODUIT_NORMALISE(g, h);
    EXPECT_EQ(PUISSANCES_T[T - T_MIN].F, c.F) << T;
    EXPECT_EQ(PUISSANCES_T[T - T_MIN].E, c.E) << T;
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
