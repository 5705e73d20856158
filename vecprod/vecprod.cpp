// vecprod: reads a count and two vectors, writes their mean product, saves both
// vectors to a twin-vector file and waits for Enter.
#include <cstdint>
#include <string>

#include "Unites/UFichierTexte.h"
#include "Unites/UTableau.h"
#include "programme/Programme.h"
#include "flux/Verif.h"
#include "flux/Console.h"

using namespace Flux;
using namespace UTableau;
using UFichierTexte::SAUVER_TWIN;

// The program's variables, alive for the whole run.
static int32_t N = 0;
static TTableau T1, T2;
static double R = 0.0;
static std::string NOMFICHIER;

[[gnu::noinline]] static void DIALOGUE() {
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
  ECRIRE_TEXTE("Nom du fichier de sortie : ");
  IOCHECK();
  FIN_ECRITURE();
  IOCHECK();
  NOMFICHIER = LIRE_LIGNE();
  IOCHECK();
  SAUTER_FIN_LIGNE();
  IOCHECK();
  SAUVER_TWIN(T1, T2, NOMFICHIER);
  LIBERER(T1);
  LIBERER(T2);
  SAUTER_FIN_LIGNE();  // the wait for Enter
  IOCHECK();
}

static const TPresentation PRESENTATION = {
    "Usage: vecprod [--help | --version]\r\n"
    "Reads an element count and two vectors typed element by element, prints\r\n"
    "their mean product and saves both vectors to a twin-vector text file.\r\n"
    "\r\n"
    "\"n = \" asks for the count (decimal, or $A, 0xA, %1010, &12); \"case I = \"\r\n"
    "asks for each element of the first vector, then of the second (numbers with\r\n"
    "a point: 1.5, -2, .5, 1e3, inf, nan); then it prints \"Produit croise = \"\r\n"
    "and the mean product, asks \"Nom du fichier de sortie : \" for the file name\r\n"
    "and waits for Enter. An empty name writes the lines to standard output\r\n"
    "instead of a file.\r\n"
    "\r\n"
    "The file has one line per element pair: the first vector's number, \";\", the\r\n"
    "second vector's number, CR LF; 15 significant digits, with the decimal\r\n"
    "separator of the locale (LC_ALL, LC_NUMERIC, LANG).\r\n"
    "\r\n"
    "Exit status: 0 after the dialogue's end; 217 after a failure, whose report\r\n"
    "is written to standard error.\r\n"
    "\r\n"
    "See vecprod(1).\r\n",
    "vecprod " VEC_VERSION "\r\n",
};

int main(int ARGC, char** ARGV) {
  const int STATUT = EXECUTER_PROGRAMME(PF_SYSTEME(), DIALOGUE, ARGC, ARGV, &PRESENTATION);
  asm volatile("");  // no tail call: main keeps its own frame in the failure report
  return STATUT;
}
