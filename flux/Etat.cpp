// The run-time state.
#include "flux/Etat.h"

namespace Flux {

constinit TEtat AUCUN_ETAT{TEtat::TAucun{}};
// Constant-initialised, so ETAT() already has a valid target while other files' static objects are
// being constructed.
constinit TEtat* ETAT_COURANT = &AUCUN_ETAT;

TEtat::TEtat(const TPlateforme& PF) {
  FLUX_OUVRIR(ENTREE, PF, PF.ENTREE);
  FLUX_OUVRIR(SORTIE, PF, PF.SORTIE);
}

TEtat* ETAT_INSTALLER(TEtat* E) {
  TEtat* AVANT = ETAT_COURANT;
  ETAT_COURANT = E != nullptr ? E : &AUCUN_ETAT;
  // Passing this result back to ETAT_INSTALLER restores the earlier state, AUCUN_ETAT included.
  return AVANT != &AUCUN_ETAT ? AVANT : nullptr;
}

}  // namespace Flux
