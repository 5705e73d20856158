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

// Step 11 outside the normal range (ConvEtapes.cpp).
[[gnu::noinline]] uint64_t HORS_NORMAUX(bool negatif, uint64_t f, int B);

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

// The paths, each in its own file, from the most general:
// every text, the steps in their order (ConvEtapes.cpp);
[[gnu::noinline]] uint64_t CONV_GENERALE(std::string_view TEXTE);
// every text that the window paths leave (ConvRapide.cpp);
[[gnu::noinline]] uint64_t CONV_AUTRE(std::string_view TEXTE);
// the texts with an exponent in the 24-byte window (ConvFenetre.cpp);
[[gnu::noinline]] uint64_t CONV_EXPOSANT(std::string_view TEXTE);

}  // namespace Nombres::Lecture
