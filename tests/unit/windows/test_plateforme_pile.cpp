// Addresses outside the program's image: a system library, data, nonsense.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "platform/Pile.h"

namespace {

// Asks PF_SYMBOLISER about five addresses outside the program's code and requires the same empty
// answer for each: null ROUTINE, null SOURCE, LIGNE 0.
TEST(PlateformePile, HorsDeLImageRienNEstConnu) {
  FARPROC SYSTEME = GetProcAddress(GetModuleHandleA("kernel32.dll"), "WriteFile");
  ASSERT_NE(SYSTEME, nullptr);
  int PILE = 0;
  // 0, 1 and all bits set are the ends of the address range, where address arithmetic could wrap.
  for (uintptr_t A : {reinterpret_cast<uintptr_t>(SYSTEME) + 4, reinterpret_cast<uintptr_t>(&PILE), uintptr_t{0},
                      uintptr_t{1}, ~uintptr_t{0}}) {
    PF_SYMBOLE S = PF_SYMBOLISER(A, true);
    EXPECT_EQ(S.ROUTINE, nullptr) << std::hex << A;
    EXPECT_EQ(S.SOURCE, nullptr) << std::hex << A;
    EXPECT_EQ(S.LIGNE, 0) << std::hex << A;
  }
}

}  // namespace
