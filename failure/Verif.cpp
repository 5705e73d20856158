// The pending input/output code and the slow path of the input/output check.
#include "failure/Verif.h"

#include "failure/Codes.h"
#include "platform/Config.h"

uint16_t CODE_ES_EN_ATTENTE = 0;

// Not inlined: its return address is the point right after the check, in the
// routine that performed the operation.
PF_NOINLINE void ECHEC_ES() {
  int32_t CODE = CODE_ES_EN_ATTENTE;
  CODE_ES_EN_ATTENTE = 0;
  LEVER_CODE(CODE, VEC_ICI());
}
