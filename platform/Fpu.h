// Floating-point control: the start-up settings and the status flags through
// which the programs detect faulting operations.
#pragma once

#include "platform/Config.h"

enum : int {
  PF_FE_INVALIDE = 1,  // invalid operation
  PF_FE_ZERO = 2,      // division by zero
  PF_FE_DEPASSEMENT = 4,  // overflow
};

// Round to nearest; conditions recorded in the sticky flags (the hardware
// stays masked: a fault is detected by testing the flags, then replayed).
void PF_FPU_INIT();
// Clears the status flags.
void PF_FPU_EFFACER();
// The flags raised since the last clear, as PF_FE_* bits.
int PF_FPU_ETAT();

// Ties a computed value to this point: the status flags read after it include
// the conditions of every operation that produced it.
inline void PF_FPU_BARRIERE(double& V) { asm volatile("" : "+" PF_REGISTRE_DOUBLE(V)); }
