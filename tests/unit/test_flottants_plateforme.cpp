// The floating-point control through the platform's table, as the fake sees
// it: the set-up once at start-up, before the dialogue, and what a run does
// when the set-up is refused; the clears and reads of the mean product in
// their order, the replay's included, whose last read names the failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "Unites/UTableau.h"
#include "failure/Exceptions.h"
#include "programme/Programme.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"
#include "tests/unit/commun/DossierTemporaire.h"
#include "vecprod/Dialogue.h"

using namespace UTableau;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr int TOUTES = PF_FE_INVALIDE | PF_FE_ZERO | PF_FE_DEPASSEMENT;

class FlottantsPlateforme : public TAvecFaussePlateforme {};

// The set-up comes first: the dialogue starts with it made, once, and
// nothing else asked of the control yet.
std::string JOURNAL_AU_DIALOGUE;
TFaussePlateforme* FAUX_DU_TEST = nullptr;
void DIALOGUE_QUI_REGARDE() { JOURNAL_AU_DIALOGUE = FAUX_DU_TEST->FPU_JOURNAL; }

TEST_F(FlottantsPlateforme, ReglageAvantLeDialogue) {
  for (const bool REFUSE : {false, true}) {
    RECOMMENCER();
    FAUX_DU_TEST = &FAUX;
    FAUX.FPU_INIT_REFUSE = REFUSE;
    EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE_QUI_REGARDE), 0);
    EXPECT_EQ(JOURNAL_AU_DIALOGUE, REFUSE ? "R" : "I");
  }
}

// A refused set-up leaves the control as the process had it, here with every
// flag raised: the run goes on all the same. Each guarded computation clears
// the flags before it starts, so the product is computed and printed, and a
// fault is still found, and named, by its own conditions.
class ReglageRefuse : public TAvecFaussePlateforme {
 protected:
  std::string REP;
  void SetUp() override {
    TAvecFaussePlateforme::SetUp();
    REP = NOUVEAU_DOSSIER("vec_reglage_");
    ASSERT_FALSE(REP.empty());
  }
  void TearDown() override {
    std::error_code ERREUR;
    std::filesystem::remove_all(REP, ERREUR);
    TAvecFaussePlateforme::TearDown();
  }
};

TEST_F(ReglageRefuse, LeDialogueVaJusquAuBout) {
  const struct {
    std::string ENTREE;
    int STATUT;
    const char* SORTIE;  // what standard output holds at its end
    const char* ERREUR;  // the report's second line, or nothing
  } CAS[] = {
      {"2\n1\n2\n3\n4\n" + REP + "/v.txt\n\n", 0, "Produit croise =  5.5000000000000000E+000\r\n", ""},
      {"0\n", 217, "n = ", "\r\nEInvalidOp: Invalid floating point operation\r\n"},
      {"1\n1E200\n1E200\n", 217, "case 0 = ", "\r\nEOverflow: Floating point overflow\r\n"},
  };
  for (const auto& C : CAS) {
    RECOMMENCER();
    FAUX.FPU_INIT_REFUSE = true;
    FAUX.FPU_RESTES = TOUTES;
    FAUX.ENTREE_TEXTE(C.ENTREE);
    EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, Vecprod::DIALOGUE), C.STATUT) << C.ENTREE << FAUX.ERREUR_ECRITE;
    EXPECT_EQ(FAUX.FPU_JOURNAL.substr(0, 1), "R") << C.ENTREE;
    const std::string SORTIE = FAUX.TOUT_ECRIT();
    if (C.STATUT == 0) {
      EXPECT_NE(SORTIE.find(C.SORTIE), std::string::npos) << SORTIE;
      EXPECT_EQ(FAUX.ERREUR_ECRITE, "");
    } else {
      EXPECT_EQ(SORTIE.substr(SORTIE.size() - std::string(C.SORTIE).size()), C.SORTIE) << SORTIE;
      EXPECT_NE(FAUX.ERREUR_ECRITE.find(C.ERREUR), std::string::npos) << FAUX.ERREUR_ECRITE;
    }
  }
}

void REMPLIR_DE(TTableau& T, const std::vector<double>& V) {
  DIMENSIONNER(T, static_cast<int64_t>(V.size()));
  for (size_t I = 0; I < V.size(); ++I) T[static_cast<int32_t>(I)] = V[I];
}

// The mean product's calls to the control, in order ("E" a clear, "L" a
// read): the loop between a clear and a read, then the division between
// another two; a fault found after the loop replays it with a clear and a
// read around each operation, up to the one that faulted, whose read raises.
// Flags raised before the product never count: its first clear takes them.
TEST_F(FlottantsPlateforme, AppelsDuProduitDansLOrdre) {
  const struct {
    const char* NOM;
    std::vector<double> T1, T2;
    int RESTES;
    const char* JOURNAL;
    const char* GENRE;  // nullptr: no failure
  } CAS[] = {
      {"sans faute", {1, 2}, {3, 4}, 0, "EL" "EL", nullptr},
      {"drapeaux restes d'avant", {1, 2}, {3, 4}, TOUTES, "EL" "EL", nullptr},
      {"vide: 0/0", {}, {}, 0, "EL" "EL", "EInvalidOp"},
      {"premier produit", {INF, 1}, {0, 1}, 0, "EL" "EL", "EInvalidOp"},
      {"second produit", {1, 1e200, 5}, {1, 1e200, 5}, 0, "EL" "ELEL" "EL", "EOverflow"},
      {"seconde somme", {1e308, 1e308}, {1, 1}, 0, "EL" "ELEL" "ELEL", "EOverflow"},
  };
  for (const auto& C : CAS) {
    TTableau T1, T2;
    REMPLIR_DE(T1, C.T1);
    REMPLIR_DE(T2, C.T2);
    FAUX.FPU_JOURNAL.clear();
    FAUX.FPU_RESTES = C.RESTES;
    const char* GENRE = nullptr;
    try {
      (void)PRODCROISE(T1, T2);
    } catch (const Exception& E) {
      GENRE = E.NOM();
    }
    EXPECT_STREQ(GENRE, C.GENRE) << C.NOM;
    EXPECT_EQ(FAUX.FPU_JOURNAL, C.JOURNAL) << C.NOM;
  }
}

}  // namespace
