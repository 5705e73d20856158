// The scans of the input buffers: sixteen bytes a step, from any position
// before the fill's end, the buffer's margin holding what a step reads past
// it (flux/Flux.h).
#pragma once
#include <bit>
#include <cstdint>

#include "flux/Flux.h"
#include "nombres/Arrets.h"

namespace Flux {

static_assert(MARGE_TAMPON >= 16, "sixteen bytes loaded before the fill's end stay in the array");

constexpr bool ARRET_DE_LIGNE(uint8_t C) { return C == 13 || C == 10 || C == OCTET_FIN; }

// The first CR, LF or byte 26 in [P, FINP), or with AVEC_SEP the first SEP
// if it comes before, else FINP; P <= FINP, both within the buffer's 256
// bytes. The three stop bytes are below 27, so one mask test passes sixteen
// bytes of line text; the lowest bit of the mask is the first candidate. A
// candidate past FINP is past the fill's end; one below it that ends no line
// is a control byte within the line.
template <bool AVEC_SEP>
inline const uint8_t* ARRET(const uint8_t* P, const uint8_t* const FINP, uint8_t SEP) {
  while (P < FINP) {
    const Nombres::TArrets A = Nombres::ARRETS_16(P, SEP);
    const uint32_t M = AVEC_SEP ? A.BAS | A.EGAUX : A.BAS;
    if (M == 0) {
      P += 16;
      continue;
    }
    const uint8_t* const Q = P + std::countr_zero(M);
    if (Q >= FINP) break;
    if (ARRET_DE_LIGNE(*Q) || (AVEC_SEP && *Q == SEP)) return Q;
    P = Q + 1;
  }
  return FINP;
}

// The first byte C in [P, FINP), else FINP; the same bounds.
inline const uint8_t* PREMIER(const uint8_t* P, const uint8_t* const FINP, uint8_t C) {
  for (; P < FINP; P += 16) {
    const uint32_t M = Nombres::ARRETS_16(P, C).EGAUX;
    if (M != 0) {
      const uint8_t* const Q = P + std::countr_zero(M);
      return Q < FINP ? Q : FINP;
    }
  }
  return FINP;
}

}  // namespace Flux
