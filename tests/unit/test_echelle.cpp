// The wide product against its definition by 32-bit halves.
#include <gtest/gtest.h>
#include <random>
#include "nombres/Echelle.h"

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
