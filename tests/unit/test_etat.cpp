// The run-time state before one is installed: every console and file
// operation does nothing, and the check after it raises a failure that says
// so, the same at every later check, rather than reading through a null
// pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Unites/UFichierTexte.h"
#include "Unites/UTableau.h"
#include "failure/Exceptions.h"
#include "flux/Console.h"
#include "flux/Etat.h"
#include "flux/Verif.h"
#include "tests/unit/commun/DossierTemporaire.h"
#include "tests/unit/commun/FaussePlateforme.h"

using namespace Flux;

namespace {

const std::string MESSAGE = "Run-time state used before it was installed";

// The failure that OPERATION raises, its kind's name and message; a test
// failure when it raises nothing.
std::string ECHEC_DE(const std::function<void()>& OPERATION) {
  try {
    OPERATION();
  } catch (const Exception& E) {
    return std::string(E.NOM()) + ": " + E.Message;
  }
  return "nothing raised";
}

// No state installed for the test's length, whatever the tests before left.
class SansEtat : public ::testing::Test {
 protected:
  TEtat* AVANT = nullptr;
  void SetUp() override { AVANT = ETAT_INSTALLER(nullptr); }
  void TearDown() override { ETAT_INSTALLER(AVANT); }
};

TEST_F(SansEtat, ChaqueOperationEchoueASaVerification) {
  const std::string REP = NOUVEAU_DOSSIER("vec_sans_etat_");
  ASSERT_FALSE(REP.empty());
  const std::string NOM = REP + "/f.txt";
  const struct {
    const char* NOM;
    std::function<void()> OPERATION;
  } CAS[] = {
      {"texte", [] { ECRIRE_TEXTE("x"); IOCHECK(); }},
      {"piece", [] { ECRIRE_TEXTE_FIN("x"); IOCHECK(); }},
      {"fin d'ecriture", [] { FIN_ECRITURE(); IOCHECK(); }},
      {"reel ecrit", [] { ECRIRE_REEL(1.5); IOCHECK(); }},
      {"entier lu", [] { (void)LIRE_ENTIER(); IOCHECK(); }},
      {"reel lu", [] { (void)LIRE_REEL(); IOCHECK(); }},
      {"ligne lue", [] { (void)LIRE_LIGNE(); IOCHECK(); }},
      {"saut de ligne", [] { SAUTER_FIN_LIGNE(); IOCHECK(); }},
      {"saisie", [] {
         UTableau::TTableau T;
         UTableau::DIMENSIONNER(T, 1);
         UTableau::SAISIE(T);
       }},
      {"sauvegarde", [&NOM] {
         UTableau::TTableau T;
         UTableau::DIMENSIONNER(T, 1);
         UFichierTexte::SAUVER_TWIN(T, T, NOM);
       }},
      {"chargement", [&NOM] {
         UTableau::TTableau T1, T2;
         UFichierTexte::CHARGER_TWIN(NOM, T1, T2);
       }},
  };
  for (const auto& C : CAS) {
    EXPECT_EQ(ECHEC_DE(C.OPERATION), "Exception: " + MESSAGE) << C.NOM;
    // Raised again at the next check: the state of no program keeps its code.
    EXPECT_EQ(ECHEC_DE([] { IOCHECK(); }), "Exception: " + MESSAGE) << C.NOM;
  }
  // The save made no file: nothing reached a system.
  EXPECT_FALSE(std::filesystem::exists(NOM));
  std::error_code ERREUR;
  std::filesystem::remove_all(REP, ERREUR);
}

// Taking a state away brings the state of no program back, and installing
// one after it gives nullptr for the one before.
TEST_F(SansEtat, InstallerEtRetirer) {
  TFaussePlateforme FAUX;
  TEtat E{FAUX.TABLE};
  EXPECT_EQ(ETAT_INSTALLER(&E), nullptr);
  ECRIRE_TEXTE_FIN("x");
  EXPECT_EQ(ECHEC_DE([] { IOCHECK(); }), "nothing raised");
  EXPECT_EQ(FAUX.TOUT_ECRIT(), "x");
  EXPECT_EQ(ETAT_INSTALLER(nullptr), &E);
  EXPECT_EQ(ECHEC_DE([] { IOCHECK(); }), "Exception: " + MESSAGE);
}

}  // namespace
