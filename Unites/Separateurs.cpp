// The regional separators: read once at start-up, fixed for the run.
#include "Unites/Separateurs.h"

#include "platform/Locale.h"

namespace UFichierTexte {

char SEPARATEUR_DECIMAL = '.';
char SEPARATEUR_MILLIERS = ',';

void LIRE_SEPARATEURS() {
  const PF_SEPARATEURS S = PF_LIRE_SEPARATEURS();
  SEPARATEUR_DECIMAL = S.DECIMAL;
  SEPARATEUR_MILLIERS = S.MILLIERS;
}

}  // namespace UFichierTexte
