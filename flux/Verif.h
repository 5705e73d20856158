// The input/output check that follows every console and file operation: it
// reads the pending code of the running program's state.
#pragma once
#include <cstdint>

#include "flux/Etat.h"

// Slow path of the check: takes the pending code, clears it and raises, with
// the location right after the check in the routine that performed the operation.
[[noreturn]] void ECHEC_ES(uint16_t& CODE_EN_ATTENTE);

// The input/output check: two loads and a branch on the normal path.
#define IOCHECK()                                              \
  do {                                                         \
    uint16_t& CODE_ES_ = ::Flux::ETAT().CODE_ES;               \
    if (__builtin_expect(CODE_ES_ != 0, 0)) ECHEC_ES(CODE_ES_); \
  } while (0)
