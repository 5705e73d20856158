// The vector unit's storage refused for real: a fresh run of the test binary
// under an address-space limit, which only Linux sets this way. And the
// failures' reserve given back to a heap that has nothing left.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Unites/UTableau.h"
#include "failure/Exceptions.h"
#include "failure/Reserve.h"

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

// The heap used up under a limit just above what the process holds: once the
// reserve is given back, a request that the heap refused is granted from it.
// In a child, which leaves the heap as it was found.
TEST(Tableau, ReserveRendueAuTas) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer run-time reserves terabytes of shadow address space: no small "
                  "address-space limit can be set over it; the default build runs this case";
#endif
  ASSERT_TRUE(RESERVE_PRENDRE());
  pid_t P = fork();
  ASSERT_GE(P, 0);
  if (P == 0) {
    long PAGES = 0;
    FILE* STATM = std::fopen("/proc/self/statm", "r");
    if (STATM == nullptr || std::fscanf(STATM, "%ld", &PAGES) != 1) _exit(100);
    std::fclose(STATM);
    const rlim_t TENU = static_cast<rlim_t>(PAGES) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    struct rlimit L = {TENU + (1u << 20), TENU + (1u << 20)};
    setrlimit(RLIMIT_AS, &L);
    struct rlimit LU = {};
    if (getrlimit(RLIMIT_AS, &LU) != 0 || LU.rlim_cur != L.rlim_cur) _exit(LIMITE_SANS_EFFET);
    long PRISES = 0;
    while (std::malloc(1024) != nullptr)
      if (++PRISES > 100000) _exit(101);  // the limit held no request back
    if (std::malloc(1024) != nullptr) _exit(102);
    RESERVE_RENDRE();
    _exit(std::malloc(1024) != nullptr ? 0 : 1);
  }
  int S = 0;
  ASSERT_EQ(waitpid(P, &S, 0), P);
  ASSERT_TRUE(WIFEXITED(S));
  if (WEXITSTATUS(S) == LIMITE_SANS_EFFET)
    GTEST_SKIP() << "the address-space limit does not hold in this process (set, it reads back unlimited: "
                    "an emulator keeps it for itself)";
  EXPECT_EQ(WEXITSTATUS(S), 0) << "1: nothing given back; 100: no size read; 101: no limit; 102: the heap not used up";
}

}  // namespace
