// The top of each program: start-up, the dialogue, the report and the end.
#include "programme/Programme.h"

#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "Unites/UFichierTexte.h"
#include "platform/Codes.h"
#include "failure/Exceptions.h"
#include "failure/Lever.h"
#include "failure/PlateformeDesEchecs.h"
#include "failure/Rapport.h"
#include "flux/Verif.h"
#include "flux/Console.h"
#include "flux/Etat.h"
#include "platform/Plateforme.h"
#include "programme/Aide.h"

namespace {

// The last hand-over of standard output; nothing is left to report a failure to.
void VIDER_SORTIE_FINALE(Flux::TEtat& E) {
  E.CODE_ES = 0;
  Flux::FLUX_VIDER(E.SORTIE);
  E.CODE_ES = 0;
}

// Nothing that reaches the top ends the process without its report and 217.
int FINIR_EN_ECHEC(const TPlateforme& PF, Flux::TEtat& ETAT, const Exception& E) {
  ECRIRE_RAPPORT(E, PF);
  VIDER_SORTIE_FINALE(ETAT);
  return STATUT_ECHEC;
}

// The running program's state and the failures' platform for the length of
// the run: a test that runs a program finds its own back afterwards.
struct TEtatDuProgramme {
  const TPlateforme* const PF_AVANT;
  Flux::TEtat ETAT;
  Flux::TEtat* const AVANT;
  explicit TEtatDuProgramme(const TPlateforme& PF)
      : PF_AVANT(PLATEFORME_ECHECS_INSTALLER(&PF)), ETAT(PF), AVANT(Flux::ETAT_INSTALLER(&ETAT)) {}
  ~TEtatDuProgramme() {
    Flux::ETAT_INSTALLER(AVANT);
    PLATEFORME_ECHECS_INSTALLER(PF_AVANT);
  }
};

// The text asked for by the one argument, or nothing for the dialogue.
std::optional<std::string> TEXTE_DEMANDE(int ARGC, const char* const* ARGV, const TPresentation* P,
                                         const TPlateforme& PF) {
  if (P == nullptr || ARGC != 2) return std::nullopt;
  const std::string_view A = ARGV[1];
  if (A == "--help") return COMPOSER_AIDE(*P, PF);
  if (A == "--version") return P->VERSION;
  return std::nullopt;
}

}  // namespace

int EXECUTER_PROGRAMME(const TPlateforme& PF, void (*DIALOGUE)(), int ARGC, const char* const* ARGV,
                       const TPresentation* PRESENTATION) {
  PF.DEMARRER();
  PF.FPU_INIT();
  const bool PRET = PREPARER_ECHEC_MEMOIRE();
  TEtatDuProgramme P(PF);
  Flux::TEtat& ETAT = P.ETAT;
  // Without the memory that raising needs, no later failure could reach its
  // report: memory has run out already, and that is reported at once.
  if (!PRET) return FINIR_EN_ECHEC(PF, ETAT, ECHEC_MEMOIRE_ICI());
  try {
    UFichierTexte::LIRE_SEPARATEURS(PF);
    if (const auto TEXTE = TEXTE_DEMANDE(ARGC, ARGV, PRESENTATION, PF)) {
      Flux::ECRIRE_TEXTE_FIN(*TEXTE);
      IOCHECK();
    } else {
      DIALOGUE();
    }
  } catch (const Exception& E) {
    return FINIR_EN_ECHEC(PF, ETAT, E);
  } catch (const std::bad_alloc&) {
    // Memory ran out where no failure was raised for it (a text being built).
    return FINIR_EN_ECHEC(PF, ETAT, ECHEC_MEMOIRE_ICI());
  } catch (const std::exception& X) {
    return FINIR_EN_ECHEC(PF, ETAT, ECHEC_ETRANGER(X.what()));
  } catch (...) {
    return FINIR_EN_ECHEC(PF, ETAT, ECHEC_ETRANGER("Unknown exception"));
  }
  VIDER_SORTIE_FINALE(ETAT);
  return 0;
}
