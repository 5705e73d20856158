// The run-time state.
#include "flux/Etat.h"

namespace Flux {

// Holds the pointer that ETAT() dereferences without a null test, so ETAT_INSTALLER must come
// before stream use.
TEtat* ETAT_COURANT = nullptr;

TEtat::TEtat(const TPlateforme& P) : PF(P) {
  FLUX_OUVRIR(ENTREE, P.ENTREE);
  FLUX_OUVRIR(SORTIE, P.SORTIE);
}

TEtat* ETAT_INSTALLER(TEtat* E) {
  TEtat* AVANT = ETAT_COURANT;
  ETAT_COURANT = E;
  return AVANT;
}

}  // namespace Flux
