// The code of the floating-point condition that stopped an operation.
#include "failure/Flottants.h"

#include "platform/Codes.h"
#include "platform/Plateforme.h"

int32_t CODE_FLOTTANT(int FLAGS) {
  if (FLAGS & PF_FE_INVALIDE) return CODE_OPERATION_INVALIDE;
  if (FLAGS & PF_FE_ZERO) return CODE_DIVISION_ZERO;
  if (FLAGS & PF_FE_DEPASSEMENT) return CODE_DEPASSEMENT;
  return 0;
}
