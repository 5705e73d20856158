// The run-time state.
#include "flux/Etat.h"

namespace Flux {

TEtat* ETAT_COURANT = nullptr;

TEtat::TEtat(const TPlateforme& PF) {
  FLUX_OUVRIR(ENTREE, PF, PF.ENTREE);
  FLUX_OUVRIR(SORTIE, PF, PF.SORTIE);
}

TEtat* ETAT_INSTALLER(TEtat* E) {
  TEtat* AVANT = ETAT_COURANT;
  ETAT_COURANT = E;
  return AVANT;
}

}  // namespace Flux
