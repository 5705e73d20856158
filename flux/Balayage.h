// The scans of the input buffers: sixteen bytes a step, from any position
// before the fill's end, the buffer's margin holding what a step reads past
// it (flux/Flux.h).
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "flux/Flux.h"
#include "nombres/Arrets.h"
#include "nombres/Cible.h"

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
    const Nombres::TArrets A = Nombres::ARRETS_16<27>(P, SEP);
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
    const uint32_t M = Nombres::ARRETS_16<27>(P, C).EGAUX;
    if (M != 0) {
      const uint8_t* const Q = P + std::countr_zero(M);
      return Q < FINP ? Q : FINP;
    }
  }
  return FINP;
}

// The first byte of 32 or less in [P, FINP), else FINP, the same bounds:
// where a token ends (26 is below 32).
inline const uint8_t* FIN_DE_JETON(const uint8_t* P, const uint8_t* const FINP) {
  for (; P < FINP; P += 16) {
    const uint32_t M = Nombres::ARRETS_16<33>(P, 0).BAS;
    if (M != 0) {
      const uint8_t* const Q = P + std::countr_zero(M);
      return Q < FINP ? Q : FINP;
    }
  }
  return FINP;
}

// The line at the read position with its first SEP, when it and its whole
// line end lie in the buffer (no refill on the way): L the line where it lies,
// OU_SEP the place of its first SEP (npos for none; SEP no line end), the line
// end consumed. Else false, and nothing changed.
VEC_EN_LIGNE inline bool FLUX_LIGNE_EN_PLACE(TFlux& T, uint8_t SEP, std::string_view& L, size_t& OU_SEP) {
  const uint8_t* const DEBUT = T.OCTETS + T.POS;
  const uint8_t* const FINP = T.OCTETS + T.FIN;
  // The first SEP or line end, then from past a SEP the line end.
  const uint8_t* Q = ARRET<true>(DEBUT, FINP, SEP);
  if (Q == FINP) return false;
  size_t OU = std::string_view::npos;
  if (*Q == SEP) {
    OU = static_cast<size_t>(Q - DEBUT);
    Q = ARRET<false>(Q + 1, FINP, 0);
    if (Q == FINP) return false;
  }
  // The line end's bytes: an LF, a CR with or without an LF after it, or a
  // 26 that stays; whether an LF follows a CR at the fill's last byte is not
  // known yet.
  const uint8_t* APRES = Q;
  if (*Q == 10) {
    APRES = Q + 1;
  } else if (*Q == 13) {
    if (Q + 1 == FINP) return false;
    APRES = Q + 1 + (Q[1] == 10);
  }
  T.POS = static_cast<int32_t>(APRES - T.OCTETS);
  OU_SEP = OU;
  L = std::string_view(reinterpret_cast<const char*>(DEBUT), static_cast<size_t>(Q - DEBUT));
  return true;
}

}  // namespace Flux
