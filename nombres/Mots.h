// Words of text: eight (or four) bytes of a text loaded into an integer, or
// an integer stored as bytes, the text's first byte always the word's lowest.
// The cores compute on such words whatever the target's byte order: where
// it stores the most significant byte first, the bytes are swapped on the
// way in and out (the swap is plain C++, which compilers make one
// instruction).
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace Nombres {

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "the words of text need one byte order or the other");
constexpr bool GROS_BOUTISTE = std::endian::native == std::endian::big;

constexpr uint64_t INVERSER_64(uint64_t W) {
  W = ((W & 0x00FF00FF00FF00FFull) << 8) | ((W >> 8) & 0x00FF00FF00FF00FFull);
  W = ((W & 0x0000FFFF0000FFFFull) << 16) | ((W >> 16) & 0x0000FFFF0000FFFFull);
  return (W << 32) | (W >> 32);
}
constexpr uint32_t INVERSER_32(uint32_t W) {
  W = ((W & 0x00FF00FFu) << 8) | ((W >> 8) & 0x00FF00FFu);
  return (W << 16) | (W >> 16);
}

// The eight bytes from P: P[0] in bits 0..7, P[7] in bits 56..63.
inline uint64_t CHARGER_64(const void* P) {
  uint64_t W;
  std::memcpy(&W, P, 8);
  if constexpr (GROS_BOUTISTE) W = INVERSER_64(W);
  return W;
}
inline uint32_t CHARGER_32(const void* P) {
  uint32_t W;
  std::memcpy(&W, P, 4);
  if constexpr (GROS_BOUTISTE) W = INVERSER_32(W);
  return W;
}

// The word's bytes from P on, the lowest first.
inline void RANGER_64(void* P, uint64_t W) {
  if constexpr (GROS_BOUTISTE) W = INVERSER_64(W);
  std::memcpy(P, &W, 8);
}
inline void RANGER_32(void* P, uint32_t W) {
  if constexpr (GROS_BOUTISTE) W = INVERSER_32(W);
  std::memcpy(P, &W, 4);
}

}  // namespace Nombres
