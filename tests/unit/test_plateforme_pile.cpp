// Stack walk and symbols of the program's own code.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Config.h"
#include "platform/Pile.h"

namespace TEMOIN_PILE {

uintptr_t RETOUR_DE_B = 0;
int LIGNE_APPEL = 0;

VEC_HORS_LIGNE int A(uintptr_t* ADRESSES, int MAX) {
  int N = PF_PILE(ADRESSES, MAX);
  asm volatile("" ::: "memory");  // keeps the call above from becoming a jump
  return N;
}

VEC_HORS_LIGNE int B(uintptr_t* ADRESSES, int MAX, double) {
  RETOUR_DE_B = PF_ADRESSE_CODE(__builtin_return_address(0));
  LIGNE_APPEL = __LINE__ + 1;
  int N = A(ADRESSES, MAX);
  asm volatile("" ::: "memory");
  return N;
}

struct Foncteur {
  VEC_HORS_LIGNE uintptr_t operator()(int) const {
    uintptr_t R;
    LIGNE_APPEL = __LINE__ + 1;
    R = ICI();
    asm volatile("" ::: "memory");
    return R;
  }
  VEC_HORS_LIGNE static uintptr_t ICI() { return PF_ADRESSE_CODE(__builtin_return_address(0)); }
};

}  // namespace TEMOIN_PILE

namespace {

using namespace TEMOIN_PILE;

std::string TEXTE(const char* P) { return P ? P : "(inconnu)"; }

TEST(PlateformePile, CadresDesAppelantsDepuisLInterieur) {
  uintptr_t ADR[32];
  int N = B(ADR, 32, 0.0);
  ASSERT_GE(N, 3);
  // First the point in A after its call of PF_PILE, then in B after its call
  // of A, then B's own return address.
  PF_SYMBOLE S0 = PF_SYMBOLISER(ADR[0], true);
  EXPECT_EQ(TEXTE(S0.ROUTINE), "TEMOIN_PILE::A");
  PF_SYMBOLE S1 = PF_SYMBOLISER(ADR[1], true);
  EXPECT_EQ(TEXTE(S1.ROUTINE), "TEMOIN_PILE::B");
  EXPECT_EQ(S1.LIGNE, LIGNE_APPEL);
  EXPECT_EQ(ADR[2], RETOUR_DE_B);
}

TEST(PlateformePile, LeMaximumEstRespecte) {
  uintptr_t ADR[4] = {0, 0, 0, 0};
  EXPECT_EQ(B(ADR, 2, 0.0), 2);
  EXPECT_EQ(ADR[2], 0u);
  EXPECT_EQ(B(ADR, 0, 0.0), 0);
}

TEST(PlateformePile, SymboleDUneAdresseDeRetour) {
  const uintptr_t R = Foncteur{}(7);
  PF_SYMBOLE S = PF_SYMBOLISER(R, true);
  // Qualifiers and the parameter list are dropped; the operator keeps its name.
  EXPECT_EQ(TEXTE(S.ROUTINE), "TEMOIN_PILE::Foncteur::operator()");
  EXPECT_EQ(TEXTE(S.SOURCE), "tests/unit/test_plateforme_pile.cpp");
  EXPECT_EQ(S.LIGNE, LIGNE_APPEL);
}

// The return address of a call made by the library's own code, inlined into
// the caller from a header outside the project: that header's path is kept
// whole, absolute as the compiler recorded it.
TEST(PlateformePile, SourceHorsDuProjetGardeSonChemin) {
  const std::function<uintptr_t()> F = &Foncteur::ICI;
  const uintptr_t R = F();
  PF_SYMBOLE S = PF_SYMBOLISER(R, true);
  const std::string SOURCE = TEXTE(S.SOURCE);
  EXPECT_EQ(SOURCE.substr(0, 1), "/") << SOURCE;
  EXPECT_NE(SOURCE.find("/include/"), std::string::npos) << SOURCE;
}

}  // namespace
