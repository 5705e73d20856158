// The wide product against its definition by 32-bit halves.
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>
#include "nombres/Echelle.h"
#include "nombres/Produit.h"

using namespace Nombres;

static TEchelle produit_par_moities(TEchelle A, TEchelle B) {
  uint64_t u1 = A.F >> 32, w1 = A.F & 0xFFFFFFFFu, u2 = B.F >> 32, w2 = B.F & 0xFFFFFFFFu;
  uint64_t t = ((w1 * w2) >> 32) + ((u1 * w2) & 0xFFFFFFFFu) + ((w1 * u2) & 0xFFFFFFFFu) + (1ull << 31);
  uint64_t f = u1 * u2 + ((u1 * w2) >> 32) + ((w1 * u2) >> 32) + (t >> 32);
  return TEchelle{f, A.E + B.E + 64};
}

TEST(ProduitEchelle, EgalADefinitionParMoities) {
  std::mt19937_64 g(12345);
  for (int i = 0; i < 2000000; ++i) {
    TEchelle a{g(), (int32_t)(g() % 200) - 100}, b{g(), (int32_t)(g() % 200) - 100};
    if (i % 4 == 1) a.F |= 0xFFFFFFFFull;  // low halves full: the rounding carries
    if (i % 4 == 2) { a.F = ~0ull; b.F = ~0ull - (g() & 0xFF); }
    TEchelle p = PRODUIT_ECHELLE(a, b), q = produit_par_moities(a, b);
    ASSERT_EQ(p.F, q.F) << std::hex << a.F << " * " << b.F;
    ASSERT_EQ(p.E, q.E);
  }
}

TEST(ProduitEchelle, NormaliseDecaleUneFois) {
  TEchelle un{1ull << 63, -63};  // 1.0
  TEchelle p = PRODUIT_NORMALISE(un, un);
  EXPECT_EQ(p.F, 1ull << 63);
  EXPECT_EQ(p.E, -63);
}

// The full 128-bit product by 16-bit limbs, column by column: a third way,
// written apart from both of the cores' own.
static TProduit produit_par_limbes(uint64_t A, uint64_t B) {
  uint64_t colonnes[8] = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) colonnes[i + j] += ((A >> (16 * i)) & 0xFFFF) * ((B >> (16 * j)) & 0xFFFF);
  uint64_t mots[2] = {}, retenue = 0;
  for (int k = 0; k < 8; ++k) {
    const uint64_t t = colonnes[k] + retenue;  // below 2^35 + 2^19: no wrap-around
    mots[k / 4] |= (t & 0xFFFF) << (16 * (k % 4));
    retenue = t >> 16;
  }
  return TProduit{mots[1], mots[0]};
}

// The product from 32-bit halves, the path of targets without a 128-bit
// integer, and the one this target uses, against the limbs: random factors,
// and factors whose halves are full or empty, where the middle sums carry.
TEST(ProduitEchelle, ProduitsCompletsEgaux) {
  std::mt19937_64 g(128);
  const uint64_t bords[] = {0, 1, 0xFFFFFFFFull, 0x100000000ull, 0xFFFFFFFF00000000ull, ~0ull, ~0ull - 1, 1ull << 63};
  std::vector<std::pair<uint64_t, uint64_t>> cas;
  for (uint64_t a : bords)
    for (uint64_t b : bords) cas.push_back({a, b});
  for (int i = 0; i < 1000000; ++i) cas.push_back({g() >> (g() % 64), g() | (i % 2 ? 0xFFFFFFFFull : 0)});
  for (const auto& [a, b] : cas) {
    const TProduit r = produit_par_limbes(a, b), m = PRODUIT_MOITIES(a, b), c = PRODUIT_64(a, b);
    ASSERT_EQ(m.HAUT, r.HAUT) << std::hex << a << " * " << b;
    ASSERT_EQ(m.BAS, r.BAS) << std::hex << a << " * " << b;
    ASSERT_EQ(c.HAUT, r.HAUT) << std::hex << a << " * " << b;
    ASSERT_EQ(c.BAS, r.BAS) << std::hex << a << " * " << b;
  }
}
