// The code that a refused operation leaves pending: the one place where the
// platform's answer becomes the 16-bit code, so that no refusal is ever
// kept as 0, that is as success.
#pragma once
#include <cstdint>

#include "platform/Plateforme.h"
#include "nombres/Cible.h"

namespace Flux {

enum class TOperation { LECTURE, ECRITURE, CREATION, OUVERTURE, FERMETURE };

// The code kept for a refusal of OP that the platform answered with CODE:
// for a write, 101 whatever the number (decided here alone: the platform
// answers a write as any other operation); otherwise the number when it fits,
// the top of the range when it does not, and the operation's own code when
// the system gave none.
uint16_t CODE_DU_REFUS(TOperation OP, int32_t CODE);

// Makes that code the running program's pending code.
void REFUS_EN_ATTENTE(TOperation OP, int32_t CODE);

// True when the platform refused OP, its code then pending.
inline bool REFUSEE(TOperation OP, PF_ISSUE R) {
  if (VEC_PROBABLE(!R.ECHEC)) return false;
  REFUS_EN_ATTENTE(OP, R.CODE);
  return true;
}

}  // namespace Flux
