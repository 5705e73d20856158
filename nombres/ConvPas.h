// The real text conversion's shared steps, for its own files only (ConvGenerale,
// ConvReel and the sixteen-byte paths of ConvSse2.h): the sign, the digit
// words, the rounding to 53 bits, and the one scan that every path falls back
// on. Not an interface.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "nombres/Binaire64.h"
#include "nombres/ConvReel.h"
#include "nombres/EcritureDecimale.h"
#include "nombres/Echelle.h"
#include "nombres/Mots.h"
#include "nombres/Puissances10.h"

namespace Nombres::Lecture {

using Nombres::BITS_INF;
using Nombres::BITS_NAN;  // sign bit set, whatever was typed

constexpr uint64_t REJET = BITS_REJET;  // no text converts to this NaN

// M holds at most 19 digits: M < 10^19 < 2^64, and with the digit after them
// rounded in, M <= 10^19 still fits.
constexpr int CHIFFRES_M = 19;

// The exponent's value saturates: a value of Z_SATURE or more (or at most
// -Z_SATURE) gives T = T_SATURE (or -T_SATURE), as does |T| >= T_SATURE; both
// lie far outside [T_MIN, T_MAX], where the result is a zero or an infinity.
constexpr int64_t Z_SATURE = 100000;
constexpr int64_t T_SATURE = 1000;

inline uint64_t SIGNE(bool negatif, uint64_t magnitude) { return magnitude | (uint64_t(negatif) << 63); }

// 0..9 for a digit, above 9 for anything else.
inline unsigned CHIFFRE(char c) { return unsigned((unsigned char)c) - unsigned('0'); }

// c | 0x20 folds exactly the ASCII capitals onto their small letters; no other
// byte folds onto a letter used here.
inline bool LETTRE(char c, char minuscule) { return (c | 0x20) == minuscule; }

// An optional sign, the number's and the exponent's alike: "-" or "+" takes
// one byte, any other byte none. Both facts come from the one byte with no
// branch, since either sign is as likely as none.
struct TSigne {
  bool negatif;
  int longueur;  // 0 or 1
};
VEC_EN_LIGNE inline TSigne LIRE_SIGNE(char c) {
  const bool negatif = c == '-';
  return TSigne{negatif, int(negatif | (c == '+'))};
}

// Digit runs are read eight bytes at a time, the text's first byte the word's
// lowest (Mots.h). The two helpers below work on such a word.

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

// A result whose biased exponent B is not that of a normal double, 2047 or
// more, or at most 0 (ConvGenerale.cpp): an infinity, a zero or a subnormal.
VEC_HORS_LIGNE uint64_t HORS_NORMAUX(bool negatif, uint64_t f, int B);

// For M != 0: M normalized (bit 63 set), times the factor C for T when
// T != 0 (PRODUIT) or alone for T = 0, then rounded to 53 bits: f, which is
// 2^53 after a carry out of 53 bits (worth 2^52 and one more in the
// exponent), and the biased exponent B0 before that carry.
struct TArrondi {
  uint64_t f;
  int B0;
};
template <bool PRODUIT>
VEC_EN_LIGNE inline TArrondi ARRONDI(uint64_t M, const TEchelle& C) {
  // (f, e) = M with its bit 63 set.
  const int z = std::countl_zero(M);
  TEchelle x{M << z, -z};

  // Scaled by 10^T.
  if (PRODUIT) x = PRODUIT_NORMALISE(x, C);

  // To 53 bits, half to even on the 11 bits dropped: up when the round bit
  // (bit 10) is set and so is a bit below it or the last bit kept (bit 11).
  constexpr uint64_t COLLANTS_ET_PARITE = 0xBFF;  // bits 0..9 and 11
  const uint64_t f = (x.F >> 11) + ((x.F >> 10) & uint64_t((x.F & COLLANTS_ET_PARITE) != 0));
  return TArrondi{f, x.E + BIAIS_63};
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
// With M below 2^63 the product by the factor for T = 0, 2^63 * 2^-63,
// changes nothing: M normalized is even, so the product's high half is it
// halved, exactly, and the normalization doubles it back. Such a caller
// (SOUS_2_63) has no test of T.
template <bool SOUS_2_63 = false>
VEC_EN_LIGNE inline uint64_t VALEUR(bool negatif, uint64_t M, int64_t T) {
  const TEchelle& C = PUISSANCES_T[T - T_MIN];
  const TArrondi a = SOUS_2_63 || T != 0 ? ARRONDI<true>(M, C) : ARRONDI<false>(M, C);
  const int retenue = int(a.f >> 53);  // f reached 2^53
  const int B = a.B0 + retenue;
  if (unsigned(B - 1) < unsigned(Q_MAX_FINI)) return NORMAL(negatif, a);
  return HORS_NORMAUX(negatif, a.f >> retenue, B);
}

// Every text: one scan for the sign, the digits, the point and the exponent,
// then the value (ConvGenerale.cpp). The plain C++ path of every target, and
// where the sixteen-byte paths send any text that they do not take.
VEC_HORS_LIGNE uint64_t CONV_GENERALE(std::string_view TEXTE);

}  // namespace Nombres::Lecture
