// The one place for compiler and target tests.
#pragma once

#if !defined(__x86_64__)
#error "this build targets Linux x86-64"
#endif

#if defined(__GNUC__)
#define PF_NOINLINE __attribute__((noinline))
#define PF_PROBABLE(x) __builtin_expect(!!(x), 1)
#define PF_IMPROBABLE(x) __builtin_expect(!!(x), 0)
#endif
