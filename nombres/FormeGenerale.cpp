// General real form: 15 digits, trailing zeros removed, positional notation
// for exponents -5 to 14, scientific notation otherwise.
#include "nombres/FormeGenerale.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "nombres/Chiffres.h"
#include "nombres/EcritureDecimale.h"

namespace Nombres {
namespace {

// The exponent's digits, 0 to 324, without leading zeros in a word, first
// digit lowest, and their count in its top byte: one load of a small table
// in place of a division, two table loads and a variable shift.
constexpr auto EXPOSANTS = [] {
  std::array<uint32_t, 325> t{};
  for (uint32_t x = 0; x < t.size(); ++x) {
    const uint32_t n = 1 + (x >= 10) + (x >= 100);
    uint32_t mot = n << 24;
    for (uint32_t i = 0, y = x; i < n; ++i, y /= 10) mot |= ('0' + y % 10) << (8 * (n - 1 - i));
    t[x] = mot;
  }
  return t;
}();

}  // namespace

int FORME_GENERALE(double V, char DS, char* SORTIE) {
  static_assert(std::endian::native == std::endian::little);
  const uint64_t bits = std::bit_cast<uint64_t>(V);
  const bool negatif = bits >> 63;
  const uint64_t magnitude = bits & ~(1ull << 63);
  constexpr uint64_t INF = 0x7FF0000000000000ull;
  if (magnitude > INF) {
    std::memcpy(SORTIE, "Nan", 3);
    return 3;
  }
  if (magnitude == INF) {
    std::memcpy(SORTIE, negatif ? "-Inf" : "+Inf", 4);
    return 4;
  }
  if (magnitude == 0) {
    SORTIE[0] = '0';
    return 1;
  }

  const Nombres::TDecimal d = Nombres::DECIMAL(V, 15);
  // The 15 digits in two words, first digit lowest: A holds d1..d7 in its
  // bytes 0..6 (byte 7 is 0), B holds d8..d15. No trip through memory.
  const __m128i chiffres = SEIZE_ASCII(d.D);  // a "0", then d1..d15
  const uint64_t A = uint64_t(_mm_cvtsi128_si64(chiffres)) >> 8;
  const uint64_t B = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(chiffres, chiffres)));
  // m: the digit count without trailing zeros, from the last byte that is not
  // '0' (d1 is not 0, so A has one when B has none). 1 <= m <= 15.
  const uint64_t nzA = (A ^ 0x3030303030303030ull) & 0x00FFFFFFFFFFFFFFull, nzB = B ^ 0x3030303030303030ull;
  const int m = nzB ? 8 + (63 - std::countl_zero(nzB)) / 8 : 1 + (63 - std::countl_zero(nzA)) / 8;

  // The text is laid out with stores of fixed size, which may write past its
  // end but never past the 22 bytes: no loop over a variable count of bytes.
  // q is where the text starts after a sign.
  SORTIE[0] = '-';
  char* const q = SORTIE + negatif;  // q <= SORTIE + 1
  const int X = d.X;
  char* fin;
  if (X >= 0 && X <= 14) {
    const int entiers = X + 1;
    if (m <= entiers) {
      // Digits, then the zeros that follow them in A and B: up to SORTIE + 16.
      std::memcpy(q, &A, 8);
      std::memcpy(q + 7, &B, 8);
      fin = q + entiers;
    } else if (entiers <= 7) {
      // Integer part, separator, the other digits (entiers < m <= 15): the
      // separator opens A after the integer part, and A's last byte, a 0,
      // drops out at the top. Up to SORTIE + 17.
      const uint64_t bas = (1ull << (8 * entiers)) - 1;
      const uint64_t T = (A & bas) | (uint64_t((unsigned char)DS) << (8 * entiers)) | ((A & ~bas) << 8);
      std::memcpy(q, &T, 8);
      std::memcpy(q + 8, &B, 8);
      fin = q + m + 1;
    } else {
      // The same in B (8 <= entiers < m <= 15): d8 onwards start at q + 7,
      // and d15, pushed out of B, goes after them. Up to SORTIE + 17.
      const int e = entiers - 7;  // 1..7
      const uint64_t bas = (1ull << (8 * e)) - 1;
      const uint64_t T = (B & bas) | (uint64_t((unsigned char)DS) << (8 * e)) | ((B & ~bas) << 8);
      std::memcpy(q, &A, 8);
      std::memcpy(q + 7, &T, 8);
      q[15] = char(B >> 56);
      fin = q + m + 1;
    }
  } else if (X < 0 && X >= -5) {
    // "0", the separator, -X - 1 zeros, the digits: up to SORTIE + 22.
    q[0] = '0';
    q[1] = DS;
    std::memcpy(q + 2, "0000", 4);
    std::memcpy(q + 1 - X, &A, 8);
    std::memcpy(q + 8 - X, &B, 8);
    fin = q + 1 - X + m;
  } else {
    // d1, the separator and the other digits when there are any, "E", "-"
    // for a negative exponent, 1 to 3 exponent digits: up to SORTIE + 22.
    const uint64_t A2 = A >> 8;  // d2..d7
    std::memcpy(q + 2, &A2, 8);
    std::memcpy(q + 8, &B, 8);
    q[0] = char(A);
    q[1] = DS;
    char* e = q + (m > 1 ? m + 1 : 1);
    *e++ = 'E';
    *e = '-';
    e += X < 0;
    const uint32_t x = uint32_t(X < 0 ? -X : X);  // 6..324
    const uint32_t mot = EXPOSANTS[x];
    const int n = int(mot >> 24);
    std::memcpy(e, &mot, 2);  // e <= SORTIE + 19: three bytes at most
    e[2] = char(mot >> 16);
    fin = e + n;
  }
  return int(fin - SORTIE);
}

}  // namespace Nombres
