// The stop bytes of sixteen bytes in one SSE2 register, the twin of
// ARRETS_16_PORTABLE (ArretsPortable.h) with the same masks. Included by
// Arrets.h alone, where the target has SSE2 (nombres/Cible.h).
#pragma once
#include <cstdint>
#include <emmintrin.h>

#include "nombres/ArretsPortable.h"

namespace Nombres {

// A byte is below SEUIL when its unsigned minimum with SEUIL - 1 is itself.
template <unsigned SEUIL>
inline TArrets ARRETS_16_SSE2(const uint8_t* P, uint8_t C) {
  static_assert(SEUIL >= 1 && SEUIL <= 128);
  const __m128i X = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
  const __m128i BAS = _mm_cmpeq_epi8(_mm_min_epu8(X, _mm_set1_epi8(static_cast<char>(SEUIL - 1))), X);
  const __m128i EGAUX = _mm_cmpeq_epi8(X, _mm_set1_epi8(static_cast<char>(C)));
  return TArrets{static_cast<uint32_t>(_mm_movemask_epi8(BAS)), static_cast<uint32_t>(_mm_movemask_epi8(EGAUX))};
}

}  // namespace Nombres
