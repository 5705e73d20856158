// The floating-point control of the processor the programs are built for
// (platform/x86_64/, platform/cfenv/ or platform/logiciel/): the routines that
// each system's table hands on as its FPU_* entries (platform/Plateforme.h).
#pragma once

#include "platform/Calculs.h"

// Round to nearest; conditions recorded in the sticky flags (the hardware
// stays masked: a fault is detected by testing the flags, then replayed).
void PF_FPU_INIT();
// Clears the status flags.
void PF_FPU_EFFACER();
// The flags raised since the last clear, as PF_FE_* bits.
int PF_FPU_ETAT();
