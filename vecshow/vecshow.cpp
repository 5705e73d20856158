// vecshow: loads a twin-vector file and lists both vectors, then waits for Enter.
#include "programme/Programme.h"
#include "vecshow/Dialogue.h"

static const TPresentation PRESENTATION = {
    "Usage: vecshow [--help | --version]\r\n"
    "Loads a twin-vector text file, such as vecprod writes, and lists both of its\r\n"
    "vectors.\r\n"
    "\r\n"
    "\"Nom du fichier a traiter : \" asks for the file name; the program lists the\r\n"
    "first vector under \"Tableau 1 :\" and the second under \"Tableau 2 :\", in\r\n"
    "framed listings with one \"case I = \" line per element, and waits for Enter.\r\n"
    "An empty name reads the lines from standard input.\r\n"
    "\r\n"
    "The file has one line per element pair: two numbers separated by \";\", with\r\n"
    "the decimal separator of {separateur}; lines end\r\n"
    "with CR LF, LF or CR, and a byte 26 ends the data.\r\n"
    "\r\n"
    "Exit status: 0 after the dialogue's end; 217 after a failure, whose report\r\n"
    "is written to standard error.\r\n"
    "\r\n"
    "See {renvoi}.\r\n",
    "vecshow " VEC_VERSION "\r\n", "vecshow(1)",
};

int main(int ARGC, char** ARGV) {
  const int STATUT = EXECUTER_PROGRAMME(PF_SYSTEME(), Vecshow::DIALOGUE, ARGC, ARGV, &PRESENTATION);
  asm volatile("");  // no tail call: main keeps its own frame in the failure report
  return STATUT;
}
