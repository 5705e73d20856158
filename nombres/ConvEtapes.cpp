// Real text conversion, every text: the steps in their order, and the two
// ends of the range where no product is made or the result is not normal.
#include "nombres/ConvPas.h"

#include <algorithm>

namespace Nombres::Lecture {

namespace {

// The significand so far: M holds min(ns, 19) digits; ns stops at 20 once the
// rounding digit rd is known; collant records any non-zero digit after it.
struct TSignificande {
  uint64_t M;
  int ns;
  unsigned rd;
  bool collant;
};

// The rest of a run of digits once M holds 19: the rounding digit, then
// whether any later digit is not 0. Rare, so kept out of the main path; it
// takes S by value and gives it back, so that S stays in registers there.
struct TSuite {
  const char* p;
  TSignificande S;
};
[[gnu::noinline, gnu::cold]] TSuite LIRE_AU_DELA(const char* p, const char* fin, TSignificande S) {
  for (; p < fin; ++p) {
    const unsigned d = CHIFFRE(*p);
    if (d > 9) break;
    if (S.ns == 19) {
      S.rd = d;
      S.ns = 20;
    } else {
      S.collant |= d != 0;
    }
  }
  return TSuite{p, S};
}

// Consumes a run of digits: eight at a time while they fit in M, then one by
// one. Only whole windows of eight digits are taken, so that the pointer moves
// by a constant on a predicted branch and not by an amount computed from the
// bytes, which would chain the loads one after the other.
inline const char* LIRE_CHIFFRES(const char* p, const char* fin, TSignificande& S) {
  uint64_t w;
  while (S.ns <= 11 && fin - p >= 8 && (std::memcpy(&w, p, 8), NON_CHIFFRES(w) == 0)) {
    S.M = S.M * 100000000u + VALEUR_HUIT(w - ZEROS);
    S.ns += 8;
    p += 8;
  }
  for (; p < fin; ++p) {
    const unsigned d = CHIFFRE(*p);
    if (d > 9) break;
    if (S.ns >= 19) {
      const TSuite r = LIRE_AU_DELA(p, fin, S);
      S = r.S;
      return r.p;
    }
    S.M = S.M * 10 + d;
    ++S.ns;
  }
  return p;
}

// Steps 6 and 7 when the product of step 9 is not needed: a zero or an
// infinity with the sign given.
[[gnu::noinline]] uint64_t HORS_ECHELLE(bool negatif, uint64_t M, int64_t Z, int64_t T) {
  if (Z >= 100000 || T >= 1000)
    T = 1000;
  else if (Z <= -100000 || T <= -1000)
    T = -1000;
  if (M == 0 || T == -1000) return SIGNE(negatif, 0);
  if (T > GRILLE_MAX) return SIGNE(negatif, BITS_INF);  // T = 1000 included
  return SIGNE(negatif, 0);  // T < T_MIN: n = G(T) - T is above 17
}


}  // namespace

// Step 11 outside the normal range: B of 2047 or more, or at most 0.
uint64_t HORS_NORMAUX(bool negatif, uint64_t f, int B) {
  if (B >= 2047) return SIGNE(negatif, BITS_INF);
  if (B < -52) return SIGNE(negatif, 0);
  const int s = 1 - B;  // 1..53
  const uint64_t reste = f & ((1ull << s) - 1);
  const uint64_t moitie = 1ull << (s - 1);
  f >>= s;
  if (reste > moitie || (reste == moitie && (f & 1))) ++f;
  return SIGNE(negatif, f);  // f = 2^52 after a carry is the smallest normal
}

// Every text: the steps in their order.
uint64_t CONV_GENERALE(std::string_view TEXTE) {
  const char* p = TEXTE.data();
  const char* const fin = p + TEXTE.size();

  // Step 1: blanks (byte 32 only), then one optional sign.
  while (p < fin && *p == ' ') ++p;
  if (p == fin) return REJET;
  // Signs of either kind are equally likely: no branch on them.
  const bool negatif = *p == '-';
  p += negatif || *p == '+';
  if (p == fin) return REJET;

  // Step 2: the words Inf and Nan, in any case, and nothing else.
  if (!(*p == '.' || CHIFFRE(*p) <= 9 || LETTRE(*p, 'e'))) {
    if (fin - p != 3) return REJET;
    if (LETTRE(p[0], 'i') && LETTRE(p[1], 'n') && LETTRE(p[2], 'f')) return SIGNE(negatif, BITS_INF);
    if (LETTRE(p[0], 'n') && LETTRE(p[1], 'a') && LETTRE(p[2], 'n')) return BITS_NAN;
    return REJET;
  }

  // Step 4: M takes the first 19 significant digits (M < 10^19), rd the 20th,
  // collant whether any later one is not 0. D is the decimal exponent of M's
  // last digit; |D| stays below the text's length.
  TSignificande S{};
  int64_t D = 0;

  while (p < fin && *p == '0') ++p;
  if (fin - p >= 2 && CHIFFRE(p[0]) <= 9 && CHIFFRE(p[1]) > 9) {
    // A single integer digit, as in most texts with an exponent.
    S.M = CHIFFRE(p[0]);
    S.ns = 1;
    ++p;
  } else {  // integer part: every digit beyond the 19th raises D
    const char* debut = p;
    p = LIRE_CHIFFRES(p, fin, S);
    D += (p - debut) - std::min(S.ns, 19);
  }
  if (p < fin && *p == '.') {  // fraction: every digit taken into M lowers D
    ++p;
    if (S.ns == 0)
      for (const char* debut = p;; ++p)
        if (p == fin || *p != '0') {
          D -= p - debut;
          break;
        }
    const int avant = std::min(S.ns, 19);
    p = LIRE_CHIFFRES(p, fin, S);
    D -= std::min(S.ns, 19) - avant;
  }
  uint64_t M = S.M;

  // Step 6 (syntax): "E" or "e", then at least one byte: an optional sign and
  // digits, of which there may be none after a sign. The value saturates at
  // 100000 or more; later digits are still checked.
  int64_t Z = 0;
  if (p < fin && LETTRE(*p, 'e')) {
    ++p;
    if (p == fin) return REJET;
    const bool eneg = *p == '-';
    p += eneg || *p == '+';
    int64_t v = 0;
    const ptrdiff_t reste = fin - p;
    if (reste >= 1 && reste <= 8 && TEXTE.size() >= 8) {
      // The usual exponent: the text's last eight bytes hold it whole. Its
      // digits are the top `reste` bytes of the word; the byte just below them
      // is "E", "e" or a sign, so no carry reaches them in NON_CHIFFRES. At
      // most 8 digits: the full value is at least 100000 exactly when the
      // saturating one is, and below that both are the same.
      uint64_t w;
      std::memcpy(&w, fin - 8, 8);
      const uint64_t garde = ~0ull << (8 * (8 - reste));
      if (NON_CHIFFRES(w) & garde) return REJET;
      v = int64_t(VALEUR_HUIT((w & garde) - (ZEROS & garde)));
      p = fin;
    } else {
      for (; p < fin; ++p) {
        const unsigned d = CHIFFRE(*p);
        if (d > 9) break;
        if (v < 100000) v = v * 10 + d;  // v <= 999999
      }
    }
    Z = (v ^ -int64_t(eneg)) + int64_t(eneg);  // -v when eneg, without a branch
  }
  if (p != fin) return REJET;

  // Step 5: 19 digits, half to even on the 20th (M <= 10^19 < 2^64 after).
  if (S.rd > 5 || (S.rd == 5 && (S.collant || (M & 1)))) ++M;

  // Steps 6 to 9 on the main path: a product is needed only for a non-zero M
  // and T in [T_MIN, T_MAX] (|Z| < 100000 keeps T clear of the saturation).
  const int64_t T = D + Z;
  if (M == 0 || Z <= -100000 || Z >= 100000 || T < T_MIN || T > T_MAX) return HORS_ECHELLE(negatif, M, Z, T);

  return VALEUR(negatif, M, T);
}


}  // namespace Nombres::Lecture
