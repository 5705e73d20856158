#include "platform/windows/Separateurs.h"

#include <windows.h>

namespace {

// The first byte of a symbol of 1 to 3 bytes: the 4-byte area holds three
// and the terminator, so a longer symbol does not fit and the read fails.
char PREMIER_OCTET(LCTYPE QUOI, char DEFAUT) {
  char ZONE[4] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, QUOI, ZONE, sizeof ZONE) == 0) return DEFAUT;
  return ZONE[0] != 0 ? ZONE[0] : DEFAUT;
}

}  // namespace

PF_SEPARATEURS PF_WINDOWS_SEPARATEURS() {
  return {PREMIER_OCTET(LOCALE_SDECIMAL, '.'), PREMIER_OCTET(LOCALE_STHOUSAND, ',')};
}
