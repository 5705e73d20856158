// vecprod: reads a count and two vectors, writes their mean product, saves both
// vectors to a twin-vector file and waits for Enter.
#include "programme/Programme.h"
#include "vecprod/Dialogue.h"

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
    "separator of {separateur}.\r\n"
    "\r\n"
    "Exit status: 0 after the dialogue's end; 217 after a failure, whose report\r\n"
    "is written to standard error.\r\n"
    "\r\n"
    "See {renvoi}.\r\n",
    "vecprod " VEC_VERSION "\r\n", "vecprod(1)",
};

int main(int ARGC, char** ARGV) {
  const int STATUT = EXECUTER_PROGRAMME(PF_SYSTEME(), Vecprod::DIALOGUE, ARGC, ARGV, &PRESENTATION);
  asm volatile("");  // no tail call: main keeps its own frame in the failure report
  return STATUT;
}
