// Stack walk and symbols of the program's own code, from the debug
// information in its PE file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/Config.h"
#include "platform/Pile.h"

namespace TEMOIN_PILE_WINDOWS {

// Builds call chains whose callers are known, then checks the walked frames and their symbols
// against what the callers recorded. B and Foncteur overwrite these two globals at each call, so a
// test compares them after its call and before the next.
uintptr_t RETOUR_DE_B = 0;
int LIGNE_APPEL = 0;

PF_NOINLINE int A(uintptr_t* ADRESSES, int MAX) {
  int N = PF_PILE(ADRESSES, MAX);
  asm volatile("" ::: "memory");  // keeps the call above from becoming a jump
  return N;
}

PF_NOINLINE int B(uintptr_t* ADRESSES, int MAX) {
  RETOUR_DE_B = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
  // Names the line just below, so the call must stay directly under this one.
  LIGNE_APPEL = __LINE__ + 1;
  int N = A(ADRESSES, MAX);
  asm volatile("" ::: "memory");
  return N;
}

struct Foncteur {
  PF_NOINLINE uintptr_t operator()(int) const {
    uintptr_t R;
    LIGNE_APPEL = __LINE__ + 1;
    R = ICI();
    asm volatile("" ::: "memory");
    return R;
  }
  // The address returned lies in the caller, just after the call, so its symbol is operator() and
  // not ICI.
  PF_NOINLINE static uintptr_t ICI() { return reinterpret_cast<uintptr_t>(__builtin_return_address(0)); }
};

}  // namespace TEMOIN_PILE_WINDOWS

namespace {

using namespace TEMOIN_PILE_WINDOWS;

// A std::string cannot be built from a null pointer; an unknown symbol compares as text instead.
std::string TEXTE(const char* P) { return P ? P : "(inconnu)"; }

TEST(WindowsPile, CadresEtSymbolesDesAppelants) {
  uintptr_t ADR[32];
  int N = B(ADR, 32);
  // Three frames are read below: ADR[0] in A, ADR[1] in B, ADR[2] in this test, where B returns.
  ASSERT_GE(N, 3);
  EXPECT_EQ(TEXTE(PF_SYMBOLISER(ADR[0], true).ROUTINE), "TEMOIN_PILE_WINDOWS::A");
  PF_SYMBOLE S1 = PF_SYMBOLISER(ADR[1], true);
  EXPECT_EQ(TEXTE(S1.ROUTINE), "TEMOIN_PILE_WINDOWS::B");
  EXPECT_EQ(TEXTE(S1.SOURCE), "tests/windows/test_windows_pile.cpp");
  EXPECT_EQ(S1.LIGNE, LIGNE_APPEL);
  EXPECT_EQ(ADR[2], RETOUR_DE_B);
  // The chain has at least three frames, so a limit of 2 must cut it. This call rewrites
  // RETOUR_DE_B, hence its place after the comparison.
  EXPECT_EQ(B(ADR, 2), 2);
}

TEST(WindowsPile, NomDUnOperateur) {
  const uintptr_t R = Foncteur{}(7);
  PF_SYMBOLE S = PF_SYMBOLISER(R, true);
  EXPECT_EQ(TEXTE(S.ROUTINE), "TEMOIN_PILE_WINDOWS::Foncteur::operator()");
  EXPECT_EQ(TEXTE(S.SOURCE), "tests/windows/test_windows_pile.cpp");
  EXPECT_EQ(S.LIGNE, LIGNE_APPEL);
}

// Outside the program's image: a system library, data, nonsense.
TEST(WindowsPile, HorsDeLImageRienNEstConnu) {
  FARPROC SYSTEME = GetProcAddress(GetModuleHandleA("kernel32.dll"), "WriteFile");
  ASSERT_NE(SYSTEME, nullptr);
  int PILE = 0;
  for (uintptr_t A : {reinterpret_cast<uintptr_t>(SYSTEME) + 4, reinterpret_cast<uintptr_t>(&PILE), uintptr_t{0},
                      uintptr_t{1}, ~uintptr_t{0}}) {
    PF_SYMBOLE S = PF_SYMBOLISER(A, true);
    EXPECT_EQ(S.ROUTINE, nullptr) << std::hex << A;
    EXPECT_EQ(S.SOURCE, nullptr) << std::hex << A;
    EXPECT_EQ(S.LIGNE, 0) << std::hex << A;
  }
}

}  // namespace
