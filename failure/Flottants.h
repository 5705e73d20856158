// Floating-point faults of the programs' arithmetic: the code of the condition
// that stopped an operation.
#pragma once
#include <cstdint>

// Conditions as the platform reports them (platform/Fpu.h flags).
// Returns 207 (invalid operation), 208 (division by zero) or 205 (overflow),
// in that order of precedence, or 0 when none of the three is set.
int32_t CODE_FLOTTANT(int FLAGS);
