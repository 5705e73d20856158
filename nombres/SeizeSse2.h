// Sixteen ASCII digits in one SSE2 register, the twin of SEIZE_ASCII_PORTABLE
// (SeizePortable.h) with the same result. Included by SeizeAscii.h alone, where
// the target has SSE2 (nombres/Cible.h).
#pragma once
#include <bit>
#include <cstdint>
#include <emmintrin.h>

#include "nombres/Cible.h"
#include "nombres/SeizePortable.h"

namespace Nombres {

// haut, bas < 10^8 as 16 ASCII digits, haut's eight first, leading zeros
// kept, the first digit in the lowest byte. The two halves go through the
// same steps side by side: each split into 4+4 digits in 32-bit lanes, then
// 2+2 in 16-bit lanes, then single digits in bytes. Each division is a
// multiplication by a constant:
//   q / 10^4 = (q * 0xD1B71759) >> 45, exact for q < 2^32;
//   z / 100  = ((z * 5243) >> 16) >> 3, exact for z < 43699;
//   w / 10   = (w * 6554) >> 16, exact for w < 16389.
// A lane is put together without a mask or an OR of two shifted parts:
// (z - 100c) * 2^16 + c in a 32-bit lane, and 256w - 2559d = 256(w - 10d) + d
// in a 16-bit one.
inline __m128i SEIZE_REGISTRE_SSE2(uint32_t haut, uint32_t bas) {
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

// The register's two words, its low half first.
inline TSeize MOTS_SSE2(__m128i t) {
  return TSeize{uint64_t(_mm_cvtsi128_si64(t)), uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(t, t)))};
}

// The count of bytes up to the last that is not '0', the first byte not
// '0': one compare of the sixteen bytes and one bit scan, no branch.
inline unsigned SIGNIFICATIFS_SSE2(__m128i t) {
  const unsigned zeros = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(t, _mm_set1_epi8('0'))));
  // Bit 0 of the complement is set: never 0, so the scan needs no test.
  return unsigned(std::bit_width((~zeros & 0xFFFFu) | 1u));
}

}  // namespace Nombres
