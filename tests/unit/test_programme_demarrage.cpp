// Start-up of the program top: whatever goes wrong once the report can be
// written, the regional settings' read included, ends with the report and 217.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "programme/Programme.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"

namespace {

// Runs the program top on a copy of the fake platform's table whose separator reader throws, with
// a dialogue that only counts its calls, then checks the status, the count and the error text.
int DIALOGUES = 0;
void DIALOGUE_COMPTE() { ++DIALOGUES; }

PF_SEPARATEURS SEPARATEURS_SANS_MEMOIRE() { throw std::bad_alloc(); }
PF_SEPARATEURS SEPARATEURS_EN_ECHEC() { throw std::runtime_error("parametres regionaux illisibles"); }

class DemarrageDuProgramme : public TAvecFaussePlateforme {};

TEST_F(DemarrageDuProgramme, LectureDesSeparateursSousLeRapport) {
  const struct {
    PF_SEPARATEURS (*SEPARATEURS)();
    const char* LIGNE2;
  } CAS[] = {
      {SEPARATEURS_SANS_MEMOIRE, "\r\nEOutOfMemory: Out of memory\r\n"},
      {SEPARATEURS_EN_ECHEC, "\r\nException: parametres regionaux illisibles\r\n"},
  };
  for (const auto& C : CAS) {
    RECOMMENCER();
    DIALOGUES = 0;
    // A copy, so the throwing reader set below does not stay in the fixture's own table.
    TPlateforme TABLE = FAUX.TABLE;
    TABLE.SEPARATEURS = C.SEPARATEURS;
    // If the call throws, this value stays and the 217 check fails as well.
    int STATUT = -1;
    EXPECT_NO_THROW(STATUT = EXECUTER_PROGRAMME(TABLE, DIALOGUE_COMPTE)) << C.LIGNE2;
    EXPECT_EQ(STATUT, 217) << C.LIGNE2;
    EXPECT_EQ(DIALOGUES, 0) << C.LIGNE2;
    // Searching backwards from position 0 matches only at the very start, so nothing may precede
    // the report.
    EXPECT_EQ(FAUX.ERREUR_ECRITE.rfind("An unhandled exception occurred at $", 0), 0u) << FAUX.ERREUR_ECRITE;
    EXPECT_NE(FAUX.ERREUR_ECRITE.find(C.LIGNE2), std::string::npos) << FAUX.ERREUR_ECRITE;
  }
}

}  // namespace
