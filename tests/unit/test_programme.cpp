// The program top: a normal end, the report for a failure and for anything
// else thrown, and the options answered in place of the dialogue; through the
// fake platform, so that the order of the report and the last output is seen.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "flux/Console.h"
#include "flux/Verif.h"
#include "programme/Programme.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"

using namespace Flux;

namespace {

class HautDuProgramme : public TAvecFaussePlateforme {
 protected:
  std::string TOUT_ECRIT() const { return FAUX.TOUT_ECRIT(); }
};

// The top of the program: a normal end gives 0; a failure gives the report on
// standard error, then what standard output still held, and 217.
int DIALOGUE_NORMAL_APPELS = 0;
void DIALOGUE_NORMAL() {
  ++DIALOGUE_NORMAL_APPELS;
  ECRIRE_TEXTE("fin");
}
void DIALOGUE_EN_ECHEC() {
  ECRIRE_TEXTE("avant");
  (void)LIRE_REEL();  // empty input: 106
  IOCHECK();
  ECRIRE_TEXTE("jamais");
}

TEST_F(HautDuProgramme, FinNormaleOuRapport) {
  EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE_NORMAL), 0);
  EXPECT_EQ(DIALOGUE_NORMAL_APPELS, 1);
  EXPECT_EQ(TOUT_ECRIT(), "fin");
  EXPECT_TRUE(FAUX.ERREUR_ECRITE.empty());

  RECOMMENCER();
  EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE_EN_ECHEC), 217);
  EXPECT_EQ(FAUX.ERREUR_ECRITE.rfind("An unhandled exception occurred at $", 0), 0u) << FAUX.ERREUR_ECRITE;
  EXPECT_NE(FAUX.ERREUR_ECRITE.find("\r\nEInOutError: Invalid input\r\n"), std::string::npos) << FAUX.ERREUR_ECRITE;
  EXPECT_EQ(TOUT_ECRIT(), "avant");
  ASSERT_FALSE(FAUX.JOURNAL.empty());
  EXPECT_EQ(FAUX.JOURNAL.back(), "W:avant");  // flushed after the report
  EXPECT_EQ(ETAT.CODE_ES, 0);
}

// Whatever else is thrown still ends with a report and 217, never an abort:
// a lack of memory where no failure was raised for it is the memory failure.
void DIALOGUE_SANS_MEMOIRE() { throw std::bad_alloc(); }
void DIALOGUE_EXCEPTION_STANDARD() { throw std::length_error("trop long"); }
void DIALOGUE_AUTRE_OBJET() { throw 42; }

TEST_F(HautDuProgramme, SansGenreDEchec) {
  const struct {
    void (*DIALOGUE)();
    const char* LIGNE2;
  } CAS[] = {
      {DIALOGUE_SANS_MEMOIRE, "\r\nEOutOfMemory: Out of memory\r\n"},
      {DIALOGUE_EXCEPTION_STANDARD, "\r\nException: trop long\r\n"},
      {DIALOGUE_AUTRE_OBJET, "\r\nException: Unknown exception\r\n"},
  };
  for (const auto& C : CAS) {
    RECOMMENCER();
    EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, C.DIALOGUE), 217) << C.LIGNE2;
    EXPECT_EQ(FAUX.ERREUR_ECRITE.rfind("An unhandled exception occurred at $", 0), 0u) << FAUX.ERREUR_ECRITE;
    EXPECT_NE(FAUX.ERREUR_ECRITE.find(C.LIGNE2), std::string::npos) << FAUX.ERREUR_ECRITE;
    EXPECT_NE(FAUX.ERREUR_ECRITE.find("EXECUTER_PROGRAMME"), std::string::npos) << FAUX.ERREUR_ECRITE;
  }
}

// The run's state is the running one while the dialogue runs, and the state
// before it is given back when the run ends, normally or with the report.
const Flux::TEtat* ETAT_PENDANT = nullptr;
void DIALOGUE_QUI_NOTE_L_ETAT() {
  ETAT_PENDANT = &ETAT();
  ECRIRE_TEXTE("fin");
}
void DIALOGUE_QUI_NOTE_L_ETAT_ET_ECHOUE() {
  DIALOGUE_QUI_NOTE_L_ETAT();
  DIALOGUE_EN_ECHEC();
}

TEST_F(HautDuProgramme, EtatRenduALaFin) {
  const struct {
    void (*DIALOGUE)();
    int STATUT;
  } CAS[] = {{DIALOGUE_QUI_NOTE_L_ETAT, 0}, {DIALOGUE_QUI_NOTE_L_ETAT_ET_ECHOUE, 217}};
  for (const auto& C : CAS) {
    RECOMMENCER();
    ETAT_PENDANT = nullptr;
    EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, C.DIALOGUE), C.STATUT);
    EXPECT_NE(ETAT_PENDANT, nullptr);
    EXPECT_NE(ETAT_PENDANT, &ETAT) << C.STATUT;
    EXPECT_EQ(&Flux::ETAT(), &ETAT) << C.STATUT;
  }
}

// Exactly one argument, --help or --version: the text instead of the dialogue.
TEST_F(HautDuProgramme, Options) {
  const TPresentation P = {"aide\r\n", "nom 1.0\r\n", "nom(1)"};
  const char* AIDE[] = {"prog", "--help"};
  const char* VERSION[] = {"prog", "--version"};
  const char* DEUX[] = {"prog", "--help", "--version"};
  const char* AUTRE[] = {"prog", "-h"};
  const struct {
    int ARGC;
    const char* const* ARGV;
    const char* SORTIE;
    int APPELS;
  } CAS[] = {{2, AIDE, "aide\r\n", 0}, {2, VERSION, "nom 1.0\r\n", 0}, {3, DEUX, "fin", 1},
             {2, AUTRE, "fin", 1}, {1, AIDE, "fin", 1}};
  for (const auto& C : CAS) {
    RECOMMENCER();
    DIALOGUE_NORMAL_APPELS = 0;
    EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE_NORMAL, C.ARGC, C.ARGV, &P), 0);
    EXPECT_EQ(DIALOGUE_NORMAL_APPELS, C.APPELS) << C.SORTIE;
    EXPECT_EQ(TOUT_ECRIT(), C.SORTIE);
  }
}

// A statement longer than the buffer whose first hand-over is refused: the
// refusal is pending from then on, so nothing more of it is handed over, and
// the run ends with the report.
TEST_F(HautDuProgramme, InstructionLongueRefuseeNeDonneRienDePlus) {
  const std::string LONG(1000, 'a');
  const std::string TEXTE = LONG + "\r\n";
  const TPresentation P = {TEXTE.c_str(), "nom 1.0\r\n", "nom(1)"};
  const char* AIDE[] = {"prog", "--help"};
  ASSERT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE_NORMAL, 2, AIDE, &P), 0);
  ASSERT_EQ(TOUT_ECRIT(), TEXTE);  // more than one buffer's worth
  int PREMIERE = -1;
  for (size_t I = 0; I < FAUX.OPERATIONS.size() && PREMIERE < 0; ++I)
    if (FAUX.OPERATIONS[I] == "ecrire sortie") PREMIERE = static_cast<int>(I);
  ASSERT_GE(PREMIERE, 0);
  RECOMMENCER();
  FAUX.OPERATION_REFUSEE_A = PREMIERE;
  EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE_NORMAL, 2, AIDE, &P), 217);
  EXPECT_EQ(TOUT_ECRIT(), "");
  EXPECT_NE(FAUX.ERREUR_ECRITE.find("\r\nEInOutError: Disk Full\r\n"), std::string::npos) << FAUX.ERREUR_ECRITE;
}

// Whatever goes wrong once the report can be written, the regional settings'
// read at start-up included, ends with the report and 217, and no dialogue.
PF_SEPARATEURS SEPARATEURS_SANS_MEMOIRE() { throw std::bad_alloc(); }
PF_SEPARATEURS SEPARATEURS_EN_ECHEC() { throw std::runtime_error("parametres regionaux illisibles"); }

TEST_F(HautDuProgramme, LectureDesSeparateursSousLeRapport) {
  const struct {
    PF_SEPARATEURS (*SEPARATEURS)();
    const char* LIGNE2;
  } CAS[] = {
      {SEPARATEURS_SANS_MEMOIRE, "\r\nEOutOfMemory: Out of memory\r\n"},
      {SEPARATEURS_EN_ECHEC, "\r\nException: parametres regionaux illisibles\r\n"},
  };
  for (const auto& C : CAS) {
    RECOMMENCER();
    DIALOGUE_NORMAL_APPELS = 0;
    TPlateforme TABLE = FAUX.TABLE;
    TABLE.SEPARATEURS = C.SEPARATEURS;
    int STATUT = -1;
    EXPECT_NO_THROW(STATUT = EXECUTER_PROGRAMME(TABLE, DIALOGUE_NORMAL)) << C.LIGNE2;
    EXPECT_EQ(STATUT, 217) << C.LIGNE2;
    EXPECT_EQ(DIALOGUE_NORMAL_APPELS, 0) << C.LIGNE2;
    EXPECT_EQ(FAUX.ERREUR_ECRITE.rfind("An unhandled exception occurred at $", 0), 0u) << FAUX.ERREUR_ECRITE;
    EXPECT_NE(FAUX.ERREUR_ECRITE.find(C.LIGNE2), std::string::npos) << FAUX.ERREUR_ECRITE;
  }
}

// The usage text's marked words are those of the platform the program runs
// on, each mark replaced wherever it stands, the reference asked for the
// program's own page (none when it names none); the rest of the text is
// written as it is.
TEST_F(HautDuProgramme, AideAuxMotsDuSysteme) {
  const char* AIDE[] = {"prog", "--help"};
  const char* const TEXTE = "{renvoi}: {separateur}, {separateur} {x}\r\n{renvoi}";
  const struct {
    const char* PAGE;
    const char* SORTIE;
    const char* PAGE_DEMANDEE;
  } CAS[] = {
      {"nom(1)", "voir nom(1): les reglages du faux, les reglages du faux {x}\r\nvoir nom(1)", "nom(1)"},
      {nullptr, "voir : les reglages du faux, les reglages du faux {x}\r\nvoir ", ""},
  };
  for (const auto& C : CAS) {
    RECOMMENCER();
    const TPresentation P = {TEXTE, "nom 1.0\r\n", C.PAGE};
    EXPECT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE_NORMAL, 2, AIDE, &P), 0);
    EXPECT_EQ(TOUT_ECRIT(), C.SORTIE);
    EXPECT_EQ(FAUX.PAGES, std::vector<std::string>(1, C.PAGE_DEMANDEE));
  }
}

// The system's own words hold no mark of their own, so none is replaced twice.
TEST(AideDuSysteme, MotsSansMarque) {
  const std::string R = PF_SYSTEME().RENVOI("nom(1)"), S = PF_SYSTEME().ORIGINE_SEPARATEUR();
  EXPECT_FALSE(R.empty());
  EXPECT_FALSE(S.empty());
  EXPECT_EQ(S.find('{'), std::string::npos);
  EXPECT_EQ(R.find('{'), std::string::npos);
}

}  // namespace
