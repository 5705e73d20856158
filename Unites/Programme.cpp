// The top of each program: start-up, the dialogue, the report and the end.
#include "Unites/Programme.h"

#include <exception>
#include <new>
#include <string_view>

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

// Nothing that reaches the top ends the process without its report and 217.
int FINIR_EN_ECHEC(const Exception& E) {
  ECRIRE_RAPPORT(E);
  VIDER_SORTIE_FINALE();
  return STATUT_ECHEC;
}

// The text asked for by the one argument, or nullptr for the dialogue.
const char* TEXTE_DEMANDE(int ARGC, const char* const* ARGV, const TPresentation* P) {
  if (P == nullptr || ARGC != 2) return nullptr;
  const std::string_view A = ARGV[1];
  if (A == "--help") return P->AIDE;
  if (A == "--version") return P->VERSION;
  return nullptr;
}

}  // namespace

int EXECUTER_PROGRAMME(void (*DIALOGUE)(), int ARGC, const char* const* ARGV,
                       const TPresentation* PRESENTATION) {
  PF_FPU_INIT();
  PF_INIT_ES();
  UTableau::CONSOLE_INIT();
  CODE_ES_EN_ATTENTE = 0;
  PREPARER_ECHEC_MEMOIRE();
  UFichierTexte::LIRE_SEPARATEURS();
  try {
    if (const char* TEXTE = TEXTE_DEMANDE(ARGC, ARGV, PRESENTATION)) {
      UTableau::ECRIRE_TEXTE_FIN(TEXTE);
      IOCHECK();
    } else {
      DIALOGUE();
    }
  } catch (const Exception& E) {
    return FINIR_EN_ECHEC(E);
  } catch (const std::bad_alloc&) {
    // Memory ran out where no failure was raised for it (a text being built).
    return FINIR_EN_ECHEC(ECHEC_MEMOIRE_ICI());
  } catch (const std::exception& X) {
    return FINIR_EN_ECHEC(ECHEC_ETRANGER(X.what()));
  } catch (...) {
    return FINIR_EN_ECHEC(ECHEC_ETRANGER("Unknown exception"));
  }
  VIDER_SORTIE_FINALE();
  return 0;
}
