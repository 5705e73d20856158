// The regional separators: read once at start-up, fixed for the run.
#include "Unites/Separateurs.h"

#include "platform/Locale.h"

namespace UFichierTexte {

char SEPARATEUR_DECIMAL = '.';
char SEPARATEUR_MILLIERS = ',';

namespace {

// A decimal symbol that the file's own syntax already uses (the field
// separator, line ends, the end-of-data byte, the bytes of a number) would
// write files that read back as other numbers: it counts as unreadable.
bool DECIMAL_UTILISABLE(char C) {
  switch (C) {
    case ';': case '\r': case '\n': case 26: case 0:
    case '+': case '-': case 'E': case 'e':
      return false;
    default:
      return C < '0' || C > '9';
  }
}

}  // namespace

void LIRE_SEPARATEURS() {
  const PF_SEPARATEURS S = PF_LIRE_SEPARATEURS();
  SEPARATEUR_DECIMAL = DECIMAL_UTILISABLE(S.DECIMAL) ? S.DECIMAL : '.';
  SEPARATEUR_MILLIERS = S.MILLIERS;
}

}  // namespace UFichierTexte
