// Console integer form.
#include "nombres/FormesConsole.h"

#include <cstring>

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

}  // namespace Nombres
