// Where a failure arose and the report of it, from a stack walk and symbols
// that the fake platform gives: the walk that the raise asks of the failures'
// platform, the symbols that the report asks of its own; so the callers kept
// and every byte of the report are known in advance, whatever the build.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "failure/Exceptions.h"
#include "failure/Lever.h"
#include "failure/PlateformeDesEchecs.h"
#include "failure/Rapport.h"
#include "platform/Codes.h"
#include "programme/Programme.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"

namespace {

// The location that the raises below are given: no return address of this
// program, so only the fake's stack can hold it.
constexpr uintptr_t LIEU = 0x1234;

class EchecPile : public TAvecFaussePlateforme {
 protected:
  void SetUp() override {
    TAvecFaussePlateforme::SetUp();
    PREPARER_ECHEC_MEMOIRE();
  }
  // The failure of CODE located at LIEU, on the stack given, and its report
  // on the fake's standard error.
  Exception LEVER(const std::vector<uintptr_t>& PILE, int32_t CODE = CODE_FICHIER_ABSENT) {
    FAUX.PILE_DONNEE = true;
    FAUX.PILE = PILE;
    try {
      LEVER_CODE(CODE, LIEU);
    } catch (const Exception& E) {
      ECRIRE_RAPPORT(E, FAUX.TABLE);
      return E;
    }
    ADD_FAILURE() << "nothing raised";
    return Exception("none");
  }
};

std::vector<uintptr_t> APPELANTS(const Exception& E) { return {E.Appelants, E.Appelants + E.NbAppelants}; }

// Frames 0 and 1 are the locating routine's and the raiser's; the callers
// are the frames after the location, or after the raiser when the location
// is not among the frames searched (the first 64); 16 at most.
TEST_F(EchecPile, AppelantsDeLaPileDonnee) {
  std::vector<uintptr_t> TRENTE, LOIN_63, LOIN_64;
  for (uintptr_t I = 0; I < 30; ++I) TRENTE.push_back(0x100 + I);
  TRENTE[2] = LIEU;
  for (uintptr_t I = 0; I < 70; ++I) LOIN_63.push_back(0x100 + I);
  LOIN_64 = LOIN_63;
  LOIN_63[63] = LIEU;
  LOIN_64[64] = LIEU;
  std::vector<uintptr_t> SEIZE_APRES_TROIS, SEIZE_APRES_DEUX;
  for (uintptr_t I = 3; I < 19; ++I) SEIZE_APRES_TROIS.push_back(0x100 + I);
  for (uintptr_t I = 2; I < 18; ++I) SEIZE_APRES_DEUX.push_back(0x100 + I);
  const struct {
    const char* NOM;
    std::vector<uintptr_t> PILE, APPELANTS;
  } CAS[] = {
      {"vide", {}, {}},
      {"un cadre", {0xA}, {}},
      {"deux cadres", {0xA, 0xB}, {}},
      {"le lieu hors de la pile", {0xA, 0xB, 0xC, 0xD}, {0xC, 0xD}},
      {"le lieu sur la pile", {0xA, 0xB, LIEU, 0xD, 0xE}, {0xD, 0xE}},
      {"le lieu en dernier", {0xA, 0xB, LIEU}, {}},
      {"le lieu avant le leveur", {0xA, LIEU, 0xC}, {0xC}},
      {"seize au plus", TRENTE, SEIZE_APRES_TROIS},
      {"le lieu au dernier cadre cherche", LOIN_63, {}},
      {"le lieu au-dela", LOIN_64, SEIZE_APRES_DEUX},
  };
  for (const auto& C : CAS) {
    FAUX.PILES = 0;
    const Exception E = LEVER(C.PILE);
    EXPECT_EQ(FAUX.PILES, 1) << C.NOM;
    EXPECT_EQ(E.Lieu, LIEU) << C.NOM;
    EXPECT_EQ(APPELANTS(E), C.APPELANTS) << C.NOM;
  }
}

// The report of an empty stack: its four lines, the location alone, whose
// symbols are unknown.
TEST_F(EchecPile, RapportDUnePileVide) {
  (void)LEVER({});
  EXPECT_EQ(FAUX.ECRITURES_ERREUR, (std::vector<std::string>{
                                       "An unhandled exception occurred at $0000000000001234:\r\n",
                                       "EInOutError: File not found\r\n",
                                       "  $0000000000001234\r\n",
                                       "\r\n",
                                   }));
}

// A location line holds what the symbols know, in the report's shapes: a
// line number only with its source, the separator only between a routine
// and a source.
TEST_F(EchecPile, FormesDesLignesDeLieu) {
  const struct {
    PF_SYMBOLE S;
    const char* LIGNE;
  } CAS[] = {
      {{"R", "s/a.cpp", 7}, "  $0000000000001234  R,  line 7 of s/a.cpp"},
      {{"R", "s/a.cpp", 0}, "  $0000000000001234  R,  of s/a.cpp"},
      {{"R", nullptr, 7}, "  $0000000000001234  R"},
      {{"R", nullptr, 0}, "  $0000000000001234  R"},
      {{nullptr, "s/a.cpp", 7}, "  $0000000000001234 line 7 of s/a.cpp"},
      {{nullptr, "s/a.cpp", 0}, "  $0000000000001234 of s/a.cpp"},
      {{nullptr, nullptr, 7}, "  $0000000000001234"},
      {{nullptr, nullptr, 0}, "  $0000000000001234"},
  };
  for (const auto& C : CAS) {
    FAUX.SYMBOLES[LIEU] = C.S;
    char L[256];
    const int N = LIGNE_LIEU(LIEU, L, FAUX.TABLE);
    EXPECT_EQ(std::string(L, static_cast<size_t>(N)), C.LIGNE);
  }
}

// A whole report, every byte known: the location named, a caller with its
// source only, one with its routine only, one of which nothing is known.
TEST_F(EchecPile, RapportEntierDesSymbolesDonnes) {
  FAUX.SYMBOLES = {
      {LIEU, {"LEVEUR", "src/a.cpp", 12}},
      {0x5678, {nullptr, "src/b.cpp", 0}},
      {0x9ABC, {"APPELANT", nullptr, 0}},
      {0xDEF0, {nullptr, nullptr, 0}},
  };
  (void)LEVER({0xA, 0xB, LIEU, 0x5678, 0x9ABC, 0xDEF0}, CODE_INTERVALLE);
  EXPECT_EQ(FAUX.ERREUR_ECRITE,
            "An unhandled exception occurred at $0000000000001234:\r\n"
            "ERangeError: Range check error\r\n"
            "  $0000000000001234  LEVEUR,  line 12 of src/a.cpp\r\n"
            "  $0000000000005678 of src/b.cpp\r\n"
            "  $0000000000009ABC  APPELANT\r\n"
            "  $000000000000DEF0\r\n"
            "\r\n");
}

// The program top makes its platform the failures' one for the run, and
// gives the one before back when the run ends: the raise walks the run's
// stack, the report is written with the run's symbols.
const TPlateforme* PENDANT = nullptr;
void DIALOGUE_QUI_LEVE() {
  PENDANT = &PLATEFORME_ECHECS();
  LEVER_CODE(CODE_DIVISION_ZERO, LIEU);
}

TEST_F(EchecPile, LeHautDuProgrammeInstalleSaPlateforme) {
  FAUX.PILE_DONNEE = true;
  FAUX.PILE = {0xA};
  FAUX.SYMBOLES[LIEU] = {"DIALOGUE", "d.cpp", 3};
  TPlateforme TABLE = FAUX.TABLE;  // the same operations, at another address
  EXPECT_EQ(EXECUTER_PROGRAMME(TABLE, DIALOGUE_QUI_LEVE), 217);
  EXPECT_EQ(PENDANT, &TABLE);
  EXPECT_EQ(&PLATEFORME_ECHECS(), &FAUX.TABLE);
  EXPECT_EQ(FAUX.PILES, 1);
  EXPECT_EQ(FAUX.ERREUR_ECRITE,
            "An unhandled exception occurred at $0000000000001234:\r\n"
            "EZeroDivide: Floating point division by zero\r\n"
            "  $0000000000001234  DIALOGUE,  line 3 of d.cpp\r\n"
            "\r\n");
}

// The failures' platform without a test's: the system's.
TEST(EchecPlateforme, LaPlateformeDuSystemeSansAutre) {
  const TPlateforme* AVANT = PLATEFORME_ECHECS_INSTALLER(nullptr);
  EXPECT_EQ(&PLATEFORME_ECHECS(), &PF_SYSTEME());
  TPlateforme AUTRE = PF_SYSTEME();
  EXPECT_EQ(PLATEFORME_ECHECS_INSTALLER(&AUTRE), nullptr);
  EXPECT_EQ(&PLATEFORME_ECHECS(), &AUTRE);
  EXPECT_EQ(PLATEFORME_ECHECS_INSTALLER(AVANT), &AUTRE);
}

}  // namespace
