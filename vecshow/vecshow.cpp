// vecshow: loads a twin-vector file and lists both vectors, then waits for Enter.
#include <string>

#include "Unites/Console.h"
#include "Unites/Programme.h"
#include "Unites/UFichierTexte.h"
#include "Unites/UTableau.h"
#include "failure/Verif.h"

using namespace UTableau;
using UFichierTexte::CHARGER_TWIN;

// The program's variables, alive for the whole run.
static std::string NOMFICHIER;
static TTableau T1, T2;

[[gnu::noinline]] static void DIALOGUE() {
  ECRIRE_TEXTE("Nom du fichier a traiter : ");
  IOCHECK();
  FIN_ECRITURE();
  IOCHECK();
  NOMFICHIER = LIRE_LIGNE();
  IOCHECK();
  SAUTER_FIN_LIGNE();
  IOCHECK();
  CHARGER_TWIN(NOMFICHIER, T1, T2);
  ECRIRE_TEXTE("Tableau 1 :");
  IOCHECK();
  ECRIRE_FIN_LIGNE();
  IOCHECK();
  FIN_ECRITURE();
  IOCHECK();
  AFFICHER(T1);
  ECRIRE_TEXTE("Tableau 2 :");
  IOCHECK();
  ECRIRE_FIN_LIGNE();
  IOCHECK();
  FIN_ECRITURE();
  IOCHECK();
  AFFICHER(T2);
  LIBERER(T1);
  LIBERER(T2);
  SAUTER_FIN_LIGNE();  // the wait for Enter
  IOCHECK();
}

int main() {
  const int STATUT = EXECUTER_PROGRAMME(DIALOGUE);
  asm volatile("");  // no tail call: main keeps its own frame in the failure report
  return STATUT;
}
