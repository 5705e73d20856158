// The console: standard input and output of the running program's state,
// through their 256-byte buffers; the number reads and the number forms. Each
// operation leaves its code pending on failure; the caller follows it with
// IOCHECK(). Standard error is no stream of its own: only the failure report
// writes there, each line handed over at once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "flux/Etat.h"
#include "flux/Piece.h"

namespace Flux {

// Writes: appended to the output buffer.
void ECRIRE_TEXTE(std::string_view TEXTE);
void ECRIRE_ENTIER(int64_t V);
void ECRIRE_REEL(double V);
void ECRIRE_FIN_LIGNE();  // CR LF
// End of a write statement: the buffer is handed to the platform.
void FIN_ECRITURE();
// A write statement of one piece: ECRIRE_TEXTE then FIN_ECRITURE, the same
// single write. The buffer is empty after every statement, so the piece goes
// out from where it lies, without a copy; inline, as the prompts of the
// vectors' entry are on their per-element path.
inline void ECRIRE_TEXTE_FIN(std::string_view TEXTE) { FLUX_ECRIRE_PIECE(ETAT().SORTIE, TEXTE.data(), TEXTE.size()); }
// A write statement of one line: TEXTE, the line end, then FIN_ECRITURE.
void ECRIRE_LIGNE(std::string_view TEXTE);

// Reads. A number read skips blanks and line ends, then takes the token up to
// the next byte of 32 or less; an integer read at the end of input gives 0,
// a real read there is "Invalid input".
int64_t LIRE_ENTIER();
double LIRE_REEL();
// The rest of the current line, without its line end.
std::string LIRE_LIGNE();
// A read statement is one of the three reads above, then this skip; alone, the
// skip is a statement of its own (the wait for Enter). When the statement's
// read met the end of input, the skip ends there without asking the system
// again, so that one end typed at a terminal ends one statement; every other
// statement asks. Inline, as it follows each number of the vectors' entry:
// after a number, its LF is consumed here, without the stream's call.
inline void SAUTER_FIN_LIGNE() {
  TEtat& E = ETAT();
  TFlux& T = E.ENTREE;
  if (VEC_PROBABLE(E.CODE_ES == 0 && T.POS < T.FIN && T.OCTETS[T.POS] == 10)) {
    ++T.POS;
    return;
  }
  FLUX_SAUTER_LIGNE(T);
}

}  // namespace Flux
