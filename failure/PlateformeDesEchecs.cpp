// The failures' platform.
#include "failure/PlateformeDesEchecs.h"

// One pointer for the whole program, null before any constructor runs; the installer swaps it and
// returns the old one for restoring.
constinit const TPlateforme* PLATEFORME_ECHECS_INSTALLEE = nullptr;

const TPlateforme* PLATEFORME_ECHECS_INSTALLER(const TPlateforme* PF) {
  const TPlateforme* AVANT = PLATEFORME_ECHECS_INSTALLEE;
  PLATEFORME_ECHECS_INSTALLEE = PF;
  return AVANT;
}
