// The slow path of the input/output check.
#include "flux/Verif.h"

#include "failure/Lever.h"
#include "platform/Config.h"

// Not inlined: its return address is the point right after the check, in the
// routine that performed the operation.
PF_NOINLINE void ECHEC_ES(uint16_t& CODE_EN_ATTENTE) {
  const int32_t CODE = CODE_EN_ATTENTE;
  CODE_EN_ATTENTE = 0;
  LEVER_CODE(CODE, VEC_ICI());
}
