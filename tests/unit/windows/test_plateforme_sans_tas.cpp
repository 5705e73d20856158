// The file calls answer with a code whatever memory is left: none of them
// asks the heap, so that a name, however long, is never turned into a memory
// failure reported at the program's top instead of its own code after the
// operation. This test binary's operator new refuses, while a call runs, and
// counts what it was asked.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/Codes.h"
#include "platform/Plateforme.h"

namespace {

bool REFUSER = false;
int DEMANDES = 0;

}  // namespace

// As the standard one does, outside the calls looked at: the heap, then the
// handler that the programs install, then std::bad_alloc. The runtime's
// operator delete gives the memory back to the same heap.
void* operator new(std::size_t N) {
  if (REFUSER) {
    ++DEMANDES;
    throw std::bad_alloc();
  }
  for (;;) {
    if (void* P = std::malloc(N == 0 ? 1 : N)) return P;
    const std::new_handler GESTIONNAIRE = std::get_new_handler();
    if (GESTIONNAIRE == nullptr) throw std::bad_alloc();
    GESTIONNAIRE();
  }
}

namespace {

// One call with the heap refused: its answer, whether it threw, and how many
// requests it made.
struct TSansTas {
  PF_ISSUE R;
  bool LANCE;
  int DEMANDES;
};
template <class APPEL>
TSansTas SANS_TAS(APPEL A) {
  TSansTas T = {PF_SUCCES, false, 0};
  DEMANDES = 0;
  REFUSER = true;
  try {
    T.R = A();
  } catch (...) {
    T.LANCE = true;
  }
  REFUSER = false;
  T.DEMANDES = DEMANDES;
  return T;
}

int32_t CODE_DE(PF_ISSUE R) { return !R.ECHEC ? 0 : R.CODE != 0 ? R.CODE : -1; }

class PlateformeSansTas : public ::testing::Test {
 protected:
  void SetUp() override {
    char TEMP[MAX_PATH + 1];
    ASSERT_GT(GetTempPathA(sizeof TEMP, TEMP), 0u);
    char NOM[MAX_PATH + 1];
    ASSERT_NE(GetTempFileNameA(TEMP, "vec", 0, NOM), 0u);
    DeleteFileA(NOM);
    ASSERT_TRUE(CreateDirectoryA(NOM, nullptr));
    REP = NOM;
  }
  void TearDown() override {
    DeleteFileA((REP + "\\v.txt").c_str());
    RemoveDirectoryA(REP.c_str());
  }
  std::string REP;
};

// Names that the system takes, and names that it or the layer refuses, every
// one of them longer than a string keeps without the heap.
TEST_F(PlateformeSansTas, CreerOuvrirFermer) {
  std::string PARTS_COURTES;
  while (PARTS_COURTES.size() < 300) PARTS_COURTES += "ddddddddd\\";
  PARTS_COURTES += "x.txt";
  const struct {
    std::string NOM;
    int32_t CREATION, OUVERTURE;
  } CAS[] = {
      {REP + "\\v.txt", 0, 0},
      {REP + "\\nodir\\x.txt", CODE_NOM_INVALIDE, CODE_NOM_INVALIDE},
      {REP + "\\", CODE_ACCES_REFUSE, CODE_ACCES_REFUSE},
      {REP + "\\" + std::string(300, 'n'), CODE_NOM_INVALIDE, CODE_NOM_INVALIDE},
      {REP + "\\" + PARTS_COURTES, CODE_NOM_INVALIDE, CODE_NOM_INVALIDE},
      {REP + "\\" + std::string(40000, 'n'), CODE_NOM_INVALIDE, CODE_NOM_INVALIDE},
      {REP + "\\a?b.txt", CODE_CARACTERE_INTERDIT, CODE_CARACTERE_INTERDIT},
  };
  for (const auto& C : CAS) {
    PF_FLUX F = 0;
    const TSansTas CREATION = SANS_TAS([&] { return PF_SYSTEME().CREER(C.NOM.data(), C.NOM.size(), &F); });
    EXPECT_FALSE(CREATION.LANCE) << C.NOM.size();
    EXPECT_EQ(CREATION.DEMANDES, 0) << C.NOM.size();
    EXPECT_EQ(CODE_DE(CREATION.R), C.CREATION) << C.NOM.size();
    if (!CREATION.R.ECHEC) {
      const TSansTas FERMETURE = SANS_TAS([&] { return PF_SYSTEME().FERMER(F); });
      EXPECT_EQ(FERMETURE.DEMANDES, 0);
      EXPECT_EQ(CODE_DE(FERMETURE.R), 0);
    }
    const TSansTas OUVERTURE = SANS_TAS([&] { return PF_SYSTEME().OUVRIR(C.NOM.data(), C.NOM.size(), &F); });
    EXPECT_FALSE(OUVERTURE.LANCE) << C.NOM.size();
    EXPECT_EQ(OUVERTURE.DEMANDES, 0) << C.NOM.size();
    EXPECT_EQ(CODE_DE(OUVERTURE.R), C.OUVERTURE) << C.NOM.size();
    if (!OUVERTURE.R.ECHEC) PF_SYSTEME().FERMER(F);
  }
}

}  // namespace
