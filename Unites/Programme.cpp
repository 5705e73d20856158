// The top of each program: start-up, the dialogue, the report and the end.
#include "Unites/Programme.h"

#include "Unites/Console.h"
#include "Unites/Separateurs.h"
#include "failure/Codes.h"
#include "failure/Exceptions.h"
#include "failure/Rapport.h"
#include "failure/Verif.h"
#include "platform/Es.h"
#include "platform/Fpu.h"

namespace {

// The last hand-over of standard output; nothing is left to report a failure to.
void VIDER_SORTIE_FINALE() {
  CODE_ES_EN_ATTENTE = 0;
  UTableau::VIDER(UTableau::SORTIE);
  CODE_ES_EN_ATTENTE = 0;
}

}  // namespace

int EXECUTER_PROGRAMME(void (*DIALOGUE)()) {
  PF_FPU_INIT();
  PF_INIT_ES();
  UTableau::CONSOLE_INIT();
  CODE_ES_EN_ATTENTE = 0;
  PREPARER_ECHEC_MEMOIRE();
  UFichierTexte::LIRE_SEPARATEURS();
  try {
    DIALOGUE();
  } catch (const Exception& E) {
    ECRIRE_RAPPORT(E);
    VIDER_SORTIE_FINALE();
    return STATUT_ECHEC;
  }
  VIDER_SORTIE_FINALE();
  return 0;
}
