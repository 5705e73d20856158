// Each failure point names itself: both whole dialogues run on the fake
// platform with a small typed session, the N-th platform operation refused,
// for every N. The report's first location line must name the routine that
// performed the operation and the line of the input/output check that
// follows the operation's call. That check is named by its routine and its
// rank among the routine's checks, and its line is the one that the check
// itself declares (flux/Verif.h), not the debug information under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "flux/Verif.h"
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
// report names it, and the rank (from 0, in the order of their lines) of the
// check after the operation's call among that routine's checks.
struct TPoint {
  std::string OPERATION;  // as the fake records it
  std::string ROUTINE;
  int RANG;
  // What the routine still asks of the platform after the refusal: a close
  // gives the handle back whatever its last block gave.
  std::vector<std::string> ENCORE = {};
  // For a routine that others share: the routines that must follow it, in
  // order, on the report's next location lines, and their sources.
  struct TAppelant {
    std::string ROUTINE, SOURCE;
  };
  std::vector<TAppelant> APPELANTS = {};
};

// The routine of a check, as the report names it: its inscription holds the
// full name of the check's own frame, "static Flux::TLieuSource
// UTableau::SAISIE(UTableau::TTableau&)::VERIF_ICI_::LIEU()"; the routine is
// the name before the first "(", without what comes before it.
std::string ROUTINE_DE(const Flux::TVerification& V) {
  const std::string_view N = V.LIEU.ROUTINE;
  const std::string_view AVANT = N.substr(0, N.find('('));
  const size_t BLANC = AVANT.rfind(' ');
  return std::string(BLANC == std::string_view::npos ? AVANT : AVANT.substr(BLANC + 1));
}

struct TLieu {
  std::string ROUTINE, SOURCE;
  int LIGNE = 0;
};

// The checks of ROUTINE, in the order of their lines.
std::vector<TLieu> VERIFICATIONS_DE(const std::string& ROUTINE) {
  std::vector<TLieu> R;
  for (const Flux::TVerification* V = Flux::VERIFICATIONS(); V != nullptr; V = V->SUIVANTE) {
    if (ROUTINE_DE(*V) == ROUTINE)
      R.push_back({ROUTINE, V->LIEU.FICHIER, static_cast<int>(V->LIEU.LIGNE)});
  }
  std::sort(R.begin(), R.end(), [](const TLieu& A, const TLieu& B) { return A.LIGNE < B.LIGNE; });
  return R;
}

// The location line K (from 0) of the report: "  $" and 16 digits, "  ", the
// routine, ",  line ", the line, " of ", the source.
TLieu LIEU(const std::string& RAPPORT, size_t K) {
  std::vector<std::string> L;
  for (size_t D = 0, F; (F = RAPPORT.find("\r\n", D)) != std::string::npos; D = F + 2)
    L.push_back(RAPPORT.substr(D, F - D));
  TLieu R;
  if (L.size() < 3 + K || L[2 + K].size() < 21) return R;
  const std::string T = L[2 + K].substr(21);
  const size_t V = T.find(",  line "), O = T.find(" of ");
  if (V == std::string::npos || O == std::string::npos || O < V) return R;
  R.ROUTINE = T.substr(0, V);
  R.LIGNE = std::atoi(T.substr(V + 8, O - V - 8).c_str());
  R.SOURCE = T.substr(O + 4);
  return R;
}

// The callers that the reports of the shared routines must show.
const std::string FICHIER_TEXTE = "Unites/UFichierTexte.cpp";
const TPoint::TAppelant VECPROD = {"Vecprod::DIALOGUE", "vecprod/Dialogue.cpp"};
const TPoint::TAppelant VECSHOW = {"Vecshow::DIALOGUE", "vecshow/Dialogue.cpp"};
const TPoint::TAppelant SAUVER_TWIN = {"UFichierTexte::SAUVER_TWIN", FICHIER_TEXTE};
const TPoint::TAppelant CHARGER_TWIN = {"UFichierTexte::CHARGER_TWIN", FICHIER_TEXTE};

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
      const std::vector<TLieu> VERIFS = VERIFICATIONS_DE(P.ROUTINE);
      ASSERT_LT(P.RANG, static_cast<int>(VERIFS.size())) << CAS << ": the routine has fewer checks";
      const TLieu& ATTENDU = VERIFS[static_cast<size_t>(P.RANG)];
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
      const TLieu L = LIEU(FAUX.ERREUR_ECRITE, 0);
      EXPECT_EQ(L.ROUTINE, P.ROUTINE) << CAS << "\n" << FAUX.ERREUR_ECRITE;
      EXPECT_EQ(L.SOURCE, ATTENDU.SOURCE) << CAS;
      EXPECT_EQ(L.LIGNE, ATTENDU.LIGNE) << CAS << "\n" << FAUX.ERREUR_ECRITE;
      for (size_t K = 0; K < P.APPELANTS.size(); ++K) {
        const TLieu A = LIEU(FAUX.ERREUR_ECRITE, K + 1);
        EXPECT_EQ(A.ROUTINE, P.APPELANTS[K].ROUTINE) << CAS << "\n" << FAUX.ERREUR_ECRITE;
        EXPECT_EQ(A.SOURCE, P.APPELANTS[K].SOURCE) << CAS;
      }
      FERMER_RESTES();
    }
  }
};

TEST_F(PointsDEchec, ChaqueOperationDeVecprod) {
  // Typed as on a terminal, one line per read, but that the count's line,
  // the first element's and the name's end in a second read: the skips after
  // them read too. Seven lines of 37 bytes fill the file's buffer once.
  const std::string TIERS = "0.333333333333333";
  std::vector<std::string> M = {"7 ", "\n"};
  // The dialogue's checks: 0 and 1 "n = " (its text, its statement's end), 2
  // the count, 3 its line skip; 4 and 5 "Produit croise = "; 6 to 8 the
  // result, its line end, its statement's end; 9 the wait for Enter. The
  // name's, DEMANDER_NOM's, below it: 0 the prompt, 1 the name, 2 its line
  // skip.
  std::vector<TPoint> P = {
      {"ecrire sortie", "Vecprod::DIALOGUE", 1},
      {"lire entree", "Vecprod::DIALOGUE", 2},
      {"lire entree", "Vecprod::DIALOGUE", 3},
  };
  // SAISIE's checks: 0 the prompt, 1 the real, 2 the line skip.
  for (int VECTEUR = 0; VECTEUR < 2; ++VECTEUR) {
    for (int I = 0; I < 7; ++I) {
      P.push_back({"ecrire sortie", "UTableau::SAISIE", 0});
      P.push_back({"lire entree", "UTableau::SAISIE", 1});
      if (I == 0) {
        M.insert(M.end(), {TIERS + " ", "\n"});
        P.push_back({"lire entree", "UTableau::SAISIE", 2});
      } else {
        M.push_back(TIERS + "\n");
      }
    }
  }
  M.insert(M.end(), {REP + "/v.txt\r", "\n", "\n"});
  // SAUVER_TWIN's checks, in the writer it shares with SAUVER: 0 the create,
  // 1 a line, 2 the close.
  const std::vector<TPoint> FIN = {
      {"ecrire sortie", "Vecprod::DIALOGUE", 5},
      {"ecrire sortie", "Vecprod::DIALOGUE", 8},
      {"ecrire sortie", "Flux::DEMANDER_NOM", 0, {}, {VECPROD}},
      {"lire entree", "Flux::DEMANDER_NOM", 1, {}, {VECPROD}},
      {"lire entree", "Flux::DEMANDER_NOM", 2, {}, {VECPROD}},
      {"creer", "UFichierTexte::SAUVER_VECTEURS", 0, {}, {SAUVER_TWIN, VECPROD}},
      {"ecrire fichier", "UFichierTexte::SAUVER_VECTEURS", 1, {}, {SAUVER_TWIN, VECPROD}},
      {"ecrire fichier", "UFichierTexte::SAUVER_VECTEURS", 2, {"fermer"}, {SAUVER_TWIN, VECPROD}},
      {"fermer", "UFichierTexte::SAUVER_VECTEURS", 2, {}, {SAUVER_TWIN, VECPROD}},
      {"lire entree", "Vecprod::DIALOGUE", 9},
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
  // The dialogue's checks: 0 "Tableau 1 :", 1 "Tableau 2 :", 2 the wait for
  // Enter; DEMANDER_NOM's: 0 the prompt, 1 the name, 2 its line skip.
  // CHARGER_TWIN's, in the reader it shares with CHARGER: 0 the open, 1 the
  // end test, 2 a line, 3 the close.
  std::vector<TPoint> P = {
      {"ecrire sortie", "Flux::DEMANDER_NOM", 0, {}, {VECSHOW}},
      {"lire entree", "Flux::DEMANDER_NOM", 1, {}, {VECSHOW}},
      {"lire entree", "Flux::DEMANDER_NOM", 2, {}, {VECSHOW}},
      {"ouvrir", "UFichierTexte::CHARGER_VECTEURS", 0, {}, {CHARGER_TWIN, VECSHOW}},
      {"lire fichier", "UFichierTexte::CHARGER_VECTEURS", 1, {}, {CHARGER_TWIN, VECSHOW}},
      {"lire fichier", "UFichierTexte::CHARGER_VECTEURS", 2, {}, {CHARGER_TWIN, VECSHOW}},
      {"lire fichier", "UFichierTexte::CHARGER_VECTEURS", 1, {}, {CHARGER_TWIN, VECSHOW}},
      {"fermer", "UFichierTexte::CHARGER_VECTEURS", 3, {}, {CHARGER_TWIN, VECSHOW}},
  };
  // AFFICHER's checks: one for each frame line, 0 to 2 for the three before
  // the elements; 3 an element's prompt, 4 its real and line end; 5 the last
  // frame line.
  for (const int TITRE : {0, 1}) {
    P.push_back({"ecrire sortie", "Vecshow::DIALOGUE", TITRE});
    for (const int CADRE : {0, 1, 2}) P.push_back({"ecrire sortie", "UTableau::AFFICHER", CADRE});
    for (int I = 0; I < 2; ++I) {
      P.push_back({"ecrire sortie", "UTableau::AFFICHER", 3});
      P.push_back({"ecrire sortie", "UTableau::AFFICHER", 4});
    }
    P.push_back({"ecrire sortie", "UTableau::AFFICHER", 5});
  }
  P.push_back({"lire entree", "Vecshow::DIALOGUE", 2});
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
  // The checks of the writer and the reader that the twin routines use too:
  // SAUVER's, 0 the create, 1 a line, 2 the close; CHARGER's, 0 the open, 1
  // the end test, 2 a line, 3 the close.
  const TPoint::TAppelant SAUVER = {"UFichierTexte::SAUVER", FICHIER_TEXTE};
  const TPoint::TAppelant CHARGER = {"UFichierTexte::CHARGER", FICHIER_TEXTE};
  const std::vector<TPoint> P = {
      {"creer", "UFichierTexte::SAUVER_VECTEURS", 0, {}, {SAUVER}},
      {"ecrire fichier", "UFichierTexte::SAUVER_VECTEURS", 2, {"fermer"}, {SAUVER}},
      {"fermer", "UFichierTexte::SAUVER_VECTEURS", 2, {}, {SAUVER}},
      {"ouvrir", "UFichierTexte::CHARGER_VECTEURS", 0, {}, {CHARGER}},
      {"lire fichier", "UFichierTexte::CHARGER_VECTEURS", 1, {}, {CHARGER}},
      {"lire fichier", "UFichierTexte::CHARGER_VECTEURS", 2, {}, {CHARGER}},
      {"lire fichier", "UFichierTexte::CHARGER_VECTEURS", 1, {}, {CHARGER}},
      {"fermer", "UFichierTexte::CHARGER_VECTEURS", 3, {}, {CHARGER}},
  };
  PARCOURIR(DIALOGUE_UN_VECTEUR, {}, P);
}

}  // namespace
