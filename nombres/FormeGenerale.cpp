// General real form: 15 digits, trailing zeros removed, positional notation
// for exponents -5 to 14, scientific notation otherwise.
#include "nombres/FormeGenerale.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "nombres/Chiffres.h"
#include "nombres/EcritureDecimale.h"

namespace Nombres {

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
  const uint64_t A = Nombres::HUIT_ASCII(uint32_t(d.D / 100000000u)) >> 8;
  const uint64_t B = Nombres::HUIT_ASCII(uint32_t(d.D % 100000000u));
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
    } else {
      // Integer part, separator, the other digits (entiers < m <= 15): the
      // 15 digits as one 128-bit value, opened after the integer part.
      const unsigned __int128 S = A | ((unsigned __int128)B << 56);
      const unsigned __int128 bas = ((unsigned __int128)1 << (8 * entiers)) - 1;
      const unsigned __int128 T =
          (S & bas) | ((unsigned __int128)(unsigned char)DS << (8 * entiers)) | ((S & ~bas) << 8);
      std::memcpy(q, &T, 16);  // up to SORTIE + 17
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
    const int n = 1 + (x >= 10) + (x >= 100);
    // The three digits in a word, first digit lowest; the leading zeros are
    // shifted out.
    uint32_t mot = uint32_t('0' + x / 100) | uint32_t(Nombres::PAIRES.C[2 * (x % 100)]) << 8 |
                   uint32_t(Nombres::PAIRES.C[2 * (x % 100) + 1]) << 16;
    mot >>= 8 * (3 - n);
    std::memcpy(e, &mot, 2);  // e <= SORTIE + 19: three bytes at most
    e[2] = char(mot >> 16);
    fin = e + n;
  }
  return int(fin - SORTIE);
}

}  // namespace Nombres
