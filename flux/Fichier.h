// Text files over the platform's file calls, with the 256-byte buffer: create,
// write, close; open, read a line, skip a line end, test the end. An empty
// name is the console: standard output with a hand-over per line, or the
// console's own input stream, so nothing it has taken in is lost. Each
// operation leaves its code pending on failure; the caller follows it with
// IOCHECK().
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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
void FICHIER_ECRIRE(TFichier& F, std::string_view TEXTE);
void FICHIER_ECRIRE_FIN_LIGNE(TFichier& F);
// A whole line: LIGNE holds its text and its line end, CR LF. The same as
// FICHIER_ECRIRE of the text, then FICHIER_ECRIRE_FIN_LIGNE, in one append.
void FICHIER_ECRIRE_LIGNE(TFichier& F, std::string_view LIGNE);
void FICHIER_OUVRIR(TFichier& F);
bool FICHIER_FIN(TFichier& F);
// The rest of the current line into LIGNE (its storage is reused from line
// to line), without its line end.
void FICHIER_LIRE_LIGNE(TFichier& F, std::string& LIGNE);
void FICHIER_SAUTER_FIN_LIGNE(TFichier& F);
// FICHIER_LIRE_LIGNE, then FICHIER_SAUTER_FIN_LIGNE: the line's text, where it
// lies in the file's buffer when it can, else in STOCKAGE. It lasts until the
// file is read again.
std::string_view FICHIER_PRENDRE_LIGNE(TFichier& F, std::string& STOCKAGE);
void FICHIER_FERMER(TFichier& F);

}  // namespace Flux
