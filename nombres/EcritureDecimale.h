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

// Count of decimal digits of v, v >= 1 (1..20).
inline int NB_CHIFFRES(uint64_t v) {
  int t = ((64 - std::countl_zero(v)) * 1233) >> 12;  // floor(log10(2^bits)), 0..19
  return t + 1 - (v < P10[t]);
}

}  // namespace Nombres
