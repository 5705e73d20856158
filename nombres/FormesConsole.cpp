// Console integer form and console real form (24 bytes, built in place).
#include "nombres/FormesConsole.h"

#include <bit>
#include <cstring>

#include "nombres/Chiffres.h"
#include "nombres/EcritureDecimale.h"

namespace Nombres {

int FORME_ENTIER(int64_t V, char* SORTIE) {
  const bool negatif = V < 0;
  const uint64_t u = negatif ? 0 - uint64_t(V) : uint64_t(V);
  char* s = SORTIE;
  if (negatif) *s++ = '-';
  if (u == 0) {
    *s++ = '0';
    return int(s - SORTIE);
  }
  const int n = NB_CHIFFRES(u);
  char chiffres[20];
  // Up to 20 digits: the last 16, then the 1..4 before them.
  const uint64_t haut = u / P10[16];
  ECRIRE_16(u - haut * P10[16], chiffres + 4);
  ECRIRE_4(uint32_t(haut), chiffres);
  std::memcpy(s, chiffres + 20 - n, size_t(n));
  return int(s + n - SORTIE);
}

int FORME_REEL(double V, char* SORTIE) {
  const uint64_t bits = std::bit_cast<uint64_t>(V);
  const bool negatif = bits >> 63;
  const uint64_t magnitude = bits & ~(1ull << 63);
  constexpr uint64_t INF = 0x7FF0000000000000ull;
  if (magnitude >= INF) {
    std::memset(SORTIE, ' ', 24);
    if (magnitude > INF) {
      std::memcpy(SORTIE + 21, "Nan", 3);
    } else {
      SORTIE[20] = negatif ? '-' : '+';
      std::memcpy(SORTIE + 21, "Inf", 3);
    }
    return LONG_FORME_REEL;
  }
  if (magnitude == 0) {
    std::memcpy(SORTIE, " 0.0000000000000000E+000", 24);
    SORTIE[0] = negatif ? '-' : ' ';
    return LONG_FORME_REEL;
  }
  const TDecimal d = DECIMAL(V, 17);
  // Sign, d1, ".", 16 digits, "E", exponent sign, 3 exponent digits; the 16
  // digits are made in a register and stored at once.
  const uint64_t tete = d.D / P10[16];
  SORTIE[0] = negatif ? '-' : ' ';
  SORTIE[1] = char('0' + tete);
  SORTIE[2] = '.';
  _mm_storeu_si128(reinterpret_cast<__m128i*>(SORTIE + 3), SEIZE_ASCII(d.D - tete * P10[16]));
  SORTIE[19] = 'E';
  SORTIE[20] = d.X < 0 ? '-' : '+';
  const uint32_t x = uint32_t(d.X < 0 ? -d.X : d.X);  // at most 324
  SORTIE[21] = char('0' + x / 100);
  ECRIRE_2(x % 100, SORTIE + 22);
  return LONG_FORME_REEL;
}

}  // namespace Nombres
