// General real form: 15 digits, trailing zeros removed, positional notation
// for exponents -5 to 14, scientific notation otherwise.
#include "Unites/FormeGenerale.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "Unites/nombres/Chiffres.h"
#include "Unites/nombres/EcritureDecimale.h"

namespace UFichierTexte {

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

  const UTableau::TDecimal d = UTableau::DECIMAL(V, 15);
  // ch[0] is a leading zero (D < 10^15), the digits are ch[1..15].
  char ch[16];
  UTableau::ECRIRE_16(d.D, ch);
  const char* const dg = ch + 1;
  // Trailing zeros off: the last byte of ch that is not '0' ends the digits.
  uint64_t bas, haut;
  std::memcpy(&bas, ch, 8);
  std::memcpy(&haut, ch + 8, 8);
  bas ^= 0x3030303030303030ull;
  haut ^= 0x3030303030303030ull;
  // d1 is not 0, so bas has a non-zero byte when haut has none.
  const int dernier = haut ? 8 + (63 - std::countl_zero(haut)) / 8 : (63 - std::countl_zero(bas)) / 8;
  const int m = dernier;  // dg[0..m) are the digits, 1 <= m <= 15

  char* s = SORTIE;
  if (negatif) *s++ = '-';
  int X = d.X;
  if (X >= -5 && X <= 14) {
    if (X >= 0) {
      const int entiers = X + 1;
      if (m <= entiers) {
        for (int i = 0; i < m; ++i) *s++ = dg[i];
        for (int i = m; i < entiers; ++i) *s++ = '0';
      } else {
        for (int i = 0; i < entiers; ++i) *s++ = dg[i];
        *s++ = DS;
        for (int i = entiers; i < m; ++i) *s++ = dg[i];
      }
    } else {
      *s++ = '0';
      *s++ = DS;
      for (int i = 1; i < -X; ++i) *s++ = '0';
      for (int i = 0; i < m; ++i) *s++ = dg[i];
    }
  } else {
    *s++ = dg[0];
    if (m > 1) {
      *s++ = DS;
      for (int i = 1; i < m; ++i) *s++ = dg[i];
    }
    *s++ = 'E';
    if (X < 0) {
      *s++ = '-';
      X = -X;
    }
    // |X| from 15 to 324 here.
    if (X >= 100) {
      *s++ = char('0' + X / 100);
      X %= 100;
      UTableau::ECRIRE_2(uint32_t(X), s);
      s += 2;
    } else if (X >= 10) {
      UTableau::ECRIRE_2(uint32_t(X), s);
      s += 2;
    } else {
      *s++ = char('0' + X);
    }
  }
  return int(s - SORTIE);
}

}  // namespace UFichierTexte
