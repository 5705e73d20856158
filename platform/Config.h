// The one place of the platform for compiler and target tests.
#pragma once

// The compiler hints (VEC_HORS_LIGNE...) are the cores' target header's, which
// depends on nothing: one spelling in every layer.
#include "nombres/Cible.h"

// The register class of a double in an asm operand: the barrier of Fpu.h
// keeps the value where the processor computed it, with no store. Another
// processor gets a memory operand, as exact but for a store and a load.
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2_MATH__))
#define PF_REGISTRE_DOUBLE "x"  // SSE
#elif defined(__aarch64__) || (defined(__arm__) && defined(__ARM_FP))
#define PF_REGISTRE_DOUBLE "w"  // the FP and SIMD (VFP) registers
#elif defined(__s390x__)
#define PF_REGISTRE_DOUBLE "f"
#else
#define PF_REGISTRE_DOUBLE "m"
#endif

// Whether the processor keeps floating-point status flags. A soft-float
// target computes in the compiler's run-time routines, which keep none: the
// guarded operations of Fpu.h then find their faults from their operands and
// results (platform/logiciel/, which the target's toolchain file selects).
// A test build may set it to 0 on a processor that keeps flags, so that the
// soft-float control is judged there against the processor's own flags.
#if !defined(PF_FPU_DRAPEAUX)
#if defined(__SOFTFP__) || defined(__mips_soft_float)
#define PF_FPU_DRAPEAUX 0
#else
#define PF_FPU_DRAPEAUX 1
#endif
#endif

// The low bits of a code address that are no part of it: on 32-bit ARM a
// return address says in bit 0 that the caller is Thumb code.
#if defined(__arm__)
#define PF_BITS_HORS_ADRESSE 1u
#else
#define PF_BITS_HORS_ADRESSE 0u
#endif
