// The dialogue of vecshow, and the variables it owns for the whole run.
#include "vecshow/Dialogue.h"

#include <string>

#include "Unites/UFichierTexte.h"
#include "Unites/UTableau.h"
#include "flux/Console.h"
#include "flux/Demande.h"
#include "flux/Verif.h"
#include "nombres/Cible.h"

using namespace Flux;
using namespace UTableau;
using UFichierTexte::CHARGER_TWIN;

namespace Vecshow {

// The program's variables, alive for the whole run.
static std::string NOMFICHIER;
static TTableau T1, T2;

VEC_HORS_LIGNE void DIALOGUE() {
  DEMANDER_NOM("Nom du fichier a traiter : ", NOMFICHIER);
  CHARGER_TWIN(NOMFICHIER, T1, T2);
  ECRIRE_LIGNE("Tableau 1 :");
  IOCHECK();
  AFFICHER(T1);
  ECRIRE_LIGNE("Tableau 2 :");
  IOCHECK();
  AFFICHER(T2);
  LIBERER(T1);
  LIBERER(T2);
  SAUTER_FIN_LIGNE();  // the wait for Enter
  IOCHECK();
}

}  // namespace Vecshow
