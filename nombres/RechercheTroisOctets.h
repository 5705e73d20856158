// The search of a text of its own (a field of the twin-vector file) for its
// first byte among three stop bytes, eight bytes at a time in a word,
// reading nothing outside the text.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "nombres/Mots.h"

namespace Nombres {

// Bit 7 set in each byte of W that is 0: exact for the lowest such byte;
// above it, the borrow may mark bytes that are not 0. Only the lowest mark
// is ever used.
constexpr uint64_t OCTETS_NULS(uint64_t W) {
  constexpr uint64_t UNS = 0x0101010101010101ull, HAUTS = 0x8080808080808080ull;
  return (W - UNS) & ~W & HAUTS;
}

// The bytes of W equal to one of the three, marked as above: the lowest mark
// of the union is the lowest of the three lowest marks, each exact.
constexpr uint64_t OCTETS_ARRETS(uint64_t W, uint8_t A, uint8_t B, uint8_t C) {
  constexpr uint64_t UNS = 0x0101010101010101ull;
  return OCTETS_NULS(W ^ (A * UNS)) | OCTETS_NULS(W ^ (B * UNS)) | OCTETS_NULS(W ^ (C * UNS));
}

// The first byte of [P, FINP) equal to A, B or C (repeat one to stop on
// fewer), else FINP. The text has no array around it: nothing outside it is
// read. From eight bytes up, a word at a time, the last word ending at FINP
// and overlapping bytes already passed (masked off). Four to seven bytes in
// one word too: four from each end, overlapping; fewer are taken byte by
// byte.
inline const uint8_t* CHERCHER_DANS(const uint8_t* P, const uint8_t* const FINP, uint8_t A, uint8_t B, uint8_t C) {
  const ptrdiff_t N = FINP - P;
  if (N < 8) {
    if (N < 4) {
      while (P < FINP && *P != A && *P != B && *P != C) ++P;
      return P;
    }
    // Lanes 0..3: P[0..4); lanes 4..7: FINP[-4..0), whose first bytes repeat
    // bytes of the first half, already without a match when read there.
    const uint64_t W = uint64_t(CHARGER_32(P)) | (uint64_t(CHARGER_32(FINP - 4)) << 32);
    const uint64_t M = OCTETS_ARRETS(W, A, B, C);
    if (M == 0) return FINP;
    const int I = std::countr_zero(M) / 8;
    return I < 4 ? P + I : FINP - 8 + I;
  }
  for (; FINP - P > 8; P += 8) {
    const uint64_t M = OCTETS_ARRETS(CHARGER_64(P), A, B, C);
    if (M != 0) return P + std::countr_zero(M) / 8;
  }
  // 0 < FINP - P <= 8; Q = FINP - 8 lies at or after the text's start.
  const uint8_t* const Q = FINP - 8;
  const uint64_t M = OCTETS_ARRETS(CHARGER_64(Q), A, B, C) & (~0ull << (8 * (P - Q)));  // P - Q in [0, 7]
  return M != 0 ? Q + std::countr_zero(M) / 8 : FINP;
}

}  // namespace Nombres
