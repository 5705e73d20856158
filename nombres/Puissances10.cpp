// The 67 powers of ten, computed at compile time from their rule with exact
// integer arithmetic: no hand-copied constants.
#include "nombres/Puissances10.h"

#include <array>
#include <bit>

namespace Nombres {
namespace {

// An unsigned integer of up to 52 * 32 = 1664 bits, little-endian limbs.
// 10^432 needs 1436 bits and the dividend 2^1600 needs 1601.
constexpr int LIMBES = 52;
struct TGrand {
  uint32_t L[LIMBES] = {};
};

constexpr int LONGUEUR(const TGrand& g) {
  for (int i = LIMBES - 1; i >= 0; --i)
    if (g.L[i]) return i * 32 + 32 - std::countl_zero(g.L[i]);
  return 0;
}

constexpr uint32_t BIT(const TGrand& g, int i) { return (g.L[i / 32] >> (i % 32)) & 1u; }

constexpr void FOIS_10(TGrand& g) {
  uint64_t retenue = 0;
  for (int i = 0; i < LIMBES; ++i) {
    uint64_t t = uint64_t(g.L[i]) * 10u + retenue;
    g.L[i] = uint32_t(t);
    retenue = t >> 32;
  }
}

// Floor division by 10: floor(floor(a / 10^n) / 10) = floor(a / 10^(n+1)).
constexpr void DIVISE_10(TGrand& g) {
  uint64_t reste = 0;
  for (int i = LIMBES - 1; i >= 0; --i) {
    uint64_t t = (reste << 32) | g.L[i];
    g.L[i] = uint32_t(t / 10u);
    reste = t % 10u;
  }
}

// g * 2^echelle as (c, b), c the top 64 bits of g rounded to nearest.
// The bit below the top 64 decides alone: for an exact g (10^k, k >= 0) a tie
// cannot occur (5^k is odd and never 65 bits long), and for a truncated
// quotient (10^-n) the lost fraction is not zero, so a set bit means above
// the half-way point and a clear bit means below it.
constexpr TEchelle TETE(const TGrand& g, int echelle) {
  int n = LONGUEUR(g);
  if (n <= 64) {
    uint64_t v = uint64_t(g.L[0]) | (uint64_t(g.L[1]) << 32);
    int d = 64 - n;
    return TEchelle{v << d, echelle - d};
  }
  uint64_t c = 0;
  for (int i = 0; i < 64; ++i) c = (c << 1) | BIT(g, n - 1 - i);
  int b = n - 64 + echelle;
  if (BIT(g, n - 65)) {
    ++c;
    if (c == 0) {  // carried out of 64 bits: 2^64 = 2^63 * 2
      c = 1ull << 63;
      ++b;
    }
  }
  return TEchelle{c, b};
}

struct TTables {
  std::array<TEchelle, GRILLE_NB> G;
  std::array<TEchelle, NEGATIVES_NB> N;
};

// Positive grid values from 10^k exactly; negative ones from floor(2^1600 / 10^n),
// which keeps at least 105 significant bits down to 10^-450.
constexpr int DIVIDENDE = 1600;

constexpr TTables GENERER() {
  TTables t{};
  TGrand g{};
  g.L[0] = 1;
  for (int k = 0; k <= GRILLE_MAX; ++k) {
    if (k % GRILLE_PAS == 0) t.G[(k - GRILLE_MIN) / GRILLE_PAS] = TETE(g, 0);
    FOIS_10(g);
  }
  t.N[0] = t.G[-GRILLE_MIN / GRILLE_PAS];  // 10^0
  TGrand h{};
  h.L[DIVIDENDE / 32] = 1u << (DIVIDENDE % 32);
  for (int n = 1; n <= -GRILLE_MIN; ++n) {
    DIVISE_10(h);
    if (n < NEGATIVES_NB) t.N[n] = TETE(h, -DIVIDENDE);
    if (n % GRILLE_PAS == 0) t.G[(-n - GRILLE_MIN) / GRILLE_PAS] = TETE(h, -DIVIDENDE);
  }
  return t;
}

constexpr TTables TABLES = GENERER();

// A few values that are exact in 64 bits, as a check on the generator.
static_assert(TABLES.G[25].F == 1ull << 63 && TABLES.G[25].E == -63);                     // 10^0
static_assert(TABLES.G[26].F == 1000000000000000000ull << 4 && TABLES.G[26].E == -4);     // 10^18
static_assert(TABLES.N[0].F == 1ull << 63 && TABLES.N[0].E == -63);
static_assert(TABLES.N[1].F == 0xCCCCCCCCCCCCCCCDull && TABLES.N[1].E == -67);           // 0.1

}  // namespace

constexpr std::array<TEchelle, GRILLE_NB> PUISSANCES_GRILLE = TABLES.G;
constexpr std::array<TEchelle, NEGATIVES_NB> PUISSANCES_NEGATIVES = TABLES.N;

constexpr std::array<TEchelle, T_MAX - T_MIN + 1> FACTEURS() {
  std::array<TEchelle, T_MAX - T_MIN + 1> c{};
  for (int T = T_MIN; T <= T_MAX; ++T) {
    const int K = GRILLE(T), n = K - T;  // n in [0, 17]
    const TEchelle g = TABLES.G[(K - GRILLE_MIN) / GRILLE_PAS], h = TABLES.N[n];
    c[T - T_MIN] = n == 0 ? g : K == 0 ? h : PRODUIT_NORMALISE(g, h);
  }
  return c;
}
constexpr std::array<TEchelle, T_MAX - T_MIN + 1> PUISSANCES_T = FACTEURS();
// The factor for T = 0 is 1 exactly, so that a product by it changes no M
// below 2^63 (VALEUR in ConvPas.h).
static_assert(PUISSANCES_T[0 - T_MIN].F == 1ull << 63 && PUISSANCES_T[0 - T_MIN].E == -63);

}  // namespace Nombres
