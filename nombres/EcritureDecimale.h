// Fixed-width decimal writing for the number forms: two digits per table
// look-up, divisions by constants only (the compiler turns them into
// multiplications), no loop over single bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>


namespace Nombres {

struct TPaires {
  char C[200];  // "00" "01" ... "99"
};

constexpr TPaires FAIRE_PAIRES() {
  TPaires t{};
  for (int i = 0; i < 100; ++i) {
    t.C[2 * i] = char('0' + i / 10);
    t.C[2 * i + 1] = char('0' + i % 10);
  }
  return t;
}

inline constexpr TPaires PAIRES = FAIRE_PAIRES();

// Powers of ten that fit in 64 bits: 10^0 .. 10^19.
inline constexpr uint64_t P10[20] = {
    1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
    100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
    1000000000000ull, 10000000000000ull, 100000000000000ull,
    1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
    1000000000000000000ull, 10000000000000000000ull};

// v < 100: 2 digits.
inline void ECRIRE_2(uint32_t v, char* s) { std::memcpy(s, PAIRES.C + 2 * v, 2); }
// v < 10^4: 4 digits, leading zeros kept.
inline void ECRIRE_4(uint32_t v, char* s) {
  ECRIRE_2(v / 100, s);
  ECRIRE_2(v % 100, s + 2);
}
// v < 10^8: 8 digits, leading zeros kept.
inline void ECRIRE_8(uint32_t v, char* s) {
  ECRIRE_4(v / 10000, s);
  ECRIRE_4(v % 10000, s + 4);
}
// v < 10^16: 16 digits, leading zeros kept.
inline void ECRIRE_16(uint64_t v, char* s) {
  ECRIRE_8(uint32_t(v / 100000000u), s);
  ECRIRE_8(uint32_t(v % 100000000u), s + 8);
}

// v < 10^8 as 8 ASCII digits in a word, leading zeros kept, the first digit
// in the lowest byte (Mots.h stores it so on every target). The digits are
// split side by side in the lanes of the word: 4 + 4 in 32-bit lanes, then
// 2 + 2 in 16-bit lanes, then single digits in bytes. Each division is a
// multiplication by a constant, exact over its lane's range (the tests check
// every v):
//   z / 100 = (z * 10486) >> 20 for z < 10^4 (error below 0.0023);
//   y / 10  = (y * 103) >> 10 for y < 100 (error below 0.06).
// No lane's product reaches the next lane: below 2^27 in 32 bits, below
// 2^14 in 16 bits.
constexpr uint64_t HUIT_ASCII(uint32_t v) {
  const uint64_t q = v / 10000u;
  const uint64_t z = q | (uint64_t(v - uint32_t(q) * 10000u) << 32);  // lanes < 10^4
  const uint64_t c = ((z * 10486u) >> 20) & 0x0000007F0000007Full;
  const uint64_t y = c | ((z - 100u * c) << 16);  // 16-bit lanes < 100
  const uint64_t d = ((y * 103u) >> 10) & 0x000F000F000F000Full;
  return (d | ((y - 10u * d) << 8)) + 0x3030303030303030ull;
}

// haut, bas < 10^8 as 16 ASCII digits in two words, haut's eight first: the
// plain C++ path of SEIZE_ASCII (Seize.h).
struct TSeize {
  uint64_t A, B;
};
constexpr TSeize SEIZE_ASCII_PORTABLE(uint32_t haut, uint32_t bas) { return TSeize{HUIT_ASCII(haut), HUIT_ASCII(bas)}; }

// Count of decimal digits of v, v >= 1 (1..20).
inline int NB_CHIFFRES(uint64_t v) {
  int t = ((64 - std::countl_zero(v)) * 1233) >> 12;  // floor(log10(2^bits)), 0..19
  return t + 1 - (v < P10[t]);
}

}  // namespace Nombres
