// The storage of a vector: how many elements to hold as it grows one at a
// time, and how many bytes they take.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>

namespace UTableau {

// The capacity for N elements (N >= 1) when storage for CAPACITE is held: the
// same when it suffices, else the largest of twice as much, 16 and N, so that
// n growths cost O(n). Never more than a count can hold: past 2^30 elements
// the doubling stops at 2^31-1.
constexpr int32_t CAPACITE_POUR(int32_t CAPACITE, int32_t N) {
  if (N <= CAPACITE) return CAPACITE;
  int64_t C = 2 * static_cast<int64_t>(CAPACITE);
  if (C < 16) C = 16;
  if (C < N) C = N;
  constexpr int64_t MAX = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(C > MAX ? MAX : C);
}

// The bytes of CAPACITE doubles (CAPACITE >= 1) as an unsigned TAILLE, or 0
// when TAILLE cannot hold them: the product would wrap round to a small size.
// A 32-bit size_t cannot from 2^29 elements on; a 64-bit one always can.
template <class TAILLE = size_t>
constexpr TAILLE OCTETS_POUR(int32_t CAPACITE) {
  constexpr uint64_t MAX = std::numeric_limits<TAILLE>::max() / sizeof(double);
  if (static_cast<uint64_t>(CAPACITE) > MAX) return 0;
  return static_cast<TAILLE>(static_cast<TAILLE>(CAPACITE) * static_cast<TAILLE>(sizeof(double)));
}

}  // namespace UTableau
