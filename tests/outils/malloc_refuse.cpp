// Preloaded into a program under test: the allocation of number
// VEC_MALLOC_REFUS (from 1) and every one after it fail, as when memory runs
// out at that point of the run. Lets a test walk a run through every point
// where memory can run out. Counting starts when this library is initialised,
// after the C++ runtime it is linked against: the runtime's own start-up
// reserve (from which it throws when the heap is exhausted) is made first, as
// it is in any process that gets as far as its first instruction. When
// VEC_MALLOC_COMPTE names a file, the number of requests counted is written
// there at the end of the run.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using TMalloc = void* (*)(size_t);
using TCalloc = void* (*)(size_t, size_t);
using TRealloc = void* (*)(void*, size_t);

TMalloc MALLOC = nullptr;
TCalloc CALLOC = nullptr;
TRealloc REALLOC = nullptr;
long COMPTE = 0;
long REFUS = -1;  // not read yet
bool EN_PREPARATION = false;
bool ARME = false;

// dlsym may allocate while the real routines are being looked up: those
// first requests are served from here.
alignas(16) char RESERVE[4096];
size_t RESERVE_PRISE = 0;

void* DE_LA_RESERVE(size_t N) {
  N = (N + 15) & ~size_t(15);
  if (RESERVE_PRISE + N > sizeof RESERVE) return nullptr;
  void* P = RESERVE + RESERVE_PRISE;
  RESERVE_PRISE += N;
  return P;
}

bool DANS_LA_RESERVE(void* P) { return P >= RESERVE && P < RESERVE + sizeof RESERVE; }

void PREPARER() {
  if (MALLOC != nullptr || EN_PREPARATION) return;
  EN_PREPARATION = true;
  MALLOC = reinterpret_cast<TMalloc>(dlsym(RTLD_NEXT, "malloc"));
  CALLOC = reinterpret_cast<TCalloc>(dlsym(RTLD_NEXT, "calloc"));
  REALLOC = reinterpret_cast<TRealloc>(dlsym(RTLD_NEXT, "realloc"));
  const char* V = std::getenv("VEC_MALLOC_REFUS");
  REFUS = V != nullptr ? std::strtol(V, nullptr, 10) : 0;
  EN_PREPARATION = false;
}

__attribute__((constructor)) void ARMER() { ARME = true; }

__attribute__((destructor)) void COMPTER() {
  const char* F = std::getenv("VEC_MALLOC_COMPTE");
  if (F == nullptr) return;
  char T[32];
  const int L = std::snprintf(T, sizeof T, "%ld\n", COMPTE);
  const int FD = ::open(F, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (FD < 0) return;
  (void)!::write(FD, T, static_cast<size_t>(L));
  ::close(FD);
}

// True when this request must fail.
bool REFUSER() {
  if (!ARME) return false;
  ++COMPTE;
  return REFUS > 0 && COMPTE >= REFUS;
}

}  // namespace

extern "C" void* malloc(size_t N) {
  PREPARER();
  if (MALLOC == nullptr) return DE_LA_RESERVE(N);
  if (REFUSER()) {
    errno = ENOMEM;
    return nullptr;
  }
  return MALLOC(N);
}

extern "C" void* calloc(size_t N, size_t T) {
  PREPARER();
  if (CALLOC == nullptr) {
    void* P = DE_LA_RESERVE(N * T);
    if (P != nullptr) std::memset(P, 0, N * T);
    return P;
  }
  if (REFUSER()) {
    errno = ENOMEM;
    return nullptr;
  }
  return CALLOC(N, T);
}

extern "C" void* realloc(void* P, size_t N) {
  PREPARER();
  if (DANS_LA_RESERVE(P)) {
    void* Q = malloc(N);
    if (Q != nullptr) std::memcpy(Q, P, N);
    return Q;
  }
  if (REFUSER()) {
    errno = ENOMEM;
    return nullptr;
  }
  return REALLOC(P, N);
}

extern "C" void free(void* P) {
  if (P == nullptr || DANS_LA_RESERVE(P)) return;
  using TFree = void (*)(void*);
  static TFree FREE = reinterpret_cast<TFree>(dlsym(RTLD_NEXT, "free"));
  FREE(P);
}
