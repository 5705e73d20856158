// The vector unit's storage refused for real: a fresh run of the test binary
// under an address-space limit, which only Linux sets this way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Unites/UTableau.h"
#include "failure/Exceptions.h"

using namespace UTableau;

namespace {

// Storage refused: EOutOfMemory, the vector unchanged. Checked in a fresh run
// of this binary whose allocations are limited, so that the refusal is real:
// an address-space limit, or the address sanitizer's own limit when it is on
// (it needs the address space for itself).
int EPREUVE_MEMOIRE() {
  TTableau T;
  try {
    DIMENSIONNER(T, 1000000000);  // 8 GB
    return 1;
  } catch (const EOutOfMemory& E) {
    if (E.Message != "Out of memory" || T.LONGUEUR != 0) return 2;
  }
  TTableau U;
  DIMENSIONNER(U, 4);
  U[3] = 5;
  try {
    DIMENSIONNER(U, 1000000000);
    return 3;
  } catch (const EOutOfMemory&) {
    if (U.LONGUEUR != 4 || U[3] != 5) return 4;
  }
  // The counts whose bytes a 32-bit size_t cannot hold, sized to or grown to
  // from storage held: refused by the allocator here, the vector as it was.
  for (int32_t N : {1 << 29, (1 << 29) + 1, 2147483647}) {
    for (bool CROISSANCE : {false, true}) {
      try {
        if (CROISSANCE) AGRANDIR(U, N);
        else DIMENSIONNER(U, N);
        return 5;
      } catch (const EOutOfMemory&) {
        if (U.LONGUEUR != 4 || U.CAPACITE != 4 || U[3] != 5) return 6;
      }
    }
  }
  return 0;
}

// The limited run's status when the limit did not take.
constexpr int LIMITE_SANS_EFFET = 101;

// Before any test runs, when started again as that limited run.
const bool EST_EPREUVE_MEMOIRE = [] {
  if (std::getenv("VEC_EPREUVE_MEMOIRE") == nullptr) return false;
  std::_Exit(EPREUVE_MEMOIRE());
}();

TEST(Tableau, MemoireRefusee) {
  ASSERT_FALSE(EST_EPREUVE_MEMOIRE);
  pid_t P = fork();
  ASSERT_GE(P, 0);
  if (P == 0) {
    setenv("VEC_EPREUVE_MEMOIRE", "1", 1);
#if defined(__SANITIZE_ADDRESS__)
    setenv("ASAN_OPTIONS", "allocator_may_return_null=1:max_allocation_size_mb=1024", 1);
#else
    struct rlimit L = {1024u << 20, 1024u << 20};
    setrlimit(RLIMIT_AS, &L);
    // An emulator takes the limit and keeps it off the process (it would
    // bind the emulator): the limit does not read back, nothing is refused.
    struct rlimit LU = {};
    if (getrlimit(RLIMIT_AS, &LU) != 0 || LU.rlim_cur != L.rlim_cur) _exit(LIMITE_SANS_EFFET);
#endif
    execl("/proc/self/exe", "tests_unitaires", static_cast<char*>(nullptr));
    _exit(100);
  }
  int S = 0;
  ASSERT_EQ(waitpid(P, &S, 0), P);
  ASSERT_TRUE(WIFEXITED(S));
  if (WEXITSTATUS(S) == LIMITE_SANS_EFFET)
    GTEST_SKIP() << "the address-space limit does not hold in this process (set, it reads back unlimited: "
                    "an emulator keeps it for itself)";
  EXPECT_EQ(WEXITSTATUS(S), 0);
}

}  // namespace
