// Real text conversion: a 19-digit decimal significand, one 64-bit product
// with the power of ten for its exponent (the product of two powers that the
// rules call for is made at compile time, PUISSANCES_T), then rounding to 53
// bits. Integer arithmetic only, so no floating-point condition can be raised.
#include "nombres/ConvReel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "nombres/EcritureDecimale.h"
#include "nombres/Puissances10.h"

namespace Nombres {
namespace {

constexpr uint64_t BITS_INF = 0x7FF0000000000000ull;
constexpr uint64_t BITS_NAN = 0xFFF8000000000000ull;  // sign bit set, whatever was typed

constexpr uint64_t REJET = BITS_REJET;  // no text converts to this NaN

inline uint64_t SIGNE(bool negatif, uint64_t magnitude) { return magnitude | (uint64_t(negatif) << 63); }

// 0..9 for a digit, above 9 for anything else.
inline unsigned CHIFFRE(char c) { return unsigned((unsigned char)c) - unsigned('0'); }

// c | 0x20 folds exactly the ASCII capitals onto their small letters; no other
// byte folds onto a letter used here.
inline bool LETTRE(char c, char minuscule) { return (c | 0x20) == minuscule; }

// Digit runs are read eight bytes at a time (little-endian: the text's first
// byte is the word's lowest). The two helpers below work on such a word.

// A non-zero byte for each byte of w that is not a digit: its high nibble is
// not 3, or adding 6 carries out of its low nibble. Exact for every byte up to
// and including the first non-digit; a byte from 0xFA up may carry into the
// next one, which lies after it.
inline uint64_t NON_CHIFFRES(uint64_t w) {
  constexpr uint64_t HAUT = 0xF0F0F0F0F0F0F0F0ull, TROIS = 0x3030303030303030ull;
  return ((w & HAUT) ^ TROIS) | (((w + 0x0606060606060606ull) & HAUT) ^ TROIS);
}

// The eight-digit number whose digits (0..9, most significant first) are the
// bytes of v from the lowest up: pairs, then quads, then the whole.
inline uint64_t VALEUR_HUIT(uint64_t v) {
  v = v * 10 + (v >> 8);
  return (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
}

constexpr uint64_t ZEROS = 0x3030303030303030ull;  // eight '0'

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

// The eight bytes of the text from p on, those at fin and after read as 0,
// which is not a digit. Only for a text of eight bytes or more: near its
// end the load ends at fin, shifted, and never reads beyond it.
[[gnu::always_inline]] inline uint64_t MOT(const char* p, const char* fin) {
  uint64_t w;
  const ptrdiff_t reste = fin - p;
  if (reste >= 8) {
    std::memcpy(&w, p, 8);
    return w;
  }
  std::memcpy(&w, fin - 8, 8);  // inside the text, of eight bytes or more
  return (w >> (8 * (8 - reste) - 1)) >> 1;  // reste = 0: a shift of 64 in two steps, giving 0
}

// The value of the k digits (1..8) at the head of w, whatever follows them:
// moved to the top of the word, with zeros below; a borrow from a byte after
// them runs upwards and is shifted out.
inline uint64_t TETE_CHIFFRES(uint64_t w, int k) { return VALEUR_HUIT((w - ZEROS) << (64 - 8 * k)); }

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

// Step 11 outside the normal range: B of 2047 or more, or at most 0.
[[gnu::noinline]] uint64_t HORS_NORMAUX(bool negatif, uint64_t f, int B) {
  if (B >= 2047) return SIGNE(negatif, BITS_INF);
  if (B < -52) return SIGNE(negatif, 0);
  const int s = 1 - B;  // 1..53
  const uint64_t reste = f & ((1ull << s) - 1);
  const uint64_t moitie = 1ull << (s - 1);
  f >>= s;
  if (reste > moitie || (reste == moitie && (f & 1))) ++f;
  return SIGNE(negatif, f);  // f = 2^52 after a carry is the smallest normal
}

// Steps 8 to 10 for M != 0, with the factor C for T when T != 0 (PRODUIT)
// or none for T = 0: f rounded to 53 bits, 2^53 after a carry that the steps
// would halve, and the biased exponent B0 before that carry.
struct TArrondi {
  uint64_t f;
  int B0;
};
template <bool PRODUIT>
[[gnu::always_inline]] inline TArrondi ARRONDI(uint64_t M, const TEchelle& C) {
  // Step 8.
  const int z = std::countl_zero(M);
  TEchelle x{M << z, -z};

  // Step 9.
  if (PRODUIT) x = PRODUIT_NORMALISE(x, C);

  // Step 10: to 53 bits, half to even on the 11 bits dropped: up when bit 10
  // is set and so is a bit below it or bit 11 (f & 0xBFF).
  const uint64_t f = (x.F >> 11) + ((x.F >> 10) & uint64_t((x.F & 0xBFF) != 0));
  return TArrondi{f, x.E + 1086};
}

// Steps 11 and 12 for a normal result. f's bit 52 (or, after a carry, its bit
// 53) is added into the exponent field, which is B0 - 1 below it: the field
// becomes B0, or B0 + 1 with a zero fraction after a carry, as halving f and
// raising B would give. The sign goes in above the field, which stays below
// 2047 after the carry.
inline uint64_t NORMAL(bool negatif, TArrondi a) {
  return (uint64_t(a.B0 - 1 + (int(negatif) << 11)) << 52) + a.f;
}

// Steps 8 to 12 for M != 0 and T in [T_MIN, T_MAX].
[[gnu::always_inline]] inline uint64_t VALEUR(bool negatif, uint64_t M, int64_t T) {
  const TEchelle& C = PUISSANCES_T[T - T_MIN];
  const TArrondi a = T != 0 ? ARRONDI<true>(M, C) : ARRONDI<false>(M, C);
  const int retenue = int(a.f >> 53);  // f reached 2^53
  const int B = a.B0 + retenue;
  if (unsigned(B - 1) < 2046u) return NORMAL(negatif, a);
  return HORS_NORMAUX(negatif, a.f >> retenue, B);
}

// Every text: the steps in their order.
[[gnu::noinline]] uint64_t CONV_GENERALE(std::string_view TEXTE) {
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


// The usual text, 8 to 32 bytes: an optional sign, digits, optionally "."
// and digits, at most 19 digits in all (the leading zeros counted), then
// optionally "E" or "e", an optional sign and 1 to 5 digits. M is then all
// the digits, with no rounding digit, and T the exponent less the count of
// fraction digits: the same M and T as the steps give, whatever the zeros.
// Any other text gives AUTRE_VOIE, and the steps read it.
constexpr uint64_t AUTRE_VOIE = 0x7FF0BEEF0000BEEFull;  // a NaN that no text converts to

// For the bytes [0, n) of the text (8 <= n <= 32), a set bit per byte that is
// not a digit, and every bit from n up set. The text is read by two loads
// from its ends, overlapping: nothing outside it.
[[gnu::always_inline]] inline uint64_t NON_CHIFFRES_TEXTE(const char* d, size_t n) {
  // x + 0x50 takes '0'..'9' to -128..-119 as signed bytes, and every other
  // byte above -119.
  const auto masque = [](__m128i x) {
    return unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(_mm_add_epi8(x, _mm_set1_epi8(0x50)), _mm_set1_epi8(-119))));
  };
  uint64_t bas, haut;
  if (n >= 16) {
    bas = masque(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
    haut = uint64_t(masque(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + n - 16)))) << (n - 16);
  } else {
    // Eight bytes in the low lanes; the zero lanes above them are marked and
    // are masked off, or land from bit n up.
    bas = masque(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d))) & 0xFFu;
    haut = uint64_t(masque(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + n - 8)))) << (n - 8);
  }
  return bas | haut | (~0ull << n);
}

// The value of the L digits (1 <= L <= 19) from q on, q + L <= fin, in a text
// of eight bytes or more: the first L mod 8 of them (or 8), then whole words.
[[gnu::always_inline]] inline uint64_t VALEUR_CHIFFRES(const char* q, int L, const char* fin) {
  const int tete = L - 8 * ((L - 1) / 8);  // 1..8
  uint64_t v = TETE_CHIFFRES(MOT(q, fin), tete);
  q += tete;
  for (int reste = L - tete; reste > 0; reste -= 8, q += 8) {
    uint64_t w;
    std::memcpy(&w, q, 8);  // eight digits, inside the text
    v = v * 100000000u + VALEUR_HUIT(w - ZEROS);
  }
  return v;
}

[[gnu::always_inline]] inline uint64_t CONV_RAPIDE(std::string_view TEXTE) {
  const size_t n = TEXTE.size();
  if (n < 8 || n > 32) return AUTRE_VOIE;
  const char* const d = TEXTE.data();
  const char* const fin = d + n;
  const uint64_t nc = NON_CHIFFRES_TEXTE(d, n);
  // Signs of either kind are equally likely: no branch on them, here or in
  // the exponent.
  const bool negatif = d[0] == '-';
  const int signe = negatif | (d[0] == '+');
  const char* const p = d + signe;
  const int longueur = int(n) - signe;
  const uint64_t m = nc >> signe;  // bit i: p[i] is not a digit, or i >= longueur

  // Integer digits, then the fraction after a point.
  const int entiers = std::countr_zero(m);  // m has bits from longueur up
  int fraction = 0, apres = entiers;       // apres: the byte after the digits
  const bool point = entiers < longueur && p[entiers] == '.';
  if (point) {
    fraction = std::countr_zero(m >> (entiers + 1));
    apres = entiers + 1 + fraction;
  }
  if (entiers + fraction > 19 || entiers + fraction == 0) return AUTRE_VOIE;

  // The exponent: its digits are the text's trailing digits, at most five,
  // and its sign the byte before them. Both are taken from the mask and the
  // text's last word, not from the lengths above, so that the value does not
  // wait for them; the tests after the "E" only check the layout.
  int64_t Z = 0;
  if (apres < longueur) {
    const int derniers = std::countl_zero(nc << (64 - n));  // trailing digits; n >= 8
    const int s = apres + 1;  // a sign, or the first digit
    if (!LETTRE(p[apres], 'e') || s == longueur) return AUTRE_VOIE;
    const int debut = s + ((p[s] == '-') | (p[s] == '+'));
    if (longueur - debut != derniers || derniers < 1 || derniers > 5) return AUTRE_VOIE;
    const bool eneg = fin[-derniers - 1] == '-';
    uint64_t w;
    std::memcpy(&w, fin - 8, 8);
    const uint64_t garde = ~0ull << (8 * (8 - derniers));
    const int64_t v = int64_t(VALEUR_HUIT((w & garde) - (ZEROS & garde)));
    Z = (v ^ -int64_t(eneg)) + int64_t(eneg);
  }

  uint64_t M = 0;
  const int tous = entiers + fraction;  // 1..19
  if (entiers >= 1 && entiers <= 7) {
    // The 24 bytes from p on are loaded at addresses known from the start,
    // not from the lengths; the point, when there is one, is then taken out
    // of the words by shifts, so that the digits follow each other: m0, m1
    // and m2 hold the digit string's bytes 0..7, 8..15 and 16..22.
    const uint64_t w0 = MOT(p, fin), w1 = p + 8 < fin ? MOT(p + 8, fin) : 0,
                   w2 = p + 16 < fin ? MOT(p + 16, fin) : 0;
    uint64_t m0 = w0, m1 = w1, m2 = w2;
    if (point) {
      const uint64_t bas = (1ull << (8 * entiers)) - 1;
      m0 = (w0 & bas) | (((w0 >> 8) | (w1 << 56)) & ~bas);
      m1 = (w1 >> 8) | (w2 << 56);
      m2 = w2 >> 8;
    }
    if (tous <= 8)
      M = TETE_CHIFFRES(m0, tous);
    else if (tous <= 16)
      M = VALEUR_HUIT(m0 - ZEROS) * P10[tous - 8] + TETE_CHIFFRES(m1, tous - 8);
    else
      M = (VALEUR_HUIT(m0 - ZEROS) * 100000000u + VALEUR_HUIT(m1 - ZEROS)) * P10[tous - 16] +
          TETE_CHIFFRES(m2, tous - 16);
  } else {
    if (entiers) M = VALEUR_CHIFFRES(p, entiers, fin);
    if (fraction) M = M * P10[fraction] + VALEUR_CHIFFRES(p + entiers + 1, fraction, fin);
  }
  const int64_t T = Z - fraction;
  if (M == 0 || T < T_MIN || T > T_MAX) return AUTRE_VOIE;
  return VALEUR(negatif, M, T);
}

// Every text that the window path below leaves: its own function, so that
// the window path saves few registers and calls it last.
[[gnu::noinline]] uint64_t CONV_AUTRE(std::string_view TEXTE) {
  // One integer digit and a point, as in the scientific form: the steps in
  // their order are quicker there, their loads at offsets known in advance.
  const size_t a = TEXTE.size() > 0 && (TEXTE[0] == '-' || TEXTE[0] == '+');
  if (TEXTE.size() > a + 1 && TEXTE[a + 1] == '.') return CONV_GENERALE(TEXTE);
  const uint64_t r = CONV_RAPIDE(TEXTE);
  return r != AUTRE_VOIE ? r : CONV_GENERALE(TEXTE);
}

// The text of 9 to 24 bytes at d, right-aligned into a 24-byte window: bytes
// 0..7 in A's low half (its high half 0), 8..23 in B; the bytes before the
// text read as 0. Two load patterns, nothing read outside the text.
[[gnu::always_inline]] inline void FENETRE(const char* d, size_t n, __m128i& A, __m128i& B) {
  const char* const fin = d + n;
  uint64_t premier;  // the text's first eight bytes
  std::memcpy(&premier, d, 8);
  if (n >= 16) {
    B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fin - 16));
    // Bytes d .. fin - 17, right-aligned: a shift of 0 to 56 bits; none left for n = 16.
    A = _mm_cvtsi64_si128(n > 16 ? int64_t(premier << (8 * (24 - n))) : 0);
  } else {
    uint64_t dernier;
    std::memcpy(&dernier, fin - 8, 8);
    // Bytes d .. fin - 9 right-aligned below the last eight: a shift of 8 to 56.
    B = _mm_set_epi64x(int64_t(dernier), int64_t(premier << (8 * (16 - n))));
    A = _mm_setzero_si128();
  }
}

// A set lane for each byte that is not a digit: x + 0x50 takes '0'..'9' to
// -128..-119 as signed bytes, and every other byte above -119.
[[gnu::always_inline]] inline __m128i NON_CHIFFRES_FENETRE(__m128i x) {
  return _mm_cmpgt_epi8(_mm_add_epi8(x, _mm_set1_epi8(0x50)), _mm_set1_epi8(-119));
}

// Bit i: window byte i is not a digit; then bit j: text byte j is not one,
// and every bit from n up set, as NON_CHIFFRES_TEXTE gives.
[[gnu::always_inline]] inline uint64_t NC_TEXTE(__m128i nonA, __m128i nonB, size_t n) {
  const uint64_t fenetre =
      (unsigned(_mm_movemask_epi8(nonA)) & 0xFFu) | (uint64_t(unsigned(_mm_movemask_epi8(nonB))) << 8);
  return (fenetre >> (24 - n)) | (~0ull << n);
}

// The window's bytes as digit values, every byte that is not a digit (its
// lane set in non) as 0.
[[gnu::always_inline]] inline __m128i CHIFFRES_FENETRE(__m128i x, __m128i non) {
  return _mm_andnot_si128(non, _mm_sub_epi8(x, _mm_set1_epi8('0')));
}

// The value of the 24 digit values of a window (bytes 0..7 in chA's low half,
// its high half 0; 8..23 in chB), modulo 2^64: eight digits to a 32-bit lane
// by pairs, quads, then eights, each step a multiply-add of adjacent 16-bit
// lanes (every partial value stays below 2^15 before its last step).
[[gnu::always_inline]] inline uint64_t VALEUR_FENETRE(__m128i chA, __m128i chB) {
  const __m128i nul = _mm_setzero_si128(), dix = _mm_set1_epi32(0x0001000A), cent = _mm_set1_epi32(0x00010064);
  const __m128i pA = _mm_madd_epi16(_mm_unpacklo_epi8(chA, nul), dix);  // chA's high half is 0
  const __m128i pB = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(chB, nul), dix),
                                     _mm_madd_epi16(_mm_unpackhi_epi8(chB, nul), dix));
  const __m128i q = _mm_packs_epi32(_mm_madd_epi16(_mm_packs_epi32(pA, nul), cent), _mm_madd_epi16(pB, cent));
  const __m128i h = _mm_madd_epi16(q, _mm_set1_epi32(0x00012710));  // lanes: window bytes 0..7, 0, 8..15, 16..23
  const uint64_t basH = uint64_t(_mm_cvtsi128_si64(h)), hautH = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(h, h)));
  return (basH & 0xFFFFFFFFu) * P10[16] + (hautH & 0xFFFFFFFFu) * 100000000u + (hautH >> 32);
}

// The scientific form in the same window: the text with a point as below,
// then "E" or "e", an optional sign and 1 to 3 digits up to the end. The
// exponent is valued from the text's last word, its sign read just before
// its digits; the window's digit values are moved up by the suffix's length
// (shifts of 64-bit lanes, by a count in a register), so that the mantissa
// is right-aligned in it and is valued as a text with a point alone. Kept
// out of line behind the point text's test, so that the programs' texts pay
// nothing for it. Any other text goes to CONV_AUTRE.
[[gnu::noinline]] uint64_t CONV_EXPOSANT(std::string_view TEXTE) {
  const char* const d = TEXTE.data();
  const int n = int(TEXTE.size());
  const char* const fin = d + n;
  __m128i A, B;  // loaded again: handing them over would cost the caller a frame
  FENETRE(d, size_t(n), A, B);
  const __m128i nonA = NON_CHIFFRES_FENETRE(A), nonB = NON_CHIFFRES_FENETRE(B);
  const uint64_t nc = NC_TEXTE(nonA, nonB, size_t(n));
  const int derniers = std::countl_zero(nc << (64 - n));  // trailing digits; n >= 9
  if (unsigned(derniers - 1) > 2u) return CONV_AUTRE(TEXTE);
  const bool eneg = fin[-derniers - 1] == '-';
  const int esigne = eneg | (fin[-derniers - 1] == '+');
  const int E = n - 1 - derniers - esigne;  // the "E", if there is one; >= 5
  const bool negatif = d[0] == '-';
  const int signe = negatif | (d[0] == '+');
  const int L = E - signe;  // the mantissa's length
  const int k = std::countr_zero(nc >> signe);  // integer digits
  if (!LETTRE(d[E], 'e') || unsigned(k - 1) > 6u || d[signe + k] != '.' || L > 20 || L - k < 2 ||
      nc != (uint64_t(signe) | (1ull << (k + signe)) | (1ull << E) | (uint64_t(esigne) << (E + 1)) | (~0ull << n)))
    return CONV_AUTRE(TEXTE);
  const int f = L - k - 1;  // 1..18

  uint64_t w;
  std::memcpy(&w, fin - 8, 8);
  const uint64_t garde = ~0ull << (8 * (8 - derniers));
  const int64_t v = int64_t(VALEUR_HUIT((w & garde) - (ZEROS & garde)));
  const int64_t T = ((v ^ -int64_t(eneg)) + int64_t(eneg)) - f;  // |Z| <= 999

  // The 192-bit window moved up by s = n - E bytes (3 to 5): the suffix goes
  // out at the top, zeros come in at the bottom.
  const int s = n - E;
  const __m128i haut = _mm_cvtsi32_si128(8 * s), bas = _mm_cvtsi32_si128(64 - 8 * s);
  const __m128i chA = CHIFFRES_FENETRE(A, nonA), chB = CHIFFRES_FENETRE(B, nonB);
  const __m128i chB2 = _mm_or_si128(_mm_sll_epi64(chB, haut), _mm_srl_epi64(_mm_unpacklo_epi64(chA, chB), bas));
  const __m128i chA2 = _mm_sll_epi64(chA, haut);  // its high half stays 0

  uint64_t w0;
  std::memcpy(&w0, d + signe, 8);  // n >= 9: inside the text
  const uint64_t M = VALEUR_FENETRE(chA2, chB2) - 9 * TETE_CHIFFRES(w0, k) * P10[f];  // modulo 2^64; < 10^19
  if (M == 0 || T < T_MIN || T > T_MAX) return CONV_AUTRE(TEXTE);
  return VALEUR(negatif, M, T);
}

// The bytes from FIN_MASQUES + f: the last f of sixteen lanes set.
alignas(32) constexpr uint8_t FIN_MASQUES[32] = {0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
                                                 0,    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The digit values of sixteen bytes: '0'..'9' to 0..9, every other byte to
// 10 or more (unsigned).
[[gnu::always_inline]] inline __m128i VALEURS_16(__m128i x) { return _mm_sub_epi8(x, _mm_set1_epi8('0')); }

// Bit i set when lane i of such values is not a digit's.
[[gnu::always_inline]] inline unsigned NON_CHIFFRES_16(__m128i v) {
  const __m128i dix = _mm_set1_epi8(10);
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, dix), dix)));
}

// The values of sixteen digit values Q (lane 0 the most significant) and of
// eight more in H's low half: pairs, quads, then eights by multiply-adds of
// adjacent 16-bit lanes, both sets in the same steps from the quads on.
struct TValeurs {
  uint64_t Q, H;
};
[[gnu::always_inline]] inline TValeurs VALEURS_SEIZE_HUIT(__m128i Q, __m128i H) {
  const __m128i nul = _mm_setzero_si128(), dix = _mm_set1_epi32(0x0001000A), cent = _mm_set1_epi32(0x00010064);
  const __m128i paires = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(Q, nul), dix),
                                         _mm_madd_epi16(_mm_unpackhi_epi8(Q, nul), dix));
  const __m128i paires_h = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(H, nul), dix), nul);
  const __m128i quads = _mm_packs_epi32(_mm_madd_epi16(paires, cent), _mm_madd_epi16(paires_h, cent));
  const __m128i huit = _mm_madd_epi16(quads, _mm_set1_epi32(0x00012710));  // Q's two eights, H's, 0
  const uint64_t q = uint64_t(_mm_cvtsi128_si64(huit));
  return TValeurs{(q & 0xFFFFFFFFu) * 100000000u + (q >> 32),
                  uint64_t(uint32_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(huit, huit))))};
}

// The same for sixteen alone.
[[gnu::always_inline]] inline uint64_t VALEUR_SEIZE(__m128i Q) {
  const __m128i nul = _mm_setzero_si128();
  const __m128i paires = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(Q, nul), _mm_set1_epi32(0x0001000A)),
                                         _mm_madd_epi16(_mm_unpackhi_epi8(Q, nul), _mm_set1_epi32(0x0001000A)));
  const __m128i quads = _mm_packs_epi32(_mm_madd_epi16(paires, _mm_set1_epi32(0x00010064)), nul);
  const uint64_t q = uint64_t(_mm_cvtsi128_si64(_mm_madd_epi16(quads, _mm_set1_epi32(0x00012710))));
  return (q & 0xFFFFFFFFu) * 100000000u + (q >> 32);
}

// The sixteen lanes from FIN_MASQUES + f: the last f set.
[[gnu::always_inline]] inline __m128i MASQUE_FIN(int f) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(FIN_MASQUES + f));
}

// A text with an exponent whose mantissa is one digit, "." and 13 to 16
// digits, as "%.17g" writes most numbers: an optional sign, the mantissa,
// "E" or "e", an optional sign and 1 to 3 digits up to the end. Sixteen bytes
// loaded from the text's fourth find the "E" (the fraction's length f); the fraction
// is then read from the sixteen bytes that end at the "E", masked to its f
// lanes. The same M and T as the steps give. Any other text goes to
// CONV_EXPOSANT.
[[gnu::noinline]] uint64_t CONV_SCIENTIFIQUE(std::string_view TEXTE) {
  const char* const d = TEXTE.data();
  const size_t n = TEXTE.size();
  const char* const fin = d + n;
  const bool negatif = d[0] == '-';
  const int signe = negatif | (d[0] == '+');
  const char* const p = d + signe;
  // From the text's fourth byte on, the fraction's digits run up to the "E"
  // whether a sign comes first or not: a load that need not wait for it.
  const __m128i apres = VALEURS_16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 3)));
  const int k = std::countr_zero(NON_CHIFFRES_16(apres) | 0x10000u);  // the "E" at d + 3 + k
  const char* const e = d + 3 + k;
  const int f = k + 1 - signe;
  const char* const x = e + 1;  // the exponent: a sign or none, digits
  // f from 14 - signe to 16: k from 13 to 15 + signe.
  if (unsigned(k - 13) > unsigned(2 + signe) || CHIFFRE(p[0]) > 9 || p[1] != '.' || !LETTRE(*e, 'e') || x == fin)
    return CONV_EXPOSANT(TEXTE);
  const char signe_e = *x;
  const int64_t eneg = signe_e == '-';
  const int derniers = int(fin - x) - int(eneg | (signe_e == '+'));  // the exponent's digits
  if (unsigned(derniers - 1) > 2u) return CONV_EXPOSANT(TEXTE);
  // The exponent's digit values: the text's last eight bytes, masked to the
  // top `derniers` of them.
  const __m128i exposant =
      _mm_and_si128(VALEURS_16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(fin - 8))),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(FIN_MASQUES + 8 + derniers)));
  // p[2], before the first load when there is no sign, is checked with the
  // exponent's digits, in the lane that the mask clears.
  const __m128i p2 = _mm_cvtsi32_si128(int(uint8_t(p[2] - '0')));
  if (NON_CHIFFRES_16(_mm_or_si128(exposant, p2)) != 0) return CONV_EXPOSANT(TEXTE);

  // e - 16 >= d, since f + signe >= 14.
  const __m128i fraction =
      _mm_and_si128(VALEURS_16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 16))), MASQUE_FIN(f));
  const TValeurs v = VALEURS_SEIZE_HUIT(fraction, exposant);
  const int64_t Z = int64_t(v.H);  // at most 999
  const int64_t T = ((Z ^ -eneg) + eneg) - f;
  const uint64_t M = CHIFFRE(p[0]) * P10[f] + v.Q;
  if (M == 0 || T < T_MIN || T > T_MAX) return CONV_EXPOSANT(TEXTE);
  return VALEUR(negatif, M, T);
}

// Where a text that the path below refuses goes: CONV_SCIENTIFIQUE reads
// sixteen bytes from the text's fourth, so that only texts of 20 bytes or
// more may go there.
[[gnu::noinline]] uint64_t APRES_POINTEE(std::string_view TEXTE) {
  return TEXTE.size() >= 20 ? CONV_SCIENTIFIQUE(TEXTE) : CONV_EXPOSANT(TEXTE);
}

// The commonest text, 9 to 20 bytes: an optional sign, 1 to 8 integer digits
// (7 after a sign), ".", and 1 to 15 digits up to the end: the same M and T
// as the steps give. Its last sixteen bytes (or, when it is shorter, the
// text right-aligned after zeros) hold the point and the fraction: the last
// lane that is not a digit's is the point, so that every byte after it is a
// digit. The integer digits are checked and valued in the word after the
// sign, moved to the top; the fraction is valued in the sixteen masked to its
// lanes, in the same steps. A text with an exponent goes to
// CONV_SCIENTIFIQUE (through APRES_POINTEE), any other text on from there.
[[gnu::always_inline]] inline uint64_t CONV_POINTEE(std::string_view TEXTE) {
  const char* const d = TEXTE.data();
  const size_t n = TEXTE.size();
  const char* const fin = d + n;
  __m128i queue;
  if (n >= 16) {
    queue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fin - 16));
  } else {
    uint64_t tete, dernier;
    std::memcpy(&tete, d, 8);
    std::memcpy(&dernier, fin - 8, 8);
    // Bytes d .. fin - 9 right-aligned below the last eight: a shift of 8 to 56.
    queue = _mm_set_epi64x(int64_t(dernier), int64_t(tete << (8 * (16 - n))));
  }
  queue = VALEURS_16(queue);
  // The last lane that is not a digit's: 15 - f. With none, the test of the
  // point below fails.
  const int64_t f = std::countl_zero(NON_CHIFFRES_16(queue) | 1u) - 16;
  const int q = int(int64_t(n) - 1 - f);  // the point's place
  const bool negatif = d[0] == '-';
  const int signe = negatif | (d[0] == '+');
  const char* const p = d + signe;
  const int k = q - signe;  // integer digits; k + f <= 19
  // k in 1..8 and f in 1..15 (f is at most 15 here), before the point is read.
  if ((unsigned(k - 1) | (unsigned(f - 1) >> 1)) > 7u || p[k] != '.') return APRES_POINTEE(TEXTE);

  uint64_t w;
  std::memcpy(&w, p, 8);  // n - signe >= 8: inside the text
  // The k integer digits' values at the top, zeros below: no byte before
  // them can borrow, so the first that is not a digit shows as 10 or more.
  const __m128i entiers = _mm_cvtsi64_si128(int64_t((w - ZEROS) << (64 - 8 * k)));
  if (NON_CHIFFRES_16(entiers) != 0) return APRES_POINTEE(TEXTE);
  const TValeurs v = VALEURS_SEIZE_HUIT(_mm_and_si128(queue, MASQUE_FIN(f)), entiers);
  const uint64_t M = v.H * P10[f] + v.Q;  // < 10^19
  if (M == 0) return CONV_AUTRE(TEXTE);  // a zero: the steps give its sign
  // T = -f in [-15, -1]: M * 10^-f lies between 10^-15 and 10^18, a normal
  // double. G(T) = 0, so that the factor is the power for T alone.
  return NORMAL(negatif, ARRONDI<true>(M, PUISSANCES_NEGATIVES[f]));
}

}  // namespace

uint64_t CONV_REEL_BITS(std::string_view TEXTE) {
  static_assert(std::endian::native == std::endian::little);
  const size_t n = TEXTE.size();
  if (n - 9 <= 20 - 9) return CONV_POINTEE(TEXTE);
  if (n - 21 <= 24 - 21) return CONV_SCIENTIFIQUE(TEXTE);
  return CONV_AUTRE(TEXTE);
}

}  // namespace Nombres
