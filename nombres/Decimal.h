// Decimal digit generation as one integer: the digits of a finite, non-zero
// double for a digit count P (17 or 15) and its decimal exponent. Inline, so
// that the number forms schedule it together with their own work.
//
// The stages: the double as a scaled integer (f, e) with bit 63 of f set; the
// scaling by a grid power of ten 10^K into (F, E), E in [-61, 0]; the exact
// digits of F * 2^E, 18 of them and a sticky flag; 17 digits rounded half to
// even on the 18th; for P = 15, 15 digits rounded half up on the 16th of
// those 17; and the exponent X, the integer-part digit count minus K minus 1.
#pragma once
#include <array>
#include <bit>
#include <cstdint>

#include "nombres/Binaire64.h"
#include "nombres/EcritureDecimale.h"
#include "nombres/Produit.h"
#include "nombres/Puissances10.h"

namespace Nombres {

// 10^(P-1) <= D < 10^P holds the P digits, trailing zeros included, and
// |x| ~ D * 10^(X - P + 1).
struct TDecimal {
  uint64_t D;
  int32_t X;
};

// The exponents X of the finite non-zero doubles, from the smallest subnormal
// (about 4.9e-324) to the largest double (about 1.8e308): the number forms'
// exponent tables cover these.
constexpr int X_MIN = -324, X_MAX = 308;

// The scaling alone: the scaled integer (f, e), bit 63 of f set, e in
// [-1137, 960], times 10^K as (F, E) with E in [-61, 0] and F >= 2^62; K = 0
// when e is already in [-61, 0].
struct TMiseAEchelle {
  uint64_t F;
  int32_t E;
  int32_t K;
};

// The binary exponents e of a double's (f, e): [-1137, 960] (a subnormal
// shifted by up to 63 bits, up to the largest double).
constexpr int E_MIN = -BIAIS_SOUS_NORMAL - 63, E_MAX = Q_MAX_FINI - BIAIS_63;

// For every e, the grid index j of K = G(k), k being (-61 - e) times
// 0.30102999566398120 in double, rounded up. Made at compile time by that
// double multiplication (Decimal.cpp).
extern const std::array<uint8_t, E_MAX - E_MIN + 1> INDEX_GRILLE;

VEC_EN_LIGNE inline TMiseAEchelle MISE_A_ECHELLE(uint64_t f, int e) {
  if (e >= -61 && e <= 0) [[likely]] return TMiseAEchelle{f, e, 0};
  const int j = INDEX_GRILLE[e - E_MIN];
  const TEchelle r = PRODUIT_ECHELLE(TEchelle{f, e}, PUISSANCES_GRILLE[j]);
  // r.F >= 2^62 since both factors have bit 63 set; r.E in [-61, 0] for every
  // e of a double (checked by the tests over all of them).
  return TMiseAEchelle{r.F, r.E, GRILLE_MIN + GRILLE_PAS * j};
}

// The digits and their rounding when I = F >> s has at most P digits, as one
// product: for a shift s, I has N0 digits, or N0 + 1 when F > SEUIL, and the value
// F * 2^-s * 10^(P - nI) is F * MULT[b] / 2^64 exactly (MULT[b] is
// 10^(P - nI) * 2^(64 - s), a whole number below 2^64 since F >= 2^62 and
// 10^17 < 2^62). The product's high half is its integer part and its low half
// its fraction, so the rounding needs neither a mask nor a variable shift.
struct TRangee {
  uint64_t SEUIL;    // 10^N0 * 2^s - 1, or ~0 when I never reaches 10^N0
  uint64_t MULT[2];  // for nI = N0 and nI = N0 + 1 (0 where that count cannot occur)
  int32_t N0;
};

// Rows for every shift s from S_MIN to 61 at which I has at most P digits:
// I < 2^(64 - s) < 10^P. Below S_MIN the general steps serve. Row 61 - s, so
// that an unscaled double's row is its biased exponent q minus (BIAIS_63 - 61)
// and s is never computed on that path.
template <int P>
constexpr int S_MIN = P == 17 ? 8 : 15;

template <int P>
constexpr std::array<TRangee, 62> FAIRE_RANGEES() {
  std::array<TRangee, 62> t{};
  for (int s = S_MIN<P>; s <= 61; ++s) {
    const uint64_t plancher = 1ull << (62 - s);  // the least I, for F = 2^62
    int n0 = 1;
    uint64_t p = 10;
    while (p <= plancher) {
      ++n0;
      p *= 10;
    }
    TRangee& r = t[size_t(61 - s)];
    r.N0 = n0;
    // 10^N0 * 2^s < 2^64 exactly when 10^N0 < 2^(64 - s).
    const bool atteint = p < (1ull << (64 - s));
    r.SEUIL = atteint ? (p << s) - 1 : ~0ull;
    for (int b = 0; b < 2; ++b) {
      const int n = n0 + b;
      if (n > P || (b == 1 && !atteint)) continue;
      uint64_t m = 1;
      for (int i = 0; i < P - n; ++i) m *= 10;
      if (m >= (1ull << s)) throw "the multiplier does not fit in 64 bits";
      r.MULT[b] = m << (64 - s);
    }
  }
  return t;
}

inline constexpr std::array<TRangee, 62> RANGEES_17 = FAIRE_RANGEES<17>();
inline constexpr std::array<TRangee, 62> RANGEES_15 = FAIRE_RANGEES<15>();

// ceil(0.495 * 2^64) = ceil(99 * 2^61 / 25) = 2^63 - floor(2^61 / 25), since
// 2^61 / 25 is not whole: the least S with 200 S >= 99 * 2^64.
constexpr uint64_t SEUIL_0495 = (1ull << 63) - (1ull << 61) / 25;
static_assert(PRODUIT_MOITIES(SEUIL_0495, 200).HAUT == 99 && PRODUIT_MOITIES(SEUIL_0495 - 1, 200).HAUT == 98);

// The double as (f, e), then scaled: (F, s) with F >= 2^62, s = -E in
// [0, 61], and K.
struct TEchelonne {
  uint64_t F;
  int32_t S;
  int32_t K;
};

// The double's biased exponent q: 0 for zero and the subnormals, 2047 for the
// infinities and NaN.
VEC_EN_LIGNE inline unsigned EXPOSANT_BIAISE(uint64_t bits) { return unsigned(bits >> 52) & 0x7FF; }

// A normal double (q from 1 to 2046) as (f, s), its value f * 2^-s with bit 63
// of f set, K = 0: the fraction's bits under the implicit bit, the exponent's
// low bit, shifted to bit 63, replaced by it.
VEC_EN_LIGNE inline TEchelonne NORMAL(uint64_t bits, unsigned q) {
  return TEchelonne{(bits << 11) | (1ull << 63), BIAIS_63 - int(q), 0};
}

VEC_EN_LIGNE inline TEchelonne ECHELONNER(double V) {
  const uint64_t bits = std::bit_cast<uint64_t>(V);
  const unsigned q = EXPOSANT_BIAISE(bits);
  uint64_t f;
  int s;
  if (q != 0) [[likely]] {
    const TEchelonne n = NORMAL(bits, q);
    f = n.F;
    s = n.S;
  } else {
    const uint64_t m = bits & ((1ull << 52) - 1);
    const int z = std::countl_zero(m);  // m != 0: V is not zero; z in [12, 63]
    f = m << z;
    s = BIAIS_SOUS_NORMAL + z;
  }
  const TMiseAEchelle m = MISE_A_ECHELLE(f, -s);
  return TEchelonne{m.F, -m.E, m.K};
}

// The 17 digits rounded half to even, for s >= S_MIN<17>, from the table (up to
// 10^17 before the carry past the first digit) and the integer-part count.
struct TDix7 {
  uint64_t D;
  int32_t NI;
};

// The row's multiplier for F. Without scaling it is loaded once b is known
// (the fewest instructions); after the scaling, where a long chain of
// dependent steps comes before, both are loaded at once and one is kept by
// a mask, which takes the second load off that chain.
template <bool ECHELONNE>
VEC_EN_LIGNE inline uint64_t MULTIPLICATEUR(const TRangee* r, unsigned b) {
  if (!ECHELONNE) return r->MULT[b];
  return r->MULT[0] ^ ((r->MULT[0] ^ r->MULT[1]) & (0 - uint64_t(b)));
}

template <bool ECHELONNE>
VEC_EN_LIGNE inline TDix7 DIX7_RANGEE(TEchelonne x) {
  const TRangee* const r = RANGEES_17.data() + (61u - unsigned(x.S));
  const unsigned b = x.F > r->SEUIL;
  const TProduit W = PRODUIT_64(x.F, MULTIPLICATEUR<ECHELONNE>(r, b));
  const uint64_t haut = W.HAUT, bas = W.BAS;
  // Round half to even on the fraction: up when it is above one half, or is
  // one half and D is odd, that is when it plus D's last bit exceeds 2^63
  // (the fraction is a multiple of 2^(64 - s) >= 8: no wrap-around).
  return TDix7{haut + (bas + (haut & 1) > (1ull << 63)), r->N0 + int(b)};
}

// Digits, roundings and exponent for s >= S_MIN<P>, from the table. The
// forms test s first and leave the other shifts to a routine of their own, so
// that this path holds no call.
template <int P, bool ECHELONNE>
VEC_EN_LIGNE inline TDecimal DECIMAL_RANGEE(TEchelonne x) {
  uint64_t D;
  int nI;
  if (P == 17) {
    const TDix7 d = DIX7_RANGEE<ECHELONNE>(x);
    D = d.D;
    nI = d.NI;
  } else {
    // Both roundings on the exact value v = F * 2^-s * 10^(17 - nI): D17,
    // v rounded half to even, then D17 / 100 rounded half up is
    // floor(v / 100 + 0.505), since both change at the same points (D17
    // reaches 100k + 50 exactly when v reaches 100k + 49.5). The product is
    // v / 100 here, and the rounding one comparison of its fraction with
    // 0.495.
    const TRangee* const r = RANGEES_15.data() + (61u - unsigned(x.S));
    const unsigned b = x.F > r->SEUIL;
    const TProduit W = PRODUIT_64(x.F, MULTIPLICATEUR<ECHELONNE>(r, b));
    D = W.HAUT + (W.BAS >= SEUIL_0495);
    nI = r->N0 + int(b);
  }
  // A carry past the first digit leaves the single digit 1 and one more
  // integer-part digit.
  if (D == P10[P]) [[unlikely]] {
    D = P10[P - 1];
    ++nI;
  }
  return TDecimal{D, nI - x.K - 1};
}

// The 15 digits for s >= S_MIN<17> by the step-by-step rounding: the 17
// digits, then half up on the 16th by a division by 100 (the same digits as
// DECIMAL_RANGEE<15> where both serve). The scaled numbers take it: a
// quarter of them have a shift below S_MIN<15>, and this leaves one test in
// eight to mispredict where that would be one in four.
template <bool ECHELONNE>
VEC_EN_LIGNE inline TDecimal DECIMAL_15_PAR_17(TEchelonne x) {
  const TDix7 d = DIX7_RANGEE<ECHELONNE>(x);
  uint64_t D = (d.D + 50) / 100;
  int nI = d.NI;
  if (D == P10[15]) [[unlikely]] {
    D = P10[14];
    ++nI;
  }
  return TDecimal{D, nI - x.K - 1};
}

// Digits, roundings and exponent for every s, for both counts (in
// Decimal.cpp); with 17 to 20 integer digits, from the 18 digits and the
// sticky flag.
TDecimal DECIMAL_GENERAL(TEchelonne x, int P);

// The (F, s) of a normal double whose binary exponent needs no scaling and
// whose shift s = BIAIS_63 - q has a table row (K = 0); false for any other.
// The forms take this path with no call on it and leave the others to a
// routine of their own.
template <int P>
VEC_EN_LIGNE inline bool SANS_ECHELLE(uint64_t bits, TEchelonne& x) {
  const unsigned q = EXPOSANT_BIAISE(bits);
  x = NORMAL(bits, q);  // no meaning for a double that the test refuses
  return q - unsigned(BIAIS_63 - 61) <= unsigned(61 - S_MIN<P>);  // 61 - s, the row's index
}

// The whole digit generation, inlined where P is a constant.
VEC_EN_LIGNE inline TDecimal DECIMAL(double V, int P) {
  const TEchelonne x = ECHELONNER(V);
  if (P == 17) return x.S >= S_MIN<17> ? DECIMAL_RANGEE<17, true>(x) : DECIMAL_GENERAL(x, 17);
  return x.S >= S_MIN<15> ? DECIMAL_RANGEE<15, true>(x) : DECIMAL_GENERAL(x, 15);
}

}  // namespace Nombres
