// The slow path of the input/output check, and the list of the checks.
#include "flux/Verif.h"

#include "failure/Lever.h"
#include "platform/Config.h"

// Not inlined: its return address is the point right after the check, in the
// routine that performed the operation.
VEC_HORS_LIGNE void ECHEC_ES(uint16_t& CODE_EN_ATTENTE) {
  // The state of no program keeps its code: every later check fails the same way.
  if (&CODE_EN_ATTENTE == &Flux::AUCUN_ETAT.CODE_ES)
    LEVER_DEFAUT("Run-time state used before it was installed", VEC_ICI());
  const int32_t CODE = CODE_EN_ATTENTE;
  CODE_EN_ATTENTE = 0;
  LEVER_CODE(CODE, VEC_ICI());
}

namespace Flux {

namespace {
// Constant-initialised: no inscription can come before it.
const TVerification* PREMIERE = nullptr;
}  // namespace

const TVerification* VERIFICATIONS() { return PREMIERE; }

bool INSCRIRE_VERIFICATION(TVerification& N, TLieuSource LIEU) {
  N.LIEU = LIEU;
  N.SUIVANTE = PREMIERE;
  PREMIERE = &N;
  return true;
}

}  // namespace Flux
