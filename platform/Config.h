// The one place for compiler and target tests.
#pragma once

#if !defined(__x86_64__)
#error "this build targets x86-64"
#endif

#if defined(__GNUC__)
#define PF_NOINLINE __attribute__((noinline))
#endif
