// Regional separators from the user's default regional settings.
#include "platform/Locale.h"

#include <windows.h>

namespace {

// The first byte of a symbol of 1 to 3 bytes (the 4-byte area holds three
// and the terminator: a longer symbol does not fit and the read fails).
char PREMIER_OCTET(LCTYPE QUOI, char DEFAUT) {
  char ZONE[4] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, QUOI, ZONE, sizeof ZONE) == 0) return DEFAUT;
  return ZONE[0] != 0 ? ZONE[0] : DEFAUT;
}

// A decimal symbol that is part of the file's own syntax would write lines
// that read back as other numbers.
bool DECIMAL_LISIBLE(char C) {
  switch (C) {
    case ';':
    case '\r':
    case '\n':
    case 26:
    case 0:
    case '+':
    case '-':
    case 'E':
    case 'e':
      return false;
    default:
      return C < '0' || C > '9';
  }
}

}  // namespace

PF_SEPARATEURS PF_LIRE_SEPARATEURS() {
  PF_SEPARATEURS S;
  S.DECIMAL = PREMIER_OCTET(LOCALE_SDECIMAL, '.');
  if (!DECIMAL_LISIBLE(S.DECIMAL)) S.DECIMAL = '.';
  S.MILLIERS = PREMIER_OCTET(LOCALE_STHOUSAND, ',');
  return S;
}
