// The target facts that the number cores rely on, tested in this one place:
// no other file of the cores tests the processor or the compiler. Every core
// has a plain C++ path; these facts only choose a quicker one where the target
// has it (the SSE2 files that they select use the compiler's intrinsics, and
// SeizeSse2.h one empty asm statement). The byte order needs no macro:
// std::endian says it (Mots.h).
#pragma once

// The compiler hints, one spelling for every layer: the cores include nothing
// but themselves, and the layers above reach these through this header
// (platform/Config.h includes it). They change no result, only the code laid
// out: GCC and clang read them; another compiler gets none.
#if defined(__GNUC__)
#define VEC_EN_LIGNE [[gnu::always_inline]]
#define VEC_HORS_LIGNE [[gnu::noinline]]
#define VEC_FROID [[gnu::cold]]
#define VEC_PROBABLE(C) __builtin_expect(!!(C), 1)
#define VEC_IMPROBABLE(C) __builtin_expect(!!(C), 0)
#else
#define VEC_EN_LIGNE
#define VEC_HORS_LIGNE
#define VEC_FROID
#define VEC_PROBABLE(C) (C)
#define VEC_IMPROBABLE(C) (C)
#endif

// VEC_NOMBRES_PORTABLES (CMake) defines NOMBRES_PORTABLES: the plain paths
// alone, so that they can be tested on a processor that has the others.

// The compiler's 128-bit unsigned integer, for the 64 x 64-bit product
// (Produit.h); 32-bit halves where there is none (armhf).
#if defined(__SIZEOF_INT128__) && !defined(NOMBRES_PORTABLES)
#define NOMBRES_PRODUIT_128 1
#else
#define NOMBRES_PRODUIT_128 0
#endif

// SSE2, which every x86-64 processor has: the conversion's sixteen-byte
// paths (ConvVoies.h), whose files include the intrinsics themselves: this
// header reaches the platform too, whose include path puts GCC's own header
// folder first (for libbacktrace), and clang cannot read GCC's intrinsics. They move 64-bit words between the general and the
// SSE registers, which only x86-64 can: the 32-bit x86 build, though its
// arithmetic is SSE2's, takes the plain paths.
#if defined(__SSE2__) && defined(__x86_64__) && !defined(NOMBRES_PORTABLES)
#define NOMBRES_SSE2 1
#else
#define NOMBRES_SSE2 0
#endif

// The quiet NaN that the text Nan converts to, with its sign bit set. Where a
// set top fraction bit marks a quiet NaN (IEEE 754-2008, every target but
// one) it is FFF8000000000000. The legacy MIPS encoding reads that bit the
// other way round: the same pattern would be a signalling NaN there, on which
// the mean product would fault; the target's own default NaN (every fraction
// bit but the top one set) with the sign bit set instead.
#if defined(__mips__) && !defined(__mips_nan2008)
#define NOMBRES_BITS_NAN 0xFFF7FFFFFFFFFFFFull
#else
#define NOMBRES_BITS_NAN 0xFFF8000000000000ull
#endif
