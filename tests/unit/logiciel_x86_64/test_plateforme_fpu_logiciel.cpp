// The soft-float control, built on x86-64 with the flags it keeps instead of
// the processor's (PF_FPU_DRAPEAUX set to 0): the guarded operations hand
// every non-finite result to its judge, and the processor, which computes the
// same operation and keeps its own flags, says which faults the judge must
// find.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Fpu.h"

static_assert(!PF_FPU_DRAPEAUX, "this binary judges the soft-float control");

namespace {

class PlateformeFpuLogiciel : public ::testing::Test {
 protected:
  void SetUp() override { PF_FPU_INIT(); }
  void TearDown() override { PF_FPU_INIT(); }
};

// The processor's flags of the three faults that the judge finds, as PF_FE_* bits.
int MATERIEL() {
  const int E = std::fetestexcept(FE_ALL_EXCEPT);
  return (E & FE_INVALID ? PF_FE_INVALIDE : 0) | (E & FE_DIVBYZERO ? PF_FE_ZERO : 0) |
         (E & FE_OVERFLOW ? PF_FE_DEPASSEMENT : 0);
}

double MUL(double A, double B) { return PF_FPU_FOIS(A, B); }
double ADD(double A, double B) { return PF_FPU_PLUS(A, B); }
double DIV(double A, double B) { return PF_FPU_DIVISE(A, B); }

// Each class of operand, of both signs: zeros, subnormals, normals from the
// least to the largest, infinities, and NaNs of this target's encoding, quiet
// (the compiler's and one with a payload) and signalling (the compiler's and
// the least one).
std::vector<uint64_t> OPERANDES() {
  const uint64_t CALME = std::bit_cast<uint64_t>(std::numeric_limits<double>::quiet_NaN());
  const uint64_t SIGNALANT = std::bit_cast<uint64_t>(std::numeric_limits<double>::signaling_NaN());
  const uint64_t POSITIFS[] = {
      0x0000000000000000ull,  // zero
      0x0000000000000001ull,  // the least subnormal
      0x000FFFFFFFFFFFFFull,  // the largest subnormal
      0x0010000000000000ull,  // the least normal
      0x3FE0000000000000ull,  // 0.5
      0x3FF0000000000000ull,  // 1
      0x3FF8000000000000ull,  // 1.5
      0x5FE0000000000000ull,  // 2^511, whose square is finite
      0x7E70000000000000ull,  // 2^1000, whose square is not
      0x7FEFFFFFFFFFFFFFull,  // the largest finite
      0x7FF0000000000000ull,  // infinity
      CALME,
      CALME | 0x1234ull,
      SIGNALANT,
      0x7FF0000000000001ull,
  };
  std::vector<uint64_t> V;
  for (uint64_t P : POSITIFS) {
    V.push_back(P);
    V.push_back(P | 1ull << 63);
  }
  return V;
}

// Every pair of operands under every operation: a subtraction is an addition
// of the negated operand, which the signs of the table cover. A finite result
// raises none of the three (round to nearest: an overflow gives an infinity);
// the judge is not called for it and the flags stay clear on both sides.
TEST_F(PlateformeFpuLogiciel, DrapeauxCommeLeProcesseur) {
  const struct {
    const char* NOM;
    double (*OP)(double, double);
  } OPERATIONS[] = {{"*", MUL}, {"+", ADD}, {"/", DIV}};
  const std::vector<uint64_t> V = OPERANDES();
  int VUS[8] = {};  // the non-finite results, by the processor's flags
  for (const auto& O : OPERATIONS) {
    for (uint64_t BA : V) {
      for (uint64_t BB : V) {
        volatile double A = std::bit_cast<double>(BA), B = std::bit_cast<double>(BB);
        std::feclearexcept(FE_ALL_EXCEPT);
        PF_FPU_EFFACER();
        double R = O.OP(A, B);
        PF_FPU_BARRIERE(R);
        const int ATTENDU = MATERIEL();
        EXPECT_EQ(PF_FPU_ETAT(), ATTENDU) << std::hex << BA << ' ' << O.NOM << ' ' << BB << " = "
                                          << std::bit_cast<uint64_t>(R);
        if (PF_NON_FINI(R)) ++VUS[ATTENDU];
      }
    }
  }
  // The table reaches each fault, and a non-finite result that is none.
  EXPECT_GT(VUS[0], 0);
  EXPECT_GT(VUS[PF_FE_INVALIDE], 0);
  EXPECT_GT(VUS[PF_FE_ZERO], 0);
  EXPECT_GT(VUS[PF_FE_DEPASSEMENT], 0);
}

// The flags add up until cleared, by either routine; a clean operation
// clears nothing.
TEST_F(PlateformeFpuLogiciel, DrapeauxPersistantsJusquAEffacement) {
  volatile double G = 1e200, Z = 0.0, UN = 1.0;
  double R = MUL(G, G);
  PF_FPU_BARRIERE(R);
  R = DIV(UN, Z);
  PF_FPU_BARRIERE(R);
  R = ADD(UN, UN);
  PF_FPU_BARRIERE(R);
  EXPECT_EQ(PF_FPU_ETAT(), PF_FE_DEPASSEMENT | PF_FE_ZERO);
  R = DIV(Z, Z);
  PF_FPU_BARRIERE(R);
  EXPECT_EQ(PF_FPU_ETAT(), PF_FE_DEPASSEMENT | PF_FE_ZERO | PF_FE_INVALIDE);
  PF_FPU_EFFACER();
  EXPECT_EQ(PF_FPU_ETAT(), 0);
  R = DIV(UN, Z);
  PF_FPU_BARRIERE(R);
  EXPECT_EQ(PF_FPU_ETAT(), PF_FE_ZERO);
  PF_FPU_INIT();
  EXPECT_EQ(PF_FPU_ETAT(), 0);
}

// The start-up settings are the C library's defaults, whatever came before.
TEST_F(PlateformeFpuLogiciel, ReglagesDeDepart) {
  std::fesetround(FE_UPWARD);
  PF_FPU_INIT();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

}  // namespace
