// Fixed-width decimal writing for the number forms: two digits per table
// look-up, divisions by constants only (the compiler turns them into
// multiplications), no loop over single bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "nombres/Cible.h"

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

// haut, bas < 10^8 as 16 ASCII digits in a register, haut's eight first,
// leading zeros kept, the first digit in the lowest byte. The two halves go
// through the same steps side by side: each split into 4+4 digits in 32-bit
// lanes, then 2+2 in 16-bit lanes, then single digits in bytes. Each division
// is a multiplication by a constant:
//   q / 10^4 = (q * 0xD1B71759) >> 45, exact for q < 2^32;
//   z / 100  = ((z * 5243) >> 16) >> 3, exact for z < 43699;
//   w / 10   = (w * 6554) >> 16, exact for w < 16389.
// A lane is put together without a mask or an OR of two shifted parts:
// (z - 100c) * 2^16 + c in a 32-bit lane, and 256w - 2559d = 256(w - 10d) + d
// in a 16-bit one.
inline __m128i SEIZE_ASCII(uint32_t haut, uint32_t bas) {
  // The multipliers are hidden from the optimizer, which would otherwise
  // spell each 16-bit multiplication out as shifts and adds.
  __m128i cent = _mm_set1_epi16(100), fois = _mm_set1_epi16(2559);
  asm("" : "+x"(cent), "+x"(fois));
  const __m128i x = _mm_unpacklo_epi64(_mm_cvtsi32_si128(int(haut)), _mm_cvtsi32_si128(int(bas)));  // 64-bit lanes < 10^8
  const __m128i q = _mm_srli_epi64(_mm_mul_epu32(x, _mm_set1_epi32(int(0xD1B71759u))), 45);
  const __m128i r = _mm_sub_epi32(x, _mm_mul_epu32(q, _mm_set1_epi32(10000)));
  const __m128i z = _mm_or_si128(q, _mm_slli_epi64(r, 32));  // 4 lanes < 10^4, their top halves 0
  const __m128i c = _mm_srli_epi16(_mm_mulhi_epu16(z, _mm_set1_epi16(5243)), 3);
  const __m128i w = _mm_or_si128(c, _mm_slli_epi32(_mm_sub_epi16(z, _mm_mullo_epi16(c, cent)), 16));  // 8 lanes < 100
  const __m128i d = _mm_mulhi_epu16(w, _mm_set1_epi16(6554));
  return _mm_add_epi8(_mm_sub_epi16(_mm_slli_epi16(w, 8), _mm_mullo_epi16(d, fois)), _mm_set1_epi8('0'));
}

// Count of decimal digits of v, v >= 1 (1..20).
inline int NB_CHIFFRES(uint64_t v) {
  int t = ((64 - std::countl_zero(v)) * 1233) >> 12;  // floor(log10(2^bits)), 0..19
  return t + 1 - (v < P10[t]);
}

}  // namespace Nombres
