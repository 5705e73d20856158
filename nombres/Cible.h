// The target facts that the number cores rely on, tested in this one place
// so that no core tests the processor itself: their sixteen-byte paths are
// written with SSE2, which every x86-64 processor has.
#pragma once

#if !defined(__x86_64__)
#error "the number cores' sixteen-byte paths need SSE2 (x86-64)"
#endif

#include <emmintrin.h>
