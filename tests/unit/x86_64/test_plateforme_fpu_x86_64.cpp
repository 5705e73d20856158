// Floating-point control on x86-64: both units' control words at start-up
// and after a clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <xmmintrin.h>

#include "platform/Fpu.h"

namespace {

uint16_t MOT_X87() {
  uint16_t CW;
  asm volatile("fnstcw %0" : "=m"(CW));
  return CW;
}

class PlateformeFpuX86 : public ::testing::Test {
 protected:
  void TearDown() override { PF_FPU_INIT(); }
};

TEST_F(PlateformeFpuX86, ReglagesDeDepart) {
  _mm_setcsr(0x7F80 | 0x3F);  // flush-to-zero and every flag set
  uint16_t AUTRE = 0x027F;     // 53-bit significand
  asm volatile("fldcw %0" : : "m"(AUTRE));
  PF_FPU_INIT();
  EXPECT_EQ(_mm_getcsr(), 0x1F80u);
  EXPECT_EQ(MOT_X87(), 0x037F);
  EXPECT_EQ(PF_FPU_ETAT(), 0);
  // x87 arithmetic keeps 64 significant bits.
  volatile long double UN = 1.0L, PETIT = 0x1p-60L;
  EXPECT_NE(UN + PETIT, UN);
}

TEST_F(PlateformeFpuX86, EffacerGardeLesReglages) {
  PF_FPU_INIT();
  _mm_setcsr(0x1F80 | 0x3F);
  PF_FPU_EFFACER();
  EXPECT_EQ(_mm_getcsr(), 0x1F80u);
  EXPECT_EQ(PF_FPU_ETAT(), 0);
}

}  // namespace
