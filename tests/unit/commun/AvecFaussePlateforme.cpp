// The fixture's fresh start.
#include "tests/unit/commun/AvecFaussePlateforme.h"

#include <new>

void TAvecFaussePlateforme::RECOMMENCER() {
  ETAT.~TEtat();
  FAUX.~TFaussePlateforme();
  new (&FAUX) TFaussePlateforme();
  new (&ETAT) Flux::TEtat(FAUX.TABLE);
  Flux::ETAT_INSTALLER(&ETAT);
  UFichierTexte::FIXER_SEPARATEURS({});
}
