// The real text conversion's sixteen-byte paths, in SSE2: the point text of
// the programs and the scientific form of "%.17g", each valued from one or
// two 16-byte loads. Included by ConvVoies.h alone, where the target has
// SSE2 (nombres/Cible.h); every text they refuse goes to the scan,
// CONV_GENERALE, the path of every other target. Not an interface.
#pragma once
#include <array>
#include <emmintrin.h>

#include "nombres/ConvPas.h"

namespace Nombres::Lecture::Sse2 {

// The text lengths n that each path takes; each is checked where that path
// is chosen, and every load of a path lies inside [d, d + n) for them.
// The point text: 8 bytes after an optional sign are loaded as a word (n >= 9),
// and at most CHIFFRES_M digits and the point leave M below 10^19 (n <= 20).
constexpr size_t LONG_POINTEE_MIN = 9, LONG_POINTEE_MAX = CHIFFRES_M + 1;
// The scientific form: sixteen bytes loaded from the text's fourth need 19;
// the path is tried from LONG_POINTEE_MAX on, and its longest text is 24 (a
// sign, a digit, ".", 16 digits, "E", a sign and 3 digits).
constexpr size_t LONG_SCIENTIFIQUE_MIN = LONG_POINTEE_MAX, LONG_SCIENTIFIQUE_MAX = 24;
static_assert(LONG_SCIENTIFIQUE_MIN >= 19);

// The low 32-bit half of a 64-bit lane.
constexpr uint64_t BAS_32 = 0xFFFFFFFFull;

// Multipliers of _mm_madd_epi16 for adjacent 16-bit lanes (a, b), giving
// a * m + b in a 32-bit lane: two digits, two pairs, two quads. Every partial
// value stays below 2^15 before the last step.
constexpr int32_t MADD_DIX = 10 | 1 << 16, MADD_CENT = 100 | 1 << 16, MADD_DIX_MILLE = 10000 | 1 << 16;

// Sixteen bytes 0, then sixteen 0xFF: the sixteen from FIN_MASQUES + f
// (0 <= f <= 16) have their last f lanes set.
alignas(32) inline constexpr std::array<uint8_t, 32> FIN_MASQUES = [] {
  std::array<uint8_t, 32> t{};
  for (size_t i = 16; i < t.size(); ++i) t[i] = 0xFF;
  return t;
}();

// The digit values of sixteen bytes: '0'..'9' to 0..9, every other byte to
// 10 or more (unsigned).
VEC_EN_LIGNE inline __m128i VALEURS_16(__m128i x) { return _mm_sub_epi8(x, _mm_set1_epi8('0')); }

// Bit i set when lane i of such values is not a digit's.
VEC_EN_LIGNE inline unsigned NON_CHIFFRES_16(__m128i v) {
  const __m128i dix = _mm_set1_epi8(10);
  return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, dix), dix)));
}

// The values of sixteen digit values Q (lane 0 the most significant) and of
// eight more in H's low half: pairs, quads, then eights by multiply-adds of
// adjacent 16-bit lanes, both sets in the same steps from the quads on.
struct TValeurs {
  uint64_t Q, H;
};
VEC_EN_LIGNE inline TValeurs VALEURS_SEIZE_HUIT(__m128i Q, __m128i H) {
  const __m128i nul = _mm_setzero_si128(), dix = _mm_set1_epi32(MADD_DIX), cent = _mm_set1_epi32(MADD_CENT);
  const __m128i paires = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(Q, nul), dix),
                                         _mm_madd_epi16(_mm_unpackhi_epi8(Q, nul), dix));
  const __m128i paires_h = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(H, nul), dix), nul);
  const __m128i quads = _mm_packs_epi32(_mm_madd_epi16(paires, cent), _mm_madd_epi16(paires_h, cent));
  const __m128i huit = _mm_madd_epi16(quads, _mm_set1_epi32(MADD_DIX_MILLE));  // Q's two eights, H's, 0
  const uint64_t q = uint64_t(_mm_cvtsi128_si64(huit));
  return TValeurs{(q & BAS_32) * 100000000u + (q >> 32),
                  uint64_t(uint32_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(huit, huit))))};
}

// The sixteen lanes from FIN_MASQUES + f: the last f set.
VEC_EN_LIGNE inline __m128i MASQUE_FIN(int f) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(FIN_MASQUES.data() + f));
}

// A text with an exponent whose mantissa is one digit, "." and 13 to 16
// digits, as "%.17g" writes most numbers: an optional sign, the mantissa,
// "E" or "e", an optional sign and 1 to 3 digits up to the end. Sixteen bytes
// loaded from the text's fourth find the "E" (the fraction's length f); the fraction
// is then read from the sixteen bytes that end at the "E", masked to its f
// lanes. The same M and T as the scan gives. Any other text goes to the
// scan, CONV_GENERALE.
VEC_HORS_LIGNE inline uint64_t CONV_SCIENTIFIQUE(std::string_view TEXTE) {
  const char* const d = TEXTE.data();
  const size_t n = TEXTE.size();
  const char* const fin = d + n;
  const int signe = LIRE_SIGNE(d[0]).longueur;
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
    return CONV_GENERALE(TEXTE);
  const TSigne s = LIRE_SIGNE(*x);
  const int64_t eneg = s.negatif;
  const int derniers = int(fin - x) - s.longueur;  // the exponent's digits
  if (unsigned(derniers - 1) > 2u) return CONV_GENERALE(TEXTE);
  // The exponent's digit values: the text's last eight bytes, masked to the
  // top `derniers` of them.
  const __m128i exposant =
      _mm_and_si128(VALEURS_16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(fin - 8))),
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(FIN_MASQUES.data() + 8 + derniers)));
  // p[2], before the first load when there is no sign, is checked with the
  // exponent's digits, in the lane that the mask clears.
  const __m128i p2 = _mm_cvtsi32_si128(int(uint8_t(p[2] - '0')));
  if (NON_CHIFFRES_16(_mm_or_si128(exposant, p2)) != 0) return CONV_GENERALE(TEXTE);

  // e - 16 >= d, since f + signe >= 14.
  const __m128i fraction =
      _mm_and_si128(VALEURS_16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(e - 16))), MASQUE_FIN(f));
  const TValeurs v = VALEURS_SEIZE_HUIT(fraction, exposant);
  const int64_t Z = int64_t(v.H);  // at most 999
  const int64_t T = ((Z ^ -eneg) + eneg) - f;
  const uint64_t M = CHIFFRE(p[0]) * P10[f] + v.Q;
  if (M == 0 || T < T_MIN || T > T_MAX) return CONV_GENERALE(TEXTE);
  return VALEUR<true>(LIRE_SIGNE(d[0]).negatif, M, T);  // M < 10^17
}

// Where a text that the path below refuses goes: CONV_SCIENTIFIQUE reads
// sixteen bytes from the text's fourth, so that only texts of
// LONG_SCIENTIFIQUE_MIN bytes or more may go there; the others to the scan.
VEC_HORS_LIGNE inline uint64_t APRES_POINTEE(std::string_view TEXTE) {
  return TEXTE.size() >= LONG_SCIENTIFIQUE_MIN ? CONV_SCIENTIFIQUE(TEXTE) : CONV_GENERALE(TEXTE);
}

// The commonest text, LONG_POINTEE_MIN to LONG_POINTEE_MAX (9 to 20) bytes:
// an optional sign, 1 to 8 integer digits (7 after a sign), ".", and 1 to 15
// digits up to the end: the same M and T as the steps give. Its last sixteen
// bytes (or, when it is shorter, the text right-aligned after zeros) hold the
// point and the fraction: the last lane that is not a digit's is the point,
// so that every byte after it is a digit. The integer digits are checked and
// valued in the word after the sign, moved to the top; the fraction is valued
// in the sixteen masked to its lanes, in the same steps. A text with an
// exponent goes to CONV_SCIENTIFIQUE (through APRES_POINTEE), any other text
// to the scan.
VEC_EN_LIGNE inline uint64_t CONV_POINTEE(std::string_view TEXTE) {
  const char* const d = TEXTE.data();
  const size_t n = TEXTE.size();
  const char* const fin = d + n;
  __m128i queue;
  if (n >= 16) {
    queue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fin - 16));
  } else {
    const uint64_t tete = CHARGER_64(d), dernier = CHARGER_64(fin - 8);
    // Bytes d .. fin - 9 right-aligned below the last eight: a shift of 8 to 56.
    queue = _mm_set_epi64x(int64_t(dernier), int64_t(tete << (8 * (16 - n))));
  }
  queue = VALEURS_16(queue);
  // The last lane that is not a digit's: 15 - f. With none, the test of the
  // point below fails.
  const int64_t f = std::countl_zero(NON_CHIFFRES_16(queue) | 1u) - 16;
  const int q = int(int64_t(n) - 1 - f);  // the point's place
  const int signe = LIRE_SIGNE(d[0]).longueur;
  const char* const p = d + signe;
  const int k = q - signe;  // integer digits; k + f <= 19
  // k in 1..8 and f in 1..15 (f is at most 15 here), before the point is read.
  if ((unsigned(k - 1) | (unsigned(f - 1) >> 1)) > 7u || p[k] != '.') return APRES_POINTEE(TEXTE);

  const uint64_t w = CHARGER_64(p);  // n - signe >= 8: inside the text
  // The k integer digits' values at the top, zeros below: no byte before
  // them can borrow, so the first that is not a digit shows as 10 or more.
  const __m128i entiers = _mm_cvtsi64_si128(int64_t((w - ZEROS) << (64 - 8 * k)));
  if (NON_CHIFFRES_16(entiers) != 0) return APRES_POINTEE(TEXTE);
  const TValeurs v = VALEURS_SEIZE_HUIT(_mm_and_si128(queue, MASQUE_FIN(f)), entiers);
  const uint64_t M = v.H * P10[f] + v.Q;  // < 10^19
  if (M == 0) return CONV_GENERALE(TEXTE);  // a zero: the scan gives its sign
  // T = -f in [-15, -1]: M * 10^-f lies between 10^-15 and 10^18, a normal
  // double. G(T) = 0, so that the factor is the power for T alone.
  return NORMAL(LIRE_SIGNE(d[0]).negatif, ARRONDI<true>(M, PUISSANCES_NEGATIVES[f]));
}

// The whole conversion: the point text by its length, then the scientific
// form, then the scan.
VEC_EN_LIGNE inline uint64_t CONV(std::string_view TEXTE) {
  const size_t n = TEXTE.size();
  if (n - LONG_POINTEE_MIN <= LONG_POINTEE_MAX - LONG_POINTEE_MIN) return CONV_POINTEE(TEXTE);
  if (n - (LONG_POINTEE_MAX + 1) <= LONG_SCIENTIFIQUE_MAX - (LONG_POINTEE_MAX + 1)) return CONV_SCIENTIFIQUE(TEXTE);
  return CONV_GENERALE(TEXTE);
}

}  // namespace Nombres::Lecture::Sse2
