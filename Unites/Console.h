// The console: standard input, output and error through 256-byte buffers, the
// number reads and the number forms. Each operation leaves its code pending on
// failure; the caller follows it with IOCHECK().
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "Unites/Tampons.h"

namespace UTableau {

// Standard input and output of the program.
extern TTamponEntree ENTREE;
extern TTamponSortie SORTIE;

void CONSOLE_INIT();

// Writes: appended to the output buffer.
void ECRIRE_TEXTE(std::string_view TEXTE);
void ECRIRE_ENTIER(int64_t V);
void ECRIRE_REEL(double V);
void ECRIRE_FIN_LIGNE();  // CR LF
// End of a write statement: the buffer is handed to the platform.
void FIN_ECRITURE();
// A write statement of one piece: ECRIRE_TEXTE then FIN_ECRITURE, the same
// single write. The buffer is empty after every statement, so the piece goes
// out from where it lies, without a copy.
void ECRIRE_TEXTE_FIN(std::string_view TEXTE);

// Reads.
int64_t LIRE_ENTIER();
double LIRE_REEL();
std::string LIRE_LIGNE();
void SAUTER_FIN_LIGNE();

}  // namespace UTableau
