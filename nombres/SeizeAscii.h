// SEIZE_ASCII, the sixteen digits of both number forms, picked at compile
// time: one SSE2 register where the target has SSE2 (nombres/Cible.h,
// SeizeSse2.h), words everywhere else (SeizePortable.h). Both give every bit alike; the words are always compiled,
// so that the tests hold the two against each other.
#pragma once

#include "nombres/Cible.h"
#include "nombres/SeizePortable.h"

#if NOMBRES_SSE2
#include "nombres/SeizeSse2.h"
#endif

namespace Nombres {

VEC_EN_LIGNE inline TSeize SEIZE_ASCII(uint32_t haut, uint32_t bas) {
#if NOMBRES_SSE2
  return SEIZE_ASCII_SSE2(haut, bas);
#else
  return SEIZE_ASCII_PORTABLE(haut, bas);
#endif
}

}  // namespace Nombres
