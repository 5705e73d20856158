// The storage of a vector grown one element at a time: how much to hold.
#pragma once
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

}  // namespace UTableau
