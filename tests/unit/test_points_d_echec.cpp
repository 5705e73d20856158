// Each failure point names itself: both whole dialogues run on the fake
// platform with a small typed session, the N-th platform operation refused,
// for every N. The report's first location line must name the routine that
// performed the operation and the line right after its call, which must be
// the input/output check. That line is found by reading the source file for
// the call, not from the debug information under test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Codes.h"
#include "programme/Programme.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"
#include "tests/unit/commun/DossierTemporaire.h"
#include "Unites/UFichierTexte.h"
#include "Unites/UTableau.h"
#include "vecprod/Dialogue.h"
#include "vecshow/Dialogue.h"

namespace {

// Where the failure of one operation must be reported: the routine as the
// report names it, its source file, and texts found in turn in that file,
// each on a later line than the one before; the last is the operation's call.
struct TPoint {
  std::string OPERATION;  // as the fake records it
  std::string ROUTINE;
  std::string SOURCE;
  std::vector<std::string> REPERES;
  // What the routine still asks of the platform after the refusal: a close
  // gives the handle back whatever its last block gave.
  std::vector<std::string> ENCORE = {};
};

std::vector<std::string> LIGNES_DU_SOURCE(const std::string& SOURCE) {
  std::ifstream F(std::string(VEC_SOURCE_DIR) + "/" + SOURCE, std::ios::binary);
  std::vector<std::string> L;
  for (std::string T; std::getline(F, T);) L.push_back(T);
  return L;
}

// The line (from 1) right after the call the texts lead to, or 0 when one
// of them is not found.
int LIGNE_APRES_L_APPEL(const TPoint& P) {
  const std::vector<std::string> L = LIGNES_DU_SOURCE(P.SOURCE);
  size_t DEBUT = 0, I = 0;
  for (const std::string& R : P.REPERES) {
    for (I = DEBUT; I < L.size() && L[I].find(R) == std::string::npos; ++I) {
    }
    if (I == L.size()) return 0;
    DEBUT = I + 1;
  }
  return I + 1 < L.size() && L[I + 1].find("IOCHECK()") != std::string::npos ? static_cast<int>(I) + 2 : 0;
}

struct TLieu {
  std::string ROUTINE, SOURCE;
  int LIGNE = 0;
};

// "  $" and 16 digits, "  ", the routine, ",  line ", the line, " of ", the source.
TLieu PREMIER_LIEU(const std::string& RAPPORT) {
  std::vector<std::string> L;
  for (size_t D = 0, F; (F = RAPPORT.find("\r\n", D)) != std::string::npos; D = F + 2)
    L.push_back(RAPPORT.substr(D, F - D));
  TLieu R;
  if (L.size() < 3 || L[2].size() < 21) return R;
  const std::string T = L[2].substr(21);
  const size_t V = T.find(",  line "), O = T.find(" of ");
  if (V == std::string::npos || O == std::string::npos || O < V) return R;
  R.ROUTINE = T.substr(0, V);
  R.LIGNE = std::atoi(T.substr(V + 8, O - V - 8).c_str());
  R.SOURCE = T.substr(O + 4);
  return R;
}

constexpr int32_t CODE_REFUS = CODE_ERREUR_PERIPHERIQUE;  // 162: "Unknown Run-Time error : 162"

class PointsDEchec : public TAvecFaussePlateforme {
 protected:
  std::string REP;

  void SetUp() override {
    TAvecFaussePlateforme::SetUp();
    REP = NOUVEAU_DOSSIER("vec_points_");
    ASSERT_FALSE(REP.empty());
  }
  void TearDown() override {
    FERMER_RESTES();
    std::error_code ERREUR;
    std::filesystem::remove_all(REP, ERREUR);
    TAvecFaussePlateforme::TearDown();
  }
  // A failure leaves its file open, as the programs leave it to the system.
  void FERMER_RESTES() {
    for (PF_FLUX F : FAUX.OUVERTS) (void)PF_SYSTEME().FERMER(F);
    FAUX.OUVERTS.clear();
  }

  // Runs the dialogue with each operation refused in turn, then with none.
  void PARCOURIR(void (*DIALOGUE)(), const std::vector<std::string>& MORCEAUX,
                 const std::vector<TPoint>& POINTS) {
    // The run without a refusal makes exactly the operations of the table.
    RECOMMENCER();
    FAUX.MORCEAUX = MORCEAUX;
    ASSERT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE), 0) << FAUX.ERREUR_ECRITE;
    std::vector<std::string> NOMS;
    for (const TPoint& P : POINTS) NOMS.push_back(P.OPERATION);
    ASSERT_EQ(FAUX.OPERATIONS, NOMS);
    FERMER_RESTES();

    for (size_t N = 0; N < POINTS.size(); ++N) {
      const TPoint& P = POINTS[N];
      const std::string CAS = "operation " + std::to_string(N) + " (" + P.OPERATION + ", " + P.ROUTINE + ")";
      const int LIGNE = LIGNE_APRES_L_APPEL(P);
      ASSERT_NE(LIGNE, 0) << CAS << ": the call and its check are not in " << P.SOURCE;
      RECOMMENCER();
      FAUX.MORCEAUX = MORCEAUX;
      FAUX.OPERATION_REFUSEE_A = static_cast<int>(N);
      FAUX.CODE_OPERATION = CODE_REFUS;
      EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE), 217) << CAS;
      // The failure stops the dialogue at once: nothing more is asked of the platform.
      ASSERT_GE(FAUX.OPERATIONS.size(), N + 1) << CAS;
      EXPECT_EQ(std::vector<std::string>(FAUX.OPERATIONS.begin() + static_cast<long>(N) + 1, FAUX.OPERATIONS.end()),
                P.ENCORE) << CAS;
      const bool ECRITURE = P.OPERATION.rfind("ecrire", 0) == 0;
      const std::string MESSAGE =
          ECRITURE ? "EInOutError: Disk Full" : "EInOutError: Unknown Run-Time error : " + std::to_string(CODE_REFUS);
      EXPECT_NE(FAUX.ERREUR_ECRITE.find("\r\n" + MESSAGE + "\r\n"), std::string::npos) << CAS << FAUX.ERREUR_ECRITE;
      const TLieu L = PREMIER_LIEU(FAUX.ERREUR_ECRITE);
      EXPECT_EQ(L.ROUTINE, P.ROUTINE) << CAS << "\n" << FAUX.ERREUR_ECRITE;
      EXPECT_EQ(L.SOURCE, P.SOURCE) << CAS;
      EXPECT_EQ(L.LIGNE, LIGNE) << CAS << "\n" << FAUX.ERREUR_ECRITE;
      FERMER_RESTES();
    }
  }
};

const std::string DIALOGUE_VECPROD = "vecprod/Dialogue.cpp";
const std::string DIALOGUE_VECSHOW = "vecshow/Dialogue.cpp";
const std::string TABLEAU = "Unites/UTableau.cpp";
const std::string FICHIER_TEXTE = "Unites/UFichierTexte.cpp";

TEST_F(PointsDEchec, ChaqueOperationDeVecprod) {
  // Typed as on a terminal, one line per read, but that the count's line,
  // the first element's and the name's end in a second read: the skips after
  // them read too. Seven lines of 37 bytes fill the file's buffer once.
  const std::string TIERS = "0.333333333333333";
  std::vector<std::string> M = {"7 ", "\n"};
  std::vector<TPoint> P = {
      {"ecrire sortie", "Vecprod::DIALOGUE", DIALOGUE_VECPROD, {"\"n = \"", "FIN_ECRITURE()"}},
      {"lire entree", "Vecprod::DIALOGUE", DIALOGUE_VECPROD, {"\"n = \"", "LIRE_ENTIER()"}},
      {"lire entree", "Vecprod::DIALOGUE", DIALOGUE_VECPROD, {"LIRE_ENTIER()", "SAUTER_FIN_LIGNE()"}},
  };
  for (int VECTEUR = 0; VECTEUR < 2; ++VECTEUR) {
    for (int I = 0; I < 7; ++I) {
      P.push_back({"ecrire sortie", "UTableau::SAISIE", TABLEAU, {"void SAISIE(", "ECRIRE_TEXTE_FIN("}});
      P.push_back({"lire entree", "UTableau::SAISIE", TABLEAU, {"void SAISIE(", "LIRE_REEL()"}});
      if (I == 0) {
        M.insert(M.end(), {TIERS + " ", "\n"});
        P.push_back({"lire entree", "UTableau::SAISIE", TABLEAU, {"void SAISIE(", "SAUTER_FIN_LIGNE()"}});
      } else {
        M.push_back(TIERS + "\n");
      }
    }
  }
  M.insert(M.end(), {REP + "/v.txt\r", "\n", "\n"});
  const std::vector<TPoint> FIN = {
      {"ecrire sortie", "Vecprod::DIALOGUE", DIALOGUE_VECPROD, {"\"Produit croise = \"", "FIN_ECRITURE()"}},
      {"ecrire sortie", "Vecprod::DIALOGUE", DIALOGUE_VECPROD, {"ECRIRE_REEL(R)", "FIN_ECRITURE()"}},
      {"ecrire sortie", "Vecprod::DIALOGUE", DIALOGUE_VECPROD, {"\"Nom du fichier de sortie : \"", "FIN_ECRITURE()"}},
      {"lire entree", "Vecprod::DIALOGUE", DIALOGUE_VECPROD, {"\"Nom du fichier de sortie : \"", "LIRE_LIGNE()"}},
      {"lire entree", "Vecprod::DIALOGUE", DIALOGUE_VECPROD, {"LIRE_LIGNE()", "SAUTER_FIN_LIGNE()"}},
      {"creer", "UFichierTexte::SAUVER_TWIN", FICHIER_TEXTE, {"void SAUVER_TWIN(", "FICHIER_CREER("}},
      {"ecrire fichier", "UFichierTexte::SAUVER_TWIN", FICHIER_TEXTE, {"void SAUVER_TWIN(", "FICHIER_ECRIRE_LIGNE("}},
      {"ecrire fichier", "UFichierTexte::SAUVER_TWIN", FICHIER_TEXTE, {"void SAUVER_TWIN(", "FICHIER_FERMER("}, {"fermer"}},
      {"fermer", "UFichierTexte::SAUVER_TWIN", FICHIER_TEXTE, {"void SAUVER_TWIN(", "FICHIER_FERMER("}},
      {"lire entree", "Vecprod::DIALOGUE", DIALOGUE_VECPROD, {"SAUVER_TWIN(", "SAUTER_FIN_LIGNE()"}},
  };
  P.insert(P.end(), FIN.begin(), FIN.end());
  PARCOURIR(Vecprod::DIALOGUE, M, P);
}

TEST_F(PointsDEchec, ChaqueOperationDeVecshow) {
  // Two lines, the first across the end of the file's first 256 bytes (its
  // fields padded with blanks), so that taking it reads the file again.
  const std::string NOM = REP + "/v.txt";
  {
    std::ofstream F(NOM, std::ios::binary);
    F << std::string(200, ' ') << "1.5;" << std::string(100, ' ') << "2\r\n-0.25;1E-6\r\n";
  }
  const std::vector<std::string> M = {NOM + "\r", "\n", "\n"};
  std::vector<TPoint> P = {
      {"ecrire sortie", "Vecshow::DIALOGUE", DIALOGUE_VECSHOW, {"\"Nom du fichier a traiter : \"", "FIN_ECRITURE()"}},
      {"lire entree", "Vecshow::DIALOGUE", DIALOGUE_VECSHOW, {"\"Nom du fichier a traiter : \"", "LIRE_LIGNE()"}},
      {"lire entree", "Vecshow::DIALOGUE", DIALOGUE_VECSHOW, {"LIRE_LIGNE()", "SAUTER_FIN_LIGNE()"}},
      {"ouvrir", "UFichierTexte::CHARGER_TWIN", FICHIER_TEXTE, {"void CHARGER_TWIN(", "FICHIER_OUVRIR("}},
      {"lire fichier", "UFichierTexte::CHARGER_TWIN", FICHIER_TEXTE, {"void CHARGER_TWIN(", "FICHIER_FIN("}},
      {"lire fichier", "UFichierTexte::CHARGER_TWIN", FICHIER_TEXTE, {"void CHARGER_TWIN(", "FICHIER_PRENDRE_LIGNE("}},
      {"lire fichier", "UFichierTexte::CHARGER_TWIN", FICHIER_TEXTE, {"void CHARGER_TWIN(", "FICHIER_FIN("}},
      {"fermer", "UFichierTexte::CHARGER_TWIN", FICHIER_TEXTE, {"void CHARGER_TWIN(", "FICHIER_FERMER("}},
  };
  for (const char* TITRE : {"\"Tableau 1 :\"", "\"Tableau 2 :\""}) {
    P.push_back({"ecrire sortie", "Vecshow::DIALOGUE", DIALOGUE_VECSHOW, {TITRE, "FIN_ECRITURE()"}});
    const std::vector<TPoint> CADRE = {
        {"ecrire sortie", "UTableau::AFFICHER", TABLEAU, {"void AFFICHER(", "FIN_ECRITURE()"}},
        {"ecrire sortie", "UTableau::AFFICHER", TABLEAU, {"void AFFICHER(", "\"Affichage du tableau\"", "FIN_ECRITURE()"}},
        {"ecrire sortie", "UTableau::AFFICHER", TABLEAU,
         {"void AFFICHER(", "\"Affichage du tableau\"", "FIN_ECRITURE()", "FIN_ECRITURE()"}},
    };
    P.insert(P.end(), CADRE.begin(), CADRE.end());
    for (int I = 0; I < 2; ++I) {
      P.push_back({"ecrire sortie", "UTableau::AFFICHER", TABLEAU, {"void AFFICHER(", "ECRIRE_TEXTE_FIN("}});
      P.push_back({"ecrire sortie", "UTableau::AFFICHER", TABLEAU, {"void AFFICHER(", "ECRIRE_LIGNE_REEL("}});
    }
    P.push_back({"ecrire sortie", "UTableau::AFFICHER", TABLEAU, {"void AFFICHER(", "ECRIRE_LIGNE_REEL(", "FIN_ECRITURE()"}});
  }
  P.push_back({"lire entree", "Vecshow::DIALOGUE", DIALOGUE_VECSHOW, {"AFFICHER(T2)", "SAUTER_FIN_LIGNE()"}});
  PARCOURIR(Vecshow::DIALOGUE, M, P);
}

// The one-vector routines, which no program calls but the unit offers: a
// dialogue that saves three numbers, then loads a file whose first line lies
// across the end of its first 256 bytes (padded with blanks), so that taking
// it reads the file again.
std::string NOM_UN_VECTEUR, NOM_A_CHARGER;
void DIALOGUE_UN_VECTEUR() {
  UTableau::TTableau T, U;
  UTableau::DIMENSIONNER(T, 3);
  T[0] = 1.5;
  T[1] = -2;
  T[2] = 1E-6;
  UFichierTexte::SAUVER(T, NOM_UN_VECTEUR);
  UFichierTexte::CHARGER(NOM_A_CHARGER, U);
}

TEST_F(PointsDEchec, ChaqueOperationDesRoutinesAUnVecteur) {
  NOM_UN_VECTEUR = REP + "/u.txt";
  NOM_A_CHARGER = REP + "/c.txt";
  {
    std::ofstream F(NOM_A_CHARGER, std::ios::binary);
    F << std::string(300, ' ') << "1.5\r\n-2\r\n";
  }
  const std::vector<TPoint> P = {
      {"creer", "UFichierTexte::SAUVER", FICHIER_TEXTE, {"void SAUVER(", "FICHIER_CREER("}},
      {"ecrire fichier", "UFichierTexte::SAUVER", FICHIER_TEXTE, {"void SAUVER(", "FICHIER_FERMER("}, {"fermer"}},
      {"fermer", "UFichierTexte::SAUVER", FICHIER_TEXTE, {"void SAUVER(", "FICHIER_FERMER("}},
      {"ouvrir", "UFichierTexte::CHARGER", FICHIER_TEXTE, {"void CHARGER(", "FICHIER_OUVRIR("}},
      {"lire fichier", "UFichierTexte::CHARGER", FICHIER_TEXTE, {"void CHARGER(", "FICHIER_FIN("}},
      {"lire fichier", "UFichierTexte::CHARGER", FICHIER_TEXTE, {"void CHARGER(", "FICHIER_PRENDRE_LIGNE("}},
      {"lire fichier", "UFichierTexte::CHARGER", FICHIER_TEXTE, {"void CHARGER(", "FICHIER_FIN("}},
      {"fermer", "UFichierTexte::CHARGER", FICHIER_TEXTE, {"void CHARGER(", "FICHIER_FERMER("}},
  };
  PARCOURIR(DIALOGUE_UN_VECTEUR, {}, P);
}

}  // namespace
