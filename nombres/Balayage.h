// The search of a text of its own (a field of the twin-vector file) for its
// first stop byte, sixteen bytes at a time, reading nothing outside the text
// (the target is x86-64, which always has SSE2: nombres/Cible.h refuses any
// other).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "nombres/Cible.h"

namespace Nombres {

// The first byte of [P, FINP) that stops the search, else FINP. MASQUE marks
// the stopping lanes of sixteen bytes; ARRET is the same test on one byte.
// The text has no array around it: nothing outside it is read. From sixteen
// bytes up, sixteen at a time, the last load ending at FINP and overlapping
// bytes already passed (masked off). Shorter texts in one test too: two loads
// of eight bytes (or of four) from both ends, overlapping, into the low lanes;
// only texts under four bytes are taken byte by byte. Lanes past the loaded
// bytes are masked off.
template <class MASQUE_16, class ARRET_1>
inline const uint8_t* CHERCHER_DANS(const uint8_t* P, const uint8_t* const FINP, MASQUE_16 MASQUE, ARRET_1 ARRET) {
  const ptrdiff_t N = FINP - P;
  if (N < 16) {
    if (N < 4) {
      while (P < FINP && !ARRET(*P)) ++P;
      return P;
    }
    // W: the half-width of the two loads, 8 or 4; N in [W, 2W).
    const int W = N >= 8 ? 8 : 4;
    __m128i X;
    if (W == 8) {
      uint64_t A, B;
      std::memcpy(&A, P, 8);
      std::memcpy(&B, FINP - 8, 8);
      X = _mm_set_epi64x(static_cast<long long>(B), static_cast<long long>(A));
    } else {
      uint32_t A, B;
      std::memcpy(&A, P, 4);
      std::memcpy(&B, FINP - 4, 4);
      X = _mm_set_epi32(0, 0, static_cast<int>(B), static_cast<int>(A));
    }
    // Lanes [0, W): P[0..W); lanes [W, 2W): FINP[-W..0), whose first bytes
    // repeat bytes of the first half, already without a match when read there.
    const unsigned M = static_cast<unsigned>(_mm_movemask_epi8(MASQUE(X)));
    const unsigned BAS = M & ((1u << W) - 1), HAUT = (M >> W) & ((1u << W) - 1);
    if (BAS != 0) return P + __builtin_ctz(BAS);
    return HAUT != 0 ? FINP - W + __builtin_ctz(HAUT) : FINP;
  }
  for (; FINP - P > 16; P += 16) {
    const unsigned M = static_cast<unsigned>(_mm_movemask_epi8(MASQUE(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P)))));
    if (M != 0) return P + __builtin_ctz(M);
  }
  // 0 < FINP - P <= 16; Q = FINP - 16 lies at or after the text's start.
  const uint8_t* const Q = FINP - 16;
  unsigned M = static_cast<unsigned>(_mm_movemask_epi8(MASQUE(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Q)))));
  M &= ~0u << (P - Q);  // P - Q in [0, 15]
  return M != 0 ? Q + __builtin_ctz(M) : FINP;
}

}  // namespace Nombres
