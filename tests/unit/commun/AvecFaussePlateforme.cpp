// The fixture's fresh start.
#include "tests/unit/commun/AvecFaussePlateforme.h"

#include <new>

void TAvecFaussePlateforme::RECOMMENCER() {
  // ETAT is built from FAUX.TABLE, so it is destroyed before FAUX and rebuilt after it.
  ETAT.~TEtat();
  FAUX.~TFaussePlateforme();
  new (&FAUX) TFaussePlateforme();
  new (&ETAT) Flux::TEtat(FAUX.TABLE);
  Flux::ETAT_INSTALLER(&ETAT);
  PLATEFORME_ECHECS_INSTALLER(&FAUX.TABLE);
  UFichierTexte::FIXER_SEPARATEURS({});
}
