// Regional separators, from the locale that the environment selects.
#include "platform/linux/Separateurs.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace {

// First byte of a symbol of 1 to 3 bytes; anything else is unreadable.
char PREMIER_OCTET(const char* SYMBOLE, char DEFAUT) {
  if (SYMBOLE == nullptr) return DEFAUT;
  size_t L = std::strlen(SYMBOLE);
  if (L == 0 || L > 3) return DEFAUT;
  return SYMBOLE[0];
}

}  // namespace

PF_SEPARATEURS PF_LINUX_SEPARATEURS() {
  PF_SEPARATEURS S = {'.', ','};
  // A locale object of its own: the C library's global locale stays "C".
  locale_t L = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (L == static_cast<locale_t>(nullptr)) return S;
  S.DECIMAL = PREMIER_OCTET(nl_langinfo_l(RADIXCHAR, L), '.');
  S.MILLIERS = PREMIER_OCTET(nl_langinfo_l(THOUSEP, L), ',');
  freelocale(L);
  return S;
}
