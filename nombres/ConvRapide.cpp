// Real text conversion, the usual text of 8 to 32 bytes with at most 19
// digits, classified in two 16-byte loads; and the dispatch of every text that
// the window paths leave.
#include "nombres/ConvPas.h"

namespace Nombres::Lecture {

namespace {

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
  const auto masque = [](__m128i x) { return unsigned(_mm_movemask_epi8(NON_CHIFFRES_OCTETS(x))); };
  uint64_t bas, haut;
  if (n >= 16) {
    bas = masque(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d)));
    haut = uint64_t(masque(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + n - 16)))) << (n - 16);
  } else {
    // Eight bytes in the low lanes; the zero lanes above them are marked and
    // are masked off, or land from bit n up.
    constexpr unsigned HUIT_LANES = 0xFFu;
    bas = masque(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d))) & HUIT_LANES;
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
  if (n < LONG_RAPIDE_MIN || n > LONG_RAPIDE_MAX) return AUTRE_VOIE;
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
  if (entiers + fraction > CHIFFRES_M || entiers + fraction == 0) return AUTRE_VOIE;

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

}  // namespace

// Every text that the window path below leaves: its own function, so that
// the window path saves few registers and calls it last.
uint64_t CONV_AUTRE(std::string_view TEXTE) {
  // One integer digit and a point, as in the scientific form: the steps in
  // their order are quicker there, their loads at offsets known in advance.
  const size_t a = TEXTE.size() > 0 && (TEXTE[0] == '-' || TEXTE[0] == '+');
  if (TEXTE.size() > a + 1 && TEXTE[a + 1] == '.') return CONV_GENERALE(TEXTE);
  const uint64_t r = CONV_RAPIDE(TEXTE);
  return r != AUTRE_VOIE ? r : CONV_GENERALE(TEXTE);
}

}  // namespace Nombres::Lecture
