// The real text conversion's path for this target, picked at compile time:
// the sixteen-byte paths where the target has SSE2 (nombres/Cible.h), the
// scan alone everywhere else. Both give every bit alike; the scan is always
// compiled, so that the tests hold the two against each other.
#pragma once

#include "nombres/Cible.h"
#include "nombres/ConvPas.h"

#if NOMBRES_SSE2
#include "nombres/ConvSse2.h"
#endif

namespace Nombres::Lecture {

VEC_EN_LIGNE inline uint64_t CONV_CIBLE(std::string_view TEXTE) {
#if NOMBRES_SSE2
  return Sse2::CONV(TEXTE);
#else
  return CONV_GENERALE(TEXTE);
#endif
}

// Every path of this build, the plain C++ one first.
inline constexpr TVoieConv VOIES_CIBLE[] = {
    {"portable", CONV_GENERALE},
#if NOMBRES_SSE2
    {"sse2", Sse2::CONV},
#endif
};

}  // namespace Nombres::Lecture
