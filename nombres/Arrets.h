// ARRETS_16, the stop bytes of sixteen bytes of text (the line scan of the
// streams), picked at compile time: one SSE2 register where the target has
// SSE2 (nombres/Cible.h, ArretsSse2.h), words everywhere else
// (ArretsPortable.h). Both give every bit alike.
#pragma once

#include "nombres/ArretsPortable.h"
#include "nombres/Cible.h"

#if NOMBRES_SSE2
#include "nombres/ArretsSse2.h"
#endif

namespace Nombres {

// The sixteen bytes from P (all of them readable): bit i of BAS set when
// byte i is below SEUIL (1 to 128), of EGAUX when it is C.
template <unsigned SEUIL>
VEC_EN_LIGNE inline TArrets ARRETS_16(const uint8_t* P, uint8_t C) {
#if NOMBRES_SSE2
  return ARRETS_16_SSE2<SEUIL>(P, C);
#else
  return ARRETS_16_PORTABLE<SEUIL>(P, C);
#endif
}

}  // namespace Nombres
