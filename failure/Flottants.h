// The floating-point fault policy of the programs' arithmetic: the hardware
// stays masked, a guarded computation starts with the status flags cleared,
// the flags are tested once its value is tied down, and a computation that
// faulted is replayed one operation at a time so that the operation that
// faulted names the failure by its own conditions only.
//
// The steps that raise are macros: the failure's location is then the line of
// the guarded computation in the routine that computes, not a line here.
//
// Clearing and reading the flags go through the failures' platform, its table
// (failure/PlateformeDesEchecs.h); the operations themselves stay inline. The
// replay keeps its order through the table as it did through direct calls: a
// call through a pointer that the table holds is one the compiler cannot see
// into, so it keeps each clear and each read where the source puts them
// among the loads of the elements and the other calls, and each value is tied
// (PF_FPU_BARRIERE) before the flags are read after it, so that the
// operations that produce it come first. What the table adds is a load and a
// test of the installed table before each clear and read, nothing in the loop.
#pragma once
#include <cstdint>

#include "failure/Lever.h"
#include "failure/PlateformeDesEchecs.h"
#include "platform/Plateforme.h"

// Conditions as the platform reports them (PF_FE_* flags).
// Returns 207 (invalid operation), 208 (division by zero) or 205 (overflow),
// in that order of precedence, or 0 when none of the three is set.
int32_t CODE_FLOTTANT(int FLAGS);

// The conditions that stop an operation; underflow, denormal operands and
// inexact results pass silently.
inline constexpr int FAUTES_FLOTTANTES = PF_FE_INVALIDE | PF_FE_ZERO | PF_FE_DEPASSEMENT;

// Starts a guarded computation: no condition of an earlier one counts.
inline void FLOTTANT_DEBUT() { PLATEFORME_ECHECS().FPU_EFFACER(); }

// True when one of the operations that produced V (a variable) faulted since
// FLOTTANT_DEBUT: the test on the fast path, which raises nothing.
inline bool FLOTTANT_FAUTIF(double& V) {
  PF_FPU_BARRIERE(V);
  return (PLATEFORME_ECHECS().FPU_ETAT() & FAUTES_FLOTTANTES) != 0;
}

// The guarded operations: on every target, the flags read after them hold
// their conditions (platform/Calculs.h).
inline double FLOTTANT_FOIS(double A, double B) { return PF_FPU_FOIS(A, B); }
inline double FLOTTANT_PLUS(double A, double B) { return PF_FPU_PLUS(A, B); }
inline double FLOTTANT_DIVISE(double A, double B) { return PF_FPU_DIVISE(A, B); }

// Ties V (a variable) to this point: the operations that use it come after
// everything before, a clearing of the flags included.
inline void FLOTTANT_LIER(double& V) { PF_FPU_BARRIERE(V); }

// Raises the failure of the condition that stopped the computation of V (a
// variable) since FLOTTANT_DEBUT, at this line; nothing when none did.
#define FLOTTANT_VERIFIER(V)                                                     \
  do {                                                                           \
    PF_FPU_BARRIERE(V);                                                          \
    const int32_t CODE_FLOTTANT_ = CODE_FLOTTANT(PLATEFORME_ECHECS().FPU_ETAT()); \
    if (CODE_FLOTTANT_ != 0) LEVER_CODE(CODE_FLOTTANT_);                         \
  } while (0)
