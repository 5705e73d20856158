// The file-name prompt of both programs.
#include "flux/Demande.h"

#include "flux/Console.h"
#include "flux/Verif.h"
#include "nombres/Cible.h"

namespace Flux {

// Not inlined: its failures name it, and the dialogue that asked above it.
VEC_HORS_LIGNE void DEMANDER_NOM(std::string_view INVITE, std::string& NOM) {
  ECRIRE_TEXTE_FIN(INVITE);
  IOCHECK();
  NOM = LIRE_LIGNE();
  IOCHECK();
  SAUTER_FIN_LIGNE();
  IOCHECK();
}

}  // namespace Flux
