// The stop bytes of sixteen bytes of text as two bit masks, in words: the
// plain path of ARRETS_16 (Arrets.h), always compiled, so that the tests hold
// the other against it.
#pragma once
#include <cstdint>

#include "nombres/Mots.h"

namespace Nombres {

// Bit i of each set when byte i of the sixteen is below the threshold asked
// for (BAS: 27 for the line ends, 33 for a token's end), or equal to the byte
// asked for (EGAUX).
struct TArrets {
  uint32_t BAS;
  uint32_t EGAUX;
};

// Bit 7 of each byte of W set exactly when that byte is below SEUIL (1 to
// 128): its low seven bits plus 128 - SEUIL carry into bit 7 from SEUIL up,
// and a set bit 7 is 128 or more already; no carry crosses into the next
// byte.
template <unsigned SEUIL>
constexpr uint64_t MARQUES_BAS(uint64_t W) {
  static_assert(SEUIL >= 1 && SEUIL <= 128);
  constexpr uint64_t SEPT = 0x7F7F7F7F7F7F7F7Full, HAUTS = 0x8080808080808080ull;
  return ~(((W & SEPT) + (128 - SEUIL) * 0x0101010101010101ull) | W) & HAUTS;
}

// Bit 7 of each byte of W set exactly when that byte is 0, by the same steps.
constexpr uint64_t MARQUES_NULS(uint64_t W) {
  constexpr uint64_t SEPT = 0x7F7F7F7F7F7F7F7Full, HAUTS = 0x8080808080808080ull;
  return ~(((W & SEPT) + SEPT) | W) & HAUTS;
}

// The marks of the eight bytes as eight bits, byte i's in bit i: the product
// moves the mark of byte i to bit 56 + i, every other partial product lands
// elsewhere, and no two land on one bit.
constexpr uint32_t BITS_DES_MARQUES(uint64_t M) {
  return static_cast<uint32_t>(((M >> 7) * 0x0102040810204080ull) >> 56);
}

template <unsigned SEUIL>
inline TArrets ARRETS_16_PORTABLE(const uint8_t* P, uint8_t C) {
  const uint64_t UNS = 0x0101010101010101ull;
  const uint64_t A = CHARGER_64(P), B = CHARGER_64(P + 8);
  return TArrets{BITS_DES_MARQUES(MARQUES_BAS<SEUIL>(A)) | (BITS_DES_MARQUES(MARQUES_BAS<SEUIL>(B)) << 8),
                 BITS_DES_MARQUES(MARQUES_NULS(A ^ (C * UNS))) | (BITS_DES_MARQUES(MARQUES_NULS(B ^ (C * UNS))) << 8)};
}

}  // namespace Nombres
