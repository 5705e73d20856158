// A GoogleTest fixture with a fresh fake platform and a fresh run-time state
// on it, made the running program's state for the test's length, the fake
// the failures' platform, and the regional separators at their defaults.
#pragma once
#include <gtest/gtest.h>

#include "Unites/UFichierTexte.h"
#include "failure/PlateformeDesEchecs.h"
#include "flux/Etat.h"
#include "tests/unit/commun/FaussePlateforme.h"

class TAvecFaussePlateforme : public ::testing::Test {
 protected:
  TFaussePlateforme FAUX;
  Flux::TEtat ETAT{FAUX.TABLE};
  Flux::TEtat* AVANT = nullptr;
  const TPlateforme* PF_AVANT = nullptr;
  void SetUp() override {
    AVANT = Flux::ETAT_INSTALLER(&ETAT);
    PF_AVANT = PLATEFORME_ECHECS_INSTALLER(&FAUX.TABLE);
    UFichierTexte::FIXER_SEPARATEURS({});
  }
  void TearDown() override {
    PLATEFORME_ECHECS_INSTALLER(PF_AVANT);
    Flux::ETAT_INSTALLER(AVANT);
    UFichierTexte::FIXER_SEPARATEURS({});
  }
  // A fresh fake and a fresh state in their places, for the next case of a
  // table.
  void RECOMMENCER();
  // The pending code, taken as the input/output check takes it.
  int32_t PRENDRE_CODE() {
    const int32_t C = ETAT.CODE_ES;
    ETAT.CODE_ES = 0;
    return C;
  }
};
