// Floating-point control: start-up settings and the sticky flags through
// which faults are detected, on every processor (each one's own settings are
// tested in tests/unit/<its floating-point control>/).
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Fpu.h"
#include "programme/Programme.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"

namespace {

class PlateformeFpu : public ::testing::Test {
 protected:
  void SetUp() override { PF_FPU_INIT(); }
  void TearDown() override { PF_FPU_INIT(); }
};

TEST_F(PlateformeFpu, ReglagesDeDepart) {
  std::fesetround(FE_UPWARD);
  std::feraiseexcept(FE_ALL_EXCEPT);
  PF_FPU_INIT();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
  EXPECT_EQ(PF_FPU_ETAT(), 0);
  // Round to nearest, and subnormal results kept, not flushed to zero.
  volatile double UN = 1.0, PETIT = 0x1p-60, MOITIE = 0.5, SOUS_NORMAL = 0x1p-1070;
  double R = UN + PETIT;
  PF_FPU_BARRIERE(R);
  EXPECT_EQ(R, 1.0);
  R = SOUS_NORMAL * MOITIE;
  PF_FPU_BARRIERE(R);
  EXPECT_EQ(R, 0x1p-1071);
}

// The guarded operations: the plain ones where the processor keeps the flags,
// the same with their faults found from operands and result where it keeps
// none. A subtraction is the addition of the negated operand.
double MUL(double A, double B) { return PF_FPU_FOIS(A, B); }
double DIV(double A, double B) { return PF_FPU_DIVISE(A, B); }
double ADD(double A, double B) { return PF_FPU_PLUS(A, B); }
double SUB(double A, double B) { return PF_FPU_PLUS(A, -B); }

// One table for every target: where the processor keeps the flags it is the
// oracle of the cases that a soft-float target finds by itself.
TEST_F(PlateformeFpu, DrapeauxDesOperations) {
  const double INF = std::numeric_limits<double>::infinity();
  const double NAN_ = std::numeric_limits<double>::quiet_NaN();
  const double NAN_SIGNALANT = std::numeric_limits<double>::signaling_NaN();
  const double MAX = std::numeric_limits<double>::max();
  const double DENORMAL = 4.9e-324, PLUS_PETIT_NORMAL = 2.2250738585072014e-308;
  const struct {
    const char* NOM;
    double (*OP)(double, double);
    double A, B;
    int ATTENDU;
  } CAS[] = {
      {"1e200*1e200", MUL, 1e200, 1e200, PF_FE_DEPASSEMENT},
      {"-1e200*1e200", MUL, -1e200, 1e200, PF_FE_DEPASSEMENT},
      {"max+max", ADD, 1.7976931348623157e308, 1.7976931348623157e308, PF_FE_DEPASSEMENT},
      {"0/0", DIV, 0.0, 0.0, PF_FE_INVALIDE},
      {"1/0", DIV, 1.0, 0.0, PF_FE_ZERO},
      {"-1/0", DIV, -1.0, 0.0, PF_FE_ZERO},
      {"inf*0", MUL, INF, 0.0, PF_FE_INVALIDE},
      {"inf-inf", SUB, INF, INF, PF_FE_INVALIDE},
      {"-inf+inf", ADD, -INF, INF, PF_FE_INVALIDE},
      {"0*-inf", MUL, 0.0, -INF, PF_FE_INVALIDE},
      {"inf/inf", DIV, INF, -INF, PF_FE_INVALIDE},
      {"-0/0", DIV, -0.0, 0.0, PF_FE_INVALIDE},
      {"snan+1", ADD, NAN_SIGNALANT, 1.0, PF_FE_INVALIDE},
      {"1*snan", MUL, 1.0, NAN_SIGNALANT, PF_FE_INVALIDE},
      {"1e300/1e-300", DIV, 1e300, 1e-300, PF_FE_DEPASSEMENT},
      {"max/0.5", DIV, MAX, 0.5, PF_FE_DEPASSEMENT},
      {"-max-max", SUB, -MAX, MAX, PF_FE_DEPASSEMENT},
      {"denormal/0", DIV, DENORMAL, -0.0, PF_FE_ZERO},
      // Conditions that pass: denormal operands, underflow, inexact.
      {"denormal*1.5", MUL, DENORMAL, 1.5, 0},
      {"denormal+1", ADD, DENORMAL, 1.0, 0},
      {"1e-310*1e200", MUL, 1e-310, 1e200, 0},
      {"1e-300*1e-300", MUL, 1e-300, 1e-300, 0},
      {"normal/3", DIV, PLUS_PETIT_NORMAL, 3.0, 0},
      {"1/3", DIV, 1.0, 3.0, 0},
      {"inf*2", MUL, INF, 2.0, 0},
      {"inf+1", ADD, INF, 1.0, 0},
      {"nan+1", ADD, NAN_, 1.0, 0},
      {"0*nan", MUL, 0.0, NAN_, 0},
      {"nan/0", DIV, NAN_, 0.0, 0},
      {"inf+nan", ADD, INF, NAN_, 0},
      {"inf*inf", MUL, INF, -INF, 0},
      {"inf+inf", ADD, INF, INF, 0},
      {"inf/0", DIV, INF, 0.0, 0},
      {"1/inf", DIV, 1.0, INF, 0},
      {"max*1", MUL, MAX, 1.0, 0},
      {"max+1", ADD, MAX, 1.0, 0},
      {"0*1e300", MUL, 0.0, 1e300, 0},
  };
  for (const auto& C : CAS) {
    volatile double A = C.A, B = C.B;
    PF_FPU_EFFACER();
    double R = C.OP(A, B);
    PF_FPU_BARRIERE(R);
    EXPECT_EQ(PF_FPU_ETAT(), C.ATTENDU) << C.NOM;
  }
}

// A square root is no guarded operation: where the processor keeps the flags
// they hold its invalid operation too, as they hold any operation's.
TEST_F(PlateformeFpu, RacineDUnNegatif) {
  if (!PF_FPU_DRAPEAUX) GTEST_SKIP() << "soft float: only the guarded operations raise the flags, and a square root is none";
  volatile double A = -1.0;
  PF_FPU_EFFACER();
  double R = std::sqrt(A);
  PF_FPU_BARRIERE(R);
  EXPECT_EQ(PF_FPU_ETAT(), PF_FE_INVALIDE);
}

// Masked in hardware: the default results come back, no trap.
TEST_F(PlateformeFpu, ResultatsParDefaut) {
  volatile double G = 1e200, Z = 0.0;
  double R = G * G;
  PF_FPU_BARRIERE(R);
  EXPECT_EQ(R, std::numeric_limits<double>::infinity());
  R = Z / Z;
  PF_FPU_BARRIERE(R);
  EXPECT_TRUE(std::isnan(R));
}

// The test that sends a result to the fault finder where the processor keeps
// no flags: not finite exactly when every exponent bit is set, whatever the
// sign and the fraction.
TEST(PlateformeNonFini, ExposantPlein) {
  const struct {
    uint64_t BITS;
    bool NON_FINI;
  } CAS[] = {
      {0x7FF0000000000000ull, true},   // +Inf
      {0xFFF0000000000000ull, true},   // -Inf
      {0x7FF8000000000000ull, true},   // a quiet NaN
      {0xFFF7FFFFFFFFFFFFull, true},   // another, of the legacy encoding
      {0x7FF0000000000001ull, true},   // a signalling NaN
      {0x7FEFFFFFFFFFFFFFull, false},  // the largest finite
      {0xFFEFFFFFFFFFFFFFull, false},
      {0x0000000000000000ull, false},  // +0
      {0x8000000000000000ull, false},  // -0
      {0x0000000000000001ull, false},  // the least subnormal
      {0x3FF0000000000000ull, false},  // 1
      {0x7FE0000000000000ull, false},  // every exponent bit but the lowest
      {0x0010000000000000ull, false},  // only the lowest
  };
  for (const auto& C : CAS) EXPECT_EQ(PF_NON_FINI(std::bit_cast<double>(C.BITS)), C.NON_FINI) << std::hex << C.BITS;
}

TEST_F(PlateformeFpu, DrapeauxPersistantsJusquAEffacement) {
  volatile double G = 1e200, Z = 0.0, UN = 1.0;
  PF_FPU_EFFACER();
  double R = MUL(G, G);
  PF_FPU_BARRIERE(R);
  R = DIV(UN, Z);
  PF_FPU_BARRIERE(R);
  R = ADD(UN, UN);  // a clean operation clears nothing
  PF_FPU_BARRIERE(R);
  EXPECT_EQ(PF_FPU_ETAT(), PF_FE_DEPASSEMENT | PF_FE_ZERO);
  PF_FPU_EFFACER();
  EXPECT_EQ(PF_FPU_ETAT(), 0);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST_F(PlateformeFpu, EffacerGardeLesReglages) {
  std::fesetround(FE_DOWNWARD);
  PF_FPU_EFFACER();
  EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
}

// A program's start-up sets the rounding itself, whatever the setting it
// starts under: 1/3 is then rounded to nearest (0x3FD5555555555555), not up.
double TIERS;
void DIALOGUE_CALCULS() {
  volatile double UN = 1.0, TROIS = 3.0;
  TIERS = UN / TROIS;
}

class DemarrageFpu : public TAvecFaussePlateforme {
 protected:
  void TearDown() override {
    PF_FPU_INIT();
    TAvecFaussePlateforme::TearDown();
  }
};

TEST_F(DemarrageFpu, LeProgrammeFixeSonArrondi) {
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  ASSERT_EQ(EXECUTER_PROGRAMME(FAUX.TABLE, DIALOGUE_CALCULS), 0);
  EXPECT_EQ(std::bit_cast<uint64_t>(TIERS), 0x3FD5555555555555u);
}

}  // namespace
