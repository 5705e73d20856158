// The code of a refused operation.
#include "flux/Refus.h"

#include "platform/Codes.h"
#include "flux/Etat.h"
#include "nombres/Cible.h"

namespace Flux {

namespace {

// A refusal without a number still has to say which step failed.
int32_t CODE_SANS_NUMERO(TOperation OP) {
  switch (OP) {
    case TOperation::LECTURE:
      return CODE_ERREUR_LECTURE;  // a read fault, as a device error on a read is
    case TOperation::CREATION:
    case TOperation::OUVERTURE:
      return CODE_ACCES_REFUSE;  // the system would not give the file
    case TOperation::ECRITURE:
    case TOperation::FERMETURE:  // what was handed over last may not be there
      return CODE_DISQUE_PLEIN;
  }
  return CODE_DISQUE_PLEIN;
}

}  // namespace

uint16_t CODE_DU_REFUS(TOperation OP, int32_t CODE) {
  if (OP == TOperation::ECRITURE) return CODE_DISQUE_PLEIN;
  if (CODE == 0) return static_cast<uint16_t>(CODE_SANS_NUMERO(OP));
  if (CODE < 0 || CODE > CODE_PLUS_GRAND) return CODE_PLUS_GRAND;
  return static_cast<uint16_t>(CODE);
}

VEC_HORS_LIGNE void REFUS_EN_ATTENTE(TOperation OP, int32_t CODE) { ETAT().CODE_ES = CODE_DU_REFUS(OP, CODE); }

}  // namespace Flux
