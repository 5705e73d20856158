// The real text conversion's shared steps, for its own files only (ConvEtapes,
// ConvRapide, ConvFenetre, ConvReel): the digit words, the rounding to 53
// bits, and the paths that call one another. Not an interface.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "nombres/Cible.h"
#include "nombres/ConvReel.h"
#include "nombres/EcritureDecimale.h"
#include "nombres/Echelle.h"
#include "nombres/Puissances10.h"

namespace Nombres::Lecture {

constexpr uint64_t BITS_INF = 0x7FF0000000000000ull;
constexpr uint64_t BITS_NAN = 0xFFF8000000000000ull;  // sign bit set, whatever was typed

constexpr uint64_t REJET = BITS_REJET;  // no text converts to this NaN

// M holds at most 19 digits: M < 10^19 < 2^64, and with the digit after them
// rounded in, M <= 10^19 still fits.
constexpr int CHIFFRES_M = 19;

// The exponent's value saturates: a value of Z_SATURE or more (or at most
// -Z_SATURE) gives T = T_SATURE (or -T_SATURE), as does |T| >= T_SATURE; both
// lie far outside [T_MIN, T_MAX], where the result is a zero or an infinity.
constexpr int64_t Z_SATURE = 100000;
constexpr int64_t T_SATURE = 1000;

// The text lengths n that each window path takes; each is checked where that
// path is chosen, and every load of a path lies inside [d, d + n) for them.
// The point text: 8 bytes after an optional sign are loaded as a word (n >= 9),
// and at most CHIFFRES_M digits and the point leave M below 10^19 (n <= 20).
constexpr size_t LONG_POINTEE_MIN = 9, LONG_POINTEE_MAX = CHIFFRES_M + 1;
// The scientific form: sixteen bytes loaded from the text's fourth need 19;
// the path is tried from LONG_POINTEE_MAX on, and its longest text is 24 (a
// sign, a digit, ".", 16 digits, "E", a sign and 3 digits).
constexpr size_t LONG_SCIENTIFIQUE_MIN = LONG_POINTEE_MAX, LONG_SCIENTIFIQUE_MAX = 24;
// The exponent window: two registers, 8 + 16 bytes; the text's first eight
// bytes and the eight after a sign are loaded as words.
constexpr size_t LONG_FENETRE_MIN = 9, LONG_FENETRE_MAX = 24;
// The usual text: words of eight bytes, and a mask from two sixteen-byte
// loads from both ends.
constexpr size_t LONG_RAPIDE_MIN = 8, LONG_RAPIDE_MAX = 32;
// Every text that the point and scientific paths refuse goes on to the window.
static_assert(LONG_FENETRE_MIN <= LONG_POINTEE_MIN && LONG_SCIENTIFIQUE_MAX <= LONG_FENETRE_MAX);
static_assert(LONG_SCIENTIFIQUE_MIN >= 19);

// The low 32-bit half of a 64-bit lane.
constexpr uint64_t BAS_32 = 0xFFFFFFFFull;

// Multipliers of _mm_madd_epi16 for adjacent 16-bit lanes (a, b), giving
// a * m + b in a 32-bit lane: two digits, two pairs, two quads. Every partial
// value stays below 2^15 before the last step.
constexpr int32_t MADD_DIX = 10 | 1 << 16, MADD_CENT = 100 | 1 << 16, MADD_DIX_MILLE = 10000 | 1 << 16;

// A set lane for each byte that is not a digit: x + 0x50 takes '0'..'9' to
// -128..-119 as signed bytes, and every other byte above -119.
[[gnu::always_inline]] inline __m128i NON_CHIFFRES_OCTETS(__m128i x) {
  constexpr char DECALAGE = 0x50, DERNIER = -119;  // '9' + 0x50 as a signed byte
  return _mm_cmpgt_epi8(_mm_add_epi8(x, _mm_set1_epi8(DECALAGE)), _mm_set1_epi8(DERNIER));
}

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
  constexpr uint64_t HAUT = 0xF0F0F0F0F0F0F0F0ull, TROIS = 0x3030303030303030ull, SIX = 0x0606060606060606ull;
  return ((w & HAUT) ^ TROIS) | (((w + SIX) & HAUT) ^ TROIS);
}

// The eight-digit number whose digits (0..9, most significant first) are the
// bytes of v from the lowest up: pairs, then quads, then the whole.
inline uint64_t VALEUR_HUIT(uint64_t v) {
  constexpr uint64_t OCTETS_0_ET_4 = 0x000000FF000000FFull;  // one pair's value in each 32-bit half
  v = v * 10 + (v >> 8);
  return (((v & OCTETS_0_ET_4) * (100 + (1000000ull << 32))) + (((v >> 16) & OCTETS_0_ET_4) * (1 + (10000ull << 32)))) >>
         32;
}

constexpr uint64_t ZEROS = 0x3030303030303030ull;  // eight '0'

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

// A result whose biased exponent B is not that of a normal double, 2047 or
// more, or at most 0 (ConvEtapes.cpp): an infinity, a zero or a subnormal.
[[gnu::noinline]] uint64_t HORS_NORMAUX(bool negatif, uint64_t f, int B);

// For M != 0: M normalized (bit 63 set), times the factor C for T when
// T != 0 (PRODUIT) or alone for T = 0, then rounded to 53 bits: f, which is
// 2^53 after a carry out of 53 bits (worth 2^52 and one more in the
// exponent), and the biased exponent B0 before that carry.
struct TArrondi {
  uint64_t f;
  int B0;
};
template <bool PRODUIT>
[[gnu::always_inline]] inline TArrondi ARRONDI(uint64_t M, const TEchelle& C) {
  // (f, e) = M with its bit 63 set.
  const int z = std::countl_zero(M);
  TEchelle x{M << z, -z};

  // Scaled by 10^T.
  if (PRODUIT) x = PRODUIT_NORMALISE(x, C);

  // To 53 bits, half to even on the 11 bits dropped: up when the round bit
  // (bit 10) is set and so is a bit below it or the last bit kept (bit 11).
  constexpr uint64_t COLLANTS_ET_PARITE = 0xBFF;  // bits 0..9 and 11
  const uint64_t f = (x.F >> 11) + ((x.F >> 10) & uint64_t((x.F & COLLANTS_ET_PARITE) != 0));
  return TArrondi{f, x.E + 1086};
}

// A normal result: f's bit 52 (or, after a carry, its bit
// 53) is added into the exponent field, which is B0 - 1 below it: the field
// becomes B0, or B0 + 1 with a zero fraction after a carry, as halving f and
// raising B would give. The sign goes in above the field, which stays below
// 2047 after the carry.
inline uint64_t NORMAL(bool negatif, TArrondi a) {
  return (uint64_t(a.B0 - 1 + (int(negatif) << 11)) << 52) + a.f;
}

// The double for M != 0 and T in [T_MIN, T_MAX]: M times 10^T, rounded.
[[gnu::always_inline]] inline uint64_t VALEUR(bool negatif, uint64_t M, int64_t T) {
  const TEchelle& C = PUISSANCES_T[T - T_MIN];
  const TArrondi a = T != 0 ? ARRONDI<true>(M, C) : ARRONDI<false>(M, C);
  const int retenue = int(a.f >> 53);  // f reached 2^53
  const int B = a.B0 + retenue;
  if (unsigned(B - 1) < 2046u) return NORMAL(negatif, a);
  return HORS_NORMAUX(negatif, a.f >> retenue, B);
}

// The paths, each in its own file, from the most general:
// every text, the steps in their order (ConvEtapes.cpp);
[[gnu::noinline]] uint64_t CONV_GENERALE(std::string_view TEXTE);
// every text that the window paths leave (ConvRapide.cpp);
[[gnu::noinline]] uint64_t CONV_AUTRE(std::string_view TEXTE);
// the texts with an exponent in the 24-byte window (ConvFenetre.cpp), of
// LONG_FENETRE_MIN to LONG_FENETRE_MAX bytes only: 9 <= n <= 24, or its loads
// leave the text.
[[gnu::noinline]] uint64_t CONV_EXPOSANT(std::string_view TEXTE);

}  // namespace Nombres::Lecture
