// The pending input/output code and the input/output check that follows every
// console and file operation.
#pragma once
#include <cstdint>

// 0 when nothing is pending. A failed console or file operation stores its
// code here; while it is not 0, console and file operations do nothing.
extern uint16_t CODE_ES_EN_ATTENTE;

// Slow path of the check: takes the pending code, clears it and raises, with
// the location right after the check in the routine that performed the operation.
[[noreturn]] void ECHEC_ES();

// The input/output check: one load and a branch on the normal path.
#define IOCHECK()                                              \
  do {                                                         \
    if (__builtin_expect(CODE_ES_EN_ATTENTE != 0, 0)) ECHEC_ES(); \
  } while (0)
