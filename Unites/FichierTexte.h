// Text files of the twin-vector unit: create, write, close; open, read a line,
// skip a line end, test the end. Each operation leaves its code pending on
// failure; the caller follows it with IOCHECK().
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "Unites/Tampons.h"

namespace UFichierTexte {

enum class TEtat { FERME, LECTURE, ECRITURE };

struct TFichierTexte {
  std::string NOM;
  TEtat ETAT = TEtat::FERME;
  bool STANDARD = false;          // empty name: the program's standard input or output
  bool VIDER_PAR_LIGNE = false;   // standard output: every line end hands the buffer on
  UTableau::TTamponSortie SORTIE;
  UTableau::TTamponEntree ENTREE_PROPRE;
  UTableau::TTamponEntree* ENTREE = nullptr;  // own buffer, or the console's for an empty name
};

// An operation on a file that is not open in the needed direction.
constexpr int32_t CODE_FICHIER_NON_OUVERT = 103;

void ASSIGNER(TFichierTexte& F, std::string_view NOM);
void CREER(TFichierTexte& F);
void ECRIRE(TFichierTexte& F, std::string_view TEXTE);
void ECRIRE_FIN_LIGNE(TFichierTexte& F);
void OUVRIR(TFichierTexte& F);
bool FIN_FICHIER(TFichierTexte& F);
std::string LIRE_LIGNE(TFichierTexte& F);
// As LIRE_LIGNE, into the caller's text (its storage is reused from line to line).
void LIRE_LIGNE(TFichierTexte& F, std::string& LIGNE);
void SAUTER_FIN_LIGNE(TFichierTexte& F);
void FERMER(TFichierTexte& F);

}  // namespace UFichierTexte
