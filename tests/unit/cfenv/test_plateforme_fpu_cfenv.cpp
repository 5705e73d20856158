// Floating-point control through the C library's environment: a trap left
// enabled before start-up would end the program on a signal instead of the
// failure report.
#include <gtest/gtest.h>

#include <cfenv>
#include <fenv.h>

#include "platform/Fpu.h"

namespace {

class PlateformeFpuCfenv : public ::testing::Test {
 protected:
  void TearDown() override { PF_FPU_INIT(); }
};

TEST_F(PlateformeFpuCfenv, DepartSansPiege) {
  // Processors without trapping refuse the request (-1): nothing to undo then.
  const bool PIEGES = feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != -1;
  PF_FPU_INIT();
  EXPECT_EQ(fegetexcept(), 0) << (PIEGES ? "traps were enabled" : "traps refused");
  volatile double UN = 1.0, ZERO = 0.0;
  PF_FPU_EFFACER();
  double R = UN / ZERO;
  PF_FPU_BARRIERE(R);
  EXPECT_EQ(PF_FPU_ETAT(), PF_FE_ZERO);
}

}  // namespace
