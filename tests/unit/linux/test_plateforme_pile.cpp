// Addresses outside the executable: the C library, data, nonsense.
#include <gtest/gtest.h>

#include <cstdint>
#include <dlfcn.h>

#include "platform/Pile.h"

namespace {

TEST(PlateformePile, HorsDeLExecutableRienNEstConnu) {
  // Looked up at run time: in a non-PIE build, &write could be a stub inside the executable
  // itself.
  void* LIBC = dlsym(RTLD_DEFAULT, "write");
  ASSERT_NE(LIBC, nullptr);
  int PILE = 0;
  // Four bytes past the entry is inside the function, as a return address would be; 0 and ~0 are
  // the ends of the address range.
  for (uintptr_t A : {reinterpret_cast<uintptr_t>(LIBC) + 4, reinterpret_cast<uintptr_t>(&PILE), uintptr_t{0},
                      uintptr_t{1}, ~uintptr_t{0}}) {
    PF_SYMBOLE S = PF_SYMBOLISER(A, true);
    EXPECT_EQ(S.ROUTINE, nullptr) << std::hex << A;
    EXPECT_EQ(S.SOURCE, nullptr) << std::hex << A;
    EXPECT_EQ(S.LIGNE, 0) << std::hex << A;
  }
}

}  // namespace
