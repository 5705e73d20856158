// The sixteen digits of both number forms in plain C++: words of eight ASCII
// digits, computed in the lanes of a 64-bit integer. The path of every target
// but those with SSE2 (SeizeSse2.h), and the one that the tests hold it to.
#pragma once

#include <cstdint>

namespace Nombres {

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
// plain C++ path of SEIZE_ASCII (SeizeAscii.h).
struct TSeize {
  uint64_t A, B;
};
constexpr TSeize SEIZE_ASCII_PORTABLE(uint32_t haut, uint32_t bas) { return TSeize{HUIT_ASCII(haut), HUIT_ASCII(bas)}; }

}  // namespace Nombres
