// Text files over the platform's file calls, with the 256-byte buffer: create,
// write a line, close; open, take a line with its line end, test the end. An empty
// name is the console: standard output with a hand-over per line, or the
// console's own input stream, so nothing it has taken in is lost. Each
// operation leaves its code pending on failure; the caller follows it with
// IOCHECK().
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "flux/Balayage.h"
#include "flux/Etat.h"
#include "flux/Flux.h"

namespace Flux {

enum class TMode { FERME, LECTURE, ECRITURE };

struct TFichier {
  std::string NOM;
  TMode MODE = TMode::FERME;
  bool STANDARD = false;         // empty name: the program's standard input or output
  bool VIDER_PAR_LIGNE = false;  // standard output: every line end hands the buffer on
  TFlux PROPRE;                  // the file's own buffer
  TFlux* FLUX = nullptr;         // PROPRE, or the console's input for an empty name
};

void FICHIER_ASSIGNER(TFichier& F, std::string_view NOM);
void FICHIER_CREER(TFichier& F);
// A whole line: LIGNE holds its text and its line end, CR LF. Its bytes go
// into the buffer, each full buffer handed over on the way; then, for
// standard output, what is waiting is handed over too.
void FICHIER_ECRIRE_LIGNE(TFichier& F, std::string_view LIGNE);
// The same line formatted straight into the file's buffer: where its at most
// TAILLE_DEBORD bytes go when the file is ready for it (nothing pending, open
// for writing, no hand-over per line), else nullptr, and then the line goes
// through FICHIER_ECRIRE_LIGNE. The N bytes written there become the line
// with FICHIER_LIGNE_POSEE.
inline char* FICHIER_PLACE_LIGNE(TFichier& F) {
  if (ETAT().CODE_ES != 0 || F.MODE != TMode::ECRITURE || F.VIDER_PAR_LIGNE) return nullptr;
  return reinterpret_cast<char*>(F.FLUX->OCTETS + F.FLUX->FIN);
}
inline void FICHIER_LIGNE_POSEE(TFichier& F, size_t N) { FLUX_POSER(*F.FLUX, N); }
void FICHIER_OUVRIR(TFichier& F);
bool FICHIER_FIN_LENT(TFichier& F);
// Inline for its usual case, a file open for reading with bytes in its
// buffer; it cannot fail (a refused refill leaves its code pending).
inline bool FICHIER_FIN(TFichier& F) {
  if (F.MODE == TMode::LECTURE && ETAT().CODE_ES == 0 && F.FLUX->POS < F.FLUX->FIN)
    return F.FLUX->OCTETS[F.FLUX->POS] == OCTET_FIN;
  return FICHIER_FIN_LENT(F);
}
// The rest of the current line, without its line end, then that line end
// skipped (FLUX_LIRE_LIGNE, then FLUX_SAUTER_LIGNE). The text is where it
// lies in the file's buffer when it can be, else in STOCKAGE (its storage is
// reused from line to line); it lasts until the file is read again.
std::string_view FICHIER_PRENDRE_LIGNE(TFichier& F, std::string& STOCKAGE);
// The same, and where the line's first SEP is (npos for none), found in the
// same scan as its end.
std::string_view FICHIER_PRENDRE_LIGNE(TFichier& F, std::string& STOCKAGE, uint8_t SEP, size_t& OU_SEP);
// Its usual case inline: the file open for reading, nothing pending, and the
// line with its whole line end in the buffer; then L and OU_SEP are what
// FICHIER_PRENDRE_LIGNE would give, and true. Else false and nothing read,
// for FICHIER_PRENDRE_LIGNE to run. It calls nothing and cannot fail, so a
// failure of the line's take is reported at the caller's call of
// FICHIER_PRENDRE_LIGNE.
inline bool FICHIER_LIGNE_EN_PLACE(TFichier& F, uint8_t SEP, std::string_view& L, size_t& OU_SEP) {
  return F.MODE == TMode::LECTURE && ETAT().CODE_ES == 0 && FLUX_LIGNE_EN_PLACE(*F.FLUX, SEP, L, OU_SEP);
}
void FICHIER_FERMER(TFichier& F);

}  // namespace Flux
