// Real text conversion, every text: one scan in the grammar's order (blanks
// and sign, the words, the digits, the point, the exponent), then the value
// (the rounding to 19 digits, the scaling, the rounding to 53 bits), and the
// two ends of the range where no product is made or the result is not
// normal. Plain C++: the path of every target.
#include "nombres/ConvPas.h"

#include <algorithm>

namespace Nombres::Lecture {

namespace {

// The significand so far: M holds min(ns, CHIFFRES_M) digits; ns stops at
// CHIFFRES_M + 1 once the rounding digit rd is known; collant records any
// non-zero digit after it.
struct TSignificande {
  uint64_t M;
  int ns;
  unsigned rd;
  bool collant;
};

// The rest of a run of digits once M holds CHIFFRES_M: the rounding digit, then
// whether any later digit is not 0. Rare, so kept out of the main path; it
// takes S by value and gives it back, so that S stays in registers there.
struct TSuite {
  const char* p;
  TSignificande S;
};
VEC_HORS_LIGNE VEC_FROID TSuite LIRE_AU_DELA(const char* p, const char* fin, TSignificande S) {
  for (; p < fin; ++p) {
    const unsigned d = CHIFFRE(*p);
    if (d > 9) break;
    if (S.ns == CHIFFRES_M) {
      S.rd = d;
      S.ns = CHIFFRES_M + 1;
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
  while (S.ns <= CHIFFRES_M - 8 && fin - p >= 8 && (w = CHARGER_64(p), NON_CHIFFRES(w) == 0)) {
    S.M = S.M * 100000000u + VALEUR_HUIT(w - ZEROS);
    S.ns += 8;
    p += 8;
  }
  for (; p < fin; ++p) {
    const unsigned d = CHIFFRE(*p);
    if (d > 9) break;
    if (S.ns >= CHIFFRES_M) {
      const TSuite r = LIRE_AU_DELA(p, fin, S);
      S = r.S;
      return r.p;
    }
    S.M = S.M * 10 + d;
    ++S.ns;
  }
  return p;
}

// The results that need no product: a zero M, a saturated exponent, and a T
// beyond the grid (an infinity) or so far below it that n = G(T) - T is above
// 17 (a zero), each with the sign given.
VEC_HORS_LIGNE uint64_t HORS_ECHELLE(bool negatif, uint64_t M, int64_t Z, int64_t T) {
  if (Z >= Z_SATURE || T >= T_SATURE)
    T = T_SATURE;
  else if (Z <= -Z_SATURE || T <= -T_SATURE)
    T = -T_SATURE;
  if (M == 0 || T == -T_SATURE) return SIGNE(negatif, 0);
  if (T > GRILLE_MAX) return SIGNE(negatif, BITS_INF);  // T = T_SATURE included
  return SIGNE(negatif, 0);  // T < T_MIN
}


}  // namespace

// Outside the normal range: B above Q_MAX_FINI is an infinity, below -52 a
// zero; from -52 to 0 the subnormal is f shifted right by 1 - B bits,
// rounded half to even on the bits shifted out.
uint64_t HORS_NORMAUX(bool negatif, uint64_t f, int B) {
  if (B > Q_MAX_FINI) return SIGNE(negatif, BITS_INF);
  if (B < -BITS_FRACTION) return SIGNE(negatif, 0);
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

  // Blanks (byte 32 only), then one optional sign; something must follow.
  while (p < fin && *p == ' ') ++p;
  if (p == fin) return REJET;
  const auto [negatif, signe] = LIRE_SIGNE(*p);
  p += signe;
  if (p == fin) return REJET;

  // Anything but a point, a digit or an "E" must be the whole word Inf or
  // Nan, in any case.
  if (!(*p == '.' || CHIFFRE(*p) <= 9 || LETTRE(*p, 'e'))) {
    if (fin - p != 3) return REJET;
    if (LETTRE(p[0], 'i') && LETTRE(p[1], 'n') && LETTRE(p[2], 'f')) return SIGNE(negatif, BITS_INF);
    if (LETTRE(p[0], 'n') && LETTRE(p[1], 'a') && LETTRE(p[2], 'n')) return BITS_NAN;
    return REJET;
  }

  // Leading zeros skipped, M takes the first CHIFFRES_M significant digits
  // (M < 10^19), rd the next, collant whether any later one is not 0. D is
  // the decimal exponent of M's last digit; |D| stays below the text's
  // length.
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
    D += (p - debut) - std::min(S.ns, CHIFFRES_M);
  }
  if (p < fin && *p == '.') {  // fraction: every digit taken into M lowers D
    ++p;
    if (S.ns == 0)
      for (const char* debut = p;; ++p)
        if (p == fin || *p != '0') {
          D -= p - debut;
          break;
        }
    const int avant = std::min(S.ns, CHIFFRES_M);
    p = LIRE_CHIFFRES(p, fin, S);
    D -= std::min(S.ns, CHIFFRES_M) - avant;
  }
  uint64_t M = S.M;

  // The exponent: "E" or "e", then at least one byte: an optional sign and
  // digits, of which there may be none after a sign. The value saturates at
  // Z_SATURE or more; later digits are still checked. Then the text must end.
  int64_t Z = 0;
  if (p < fin && LETTRE(*p, 'e')) {
    ++p;
    if (p == fin) return REJET;
    const auto [eneg, signe_e] = LIRE_SIGNE(*p);
    p += signe_e;
    int64_t v = 0;
    const ptrdiff_t reste = fin - p;
    if (reste >= 1 && reste <= 5 && TEXTE.size() >= 8) {
      // The usual exponent: the text's last eight bytes hold it whole. Its
      // digits are the top `reste` bytes of the word; the byte just below them
      // is "E", "e" or a sign, so no carry reaches them in NON_CHIFFRES. At
      // most 5 digits: a value below Z_SATURE, which the loop would not
      // saturate either. A longer exponent saturates at its first 6 digits,
      // whose value T = D + Z still needs after a long integer part.
      const uint64_t w = CHARGER_64(fin - 8);
      const uint64_t garde = ~0ull << (8 * (8 - reste));
      if (NON_CHIFFRES(w) & garde) return REJET;
      v = int64_t(VALEUR_HUIT((w & garde) - (ZEROS & garde)));
      p = fin;
    } else {
      for (; p < fin; ++p) {
        const unsigned d = CHIFFRE(*p);
        if (d > 9) break;
        if (v < Z_SATURE) v = v * 10 + d;  // v < 10 * Z_SATURE
      }
    }
    Z = (v ^ -int64_t(eneg)) + int64_t(eneg);  // -v when eneg, without a branch
  }
  if (p != fin) return REJET;

  // CHIFFRES_M digits, half to even on the next (M <= 10^19 < 2^64 after).
  if (S.rd > 5 || (S.rd == 5 && (S.collant || (M & 1)))) ++M;

  // A product is needed only for a non-zero M and T = D + Z in
  // [T_MIN, T_MAX] (|Z| < Z_SATURE keeps T clear of the saturation).
  const int64_t T = D + Z;
  if (M == 0 || Z <= -Z_SATURE || Z >= Z_SATURE || T < T_MIN || T > T_MAX) return HORS_ECHELLE(negatif, M, Z, T);

  return VALEUR(negatif, M, T);
}


}  // namespace Nombres::Lecture
