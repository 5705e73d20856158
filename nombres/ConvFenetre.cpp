// Real text conversion, texts with an exponent after a point text: the text
// right-aligned into a 24-byte window of two SSE2 registers.
#include "nombres/ConvPas.h"

namespace Nombres::Lecture {

namespace {

// The text of LONG_FENETRE_MIN to LONG_FENETRE_MAX (9 to 24) bytes at d,
// right-aligned into the window: bytes 0..7 in A's low half (its high half
// 0), 8..23 in B; the bytes before the text read as 0. Two load patterns,
// nothing read outside the text.
[[gnu::always_inline]] inline void FENETRE(const char* d, size_t n, __m128i& A, __m128i& B) {
  const char* const fin = d + n;
  uint64_t premier;  // the text's first eight bytes
  std::memcpy(&premier, d, 8);
  if (n >= 16) {
    B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fin - 16));
    // Bytes d .. fin - 17, right-aligned: a shift of 0 to 56 bits; none left for n = 16.
    A = _mm_cvtsi64_si128(n > 16 ? int64_t(premier << (8 * (LONG_FENETRE_MAX - n))) : 0);
  } else {
    uint64_t dernier;
    std::memcpy(&dernier, fin - 8, 8);
    // Bytes d .. fin - 9 right-aligned below the last eight: a shift of 8 to 56.
    B = _mm_set_epi64x(int64_t(dernier), int64_t(premier << (8 * (16 - n))));
    A = _mm_setzero_si128();
  }
}

// Bit i: window byte i is not a digit; then bit j: text byte j is not one,
// and every bit from n up set, as NON_CHIFFRES_TEXTE gives.
[[gnu::always_inline]] inline uint64_t NC_TEXTE(__m128i nonA, __m128i nonB, size_t n) {
  constexpr unsigned BAS_A = 0xFFu;  // A's eight low lanes: its high half, 0, is not a digit's
  const uint64_t fenetre =
      (unsigned(_mm_movemask_epi8(nonA)) & BAS_A) | (uint64_t(unsigned(_mm_movemask_epi8(nonB))) << 8);
  return (fenetre >> (LONG_FENETRE_MAX - n)) | (~0ull << n);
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
  const __m128i nul = _mm_setzero_si128(), dix = _mm_set1_epi32(MADD_DIX), cent = _mm_set1_epi32(MADD_CENT);
  const __m128i pA = _mm_madd_epi16(_mm_unpacklo_epi8(chA, nul), dix);  // chA's high half is 0
  const __m128i pB = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(chB, nul), dix),
                                     _mm_madd_epi16(_mm_unpackhi_epi8(chB, nul), dix));
  const __m128i q = _mm_packs_epi32(_mm_madd_epi16(_mm_packs_epi32(pA, nul), cent), _mm_madd_epi16(pB, cent));
  const __m128i h = _mm_madd_epi16(q, _mm_set1_epi32(MADD_DIX_MILLE));  // lanes: window bytes 0..7, 0, 8..15, 16..23
  const uint64_t basH = uint64_t(_mm_cvtsi128_si64(h)), hautH = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(h, h)));
  return (basH & BAS_32) * P10[16] + (hautH & BAS_32) * 100000000u + (hautH >> 32);
}

}  // namespace

// The scientific form in the same window: the text with a point as below,
// then "E" or "e", an optional sign and 1 to 3 digits up to the end. The
// exponent is valued from the text's last word, its sign read just before
// its digits; the window's digit values are moved up by the suffix's length
// (shifts of 64-bit lanes, by a count in a register), so that the mantissa
// is right-aligned in it and is valued as a text with a point alone. Kept
// out of line behind the point text's test, so that the programs' texts pay
// nothing for it. Any other text goes to CONV_AUTRE.
uint64_t CONV_EXPOSANT(std::string_view TEXTE) {
  const char* const d = TEXTE.data();
  const int n = int(TEXTE.size());
  const char* const fin = d + n;
  __m128i A, B;  // loaded again: handing them over would cost the caller a frame
  FENETRE(d, size_t(n), A, B);
  const __m128i nonA = NON_CHIFFRES_OCTETS(A), nonB = NON_CHIFFRES_OCTETS(B);
  const uint64_t nc = NC_TEXTE(nonA, nonB, size_t(n));
  const int derniers = std::countl_zero(nc << (64 - n));  // trailing digits; n >= 9
  if (unsigned(derniers - 1) > 2u) return CONV_AUTRE(TEXTE);
  const bool eneg = fin[-derniers - 1] == '-';
  const int esigne = eneg | (fin[-derniers - 1] == '+');
  const int E = n - 1 - derniers - esigne;  // the "E", if there is one; >= 4 (n >= 9, after it at most 4 bytes)
  const bool negatif = d[0] == '-';
  const int signe = negatif | (d[0] == '+');
  const int L = E - signe;  // the mantissa's length
  const int k = std::countr_zero(nc >> signe);  // integer digits
  if (!LETTRE(d[E], 'e') || unsigned(k - 1) > 6u || d[signe + k] != '.' || L > CHIFFRES_M + 1 || L - k < 2 ||
      nc != (uint64_t(signe) | (1ull << (k + signe)) | (1ull << E) | (uint64_t(esigne) << (E + 1)) | (~0ull << n)))
    return CONV_AUTRE(TEXTE);
  const int f = L - k - 1;  // 1..18

  uint64_t w;
  std::memcpy(&w, fin - 8, 8);
  const uint64_t garde = ~0ull << (8 * (8 - derniers));
  const int64_t v = int64_t(VALEUR_HUIT((w & garde) - (ZEROS & garde)));
  const int64_t T = ((v ^ -int64_t(eneg)) + int64_t(eneg)) - f;  // |Z| <= 999

  // The 192-bit window moved up by s = n - E bytes (2 to 5: the "E", a sign
  // or none, 1 to 3 digits): the suffix goes out at the top, zeros come in at
  // the bottom.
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

}  // namespace Nombres::Lecture
