// The dialogue of vecprod, and the variables it owns for the whole run.
#include "vecprod/Dialogue.h"

#include <cstdint>
#include <string>

#include "Unites/UFichierTexte.h"
#include "Unites/UTableau.h"
#include "flux/Console.h"
#include "flux/Demande.h"
#include "flux/Verif.h"
#include "nombres/Cible.h"

using namespace Flux;
using namespace UTableau;
using UFichierTexte::SAUVER_TWIN;

namespace Vecprod {

// The program's variables, alive for the whole run.
static int32_t N = 0;
static TTableau T1, T2;
static double R = 0.0;
static std::string NOMFICHIER;

VEC_HORS_LIGNE void DIALOGUE() {
  ECRIRE_TEXTE("n = ");
  IOCHECK();
  FIN_ECRITURE();
  IOCHECK();
  // The count as typed, 64 bits: the sizing refuses what a 32-bit count cannot hold.
  const int64_t COMPTE = LIRE_ENTIER();
  IOCHECK();
  SAUTER_FIN_LIGNE();
  IOCHECK();
  DIMENSIONNER(T1, COMPTE);
  N = static_cast<int32_t>(COMPTE);
  DIMENSIONNER(T2, N);
  SAISIE(T1);
  SAISIE(T2);
  R = PRODCROISE(T1, T2);
  ECRIRE_TEXTE("Produit croise = ");
  IOCHECK();
  FIN_ECRITURE();
  IOCHECK();
  ECRIRE_REEL(R);
  IOCHECK();
  ECRIRE_FIN_LIGNE();
  IOCHECK();
  FIN_ECRITURE();
  IOCHECK();
  DEMANDER_NOM("Nom du fichier de sortie : ", NOMFICHIER);
  SAUVER_TWIN(T1, T2, NOMFICHIER);
  LIBERER(T1);
  LIBERER(T2);
  SAUTER_FIN_LIGNE();  // the wait for Enter
  IOCHECK();
}

}  // namespace Vecprod
