// The sixteen digits of both number forms, picked at compile time: one SSE2
// register where the target has SSE2 (nombres/Cible.h, SeizeSse2.h), words
// everywhere else (SeizePortable.h). Both give every bit alike; the words are
// always compiled, so that the tests hold the two against each other.
#pragma once

#include <bit>
#include <cstdint>

#include "nombres/Cible.h"
#include "nombres/Mots.h"
#include "nombres/SeizePortable.h"

#if NOMBRES_SSE2
#include "nombres/SeizeSse2.h"
#endif

namespace Nombres {

// The digits where the target computes them: stored, counted and split into
// words from there, so that a register is not first taken apart into words
// and put together again for one store.
struct TChiffres16 {
#if NOMBRES_SSE2
  __m128i R;
#else
  TSeize M;
#endif
};

// haut, bas < 10^8 as 16 ASCII digits, haut's eight first, leading zeros kept.
VEC_EN_LIGNE inline TChiffres16 CHIFFRES_16(uint32_t haut, uint32_t bas) {
#if NOMBRES_SSE2
  return TChiffres16{SEIZE_REGISTRE_SSE2(haut, bas)};
#else
  return TChiffres16{SEIZE_ASCII_PORTABLE(haut, bas)};
#endif
}

// The two words: A the first eight digits, B the last, first digit lowest.
VEC_EN_LIGNE inline TSeize MOTS_16(TChiffres16 c) {
#if NOMBRES_SSE2
  return MOTS_SSE2(c.R);
#else
  return c.M;
#endif
}

// The sixteen bytes from S on.
VEC_EN_LIGNE inline void RANGER_16(char* S, TChiffres16 c) {
#if NOMBRES_SSE2
  _mm_storeu_si128(reinterpret_cast<__m128i*>(S), c.R);
#else
  RANGER_64(S, c.M.A);
  RANGER_64(S + 8, c.M.B);
#endif
}

// The plain count of SIGNIFICATIFS_16: the last byte that is not '0', in B
// when B holds any, else in A, whose first byte is not.
constexpr unsigned SIGNIFICATIFS_PORTABLE(TSeize s) {
  constexpr uint64_t ZEROS = 0x3030303030303030ull;
  const uint64_t xa = s.A ^ ZEROS, xb = s.B ^ ZEROS;
  return xb != 0 ? 16u - unsigned(std::countl_zero(xb)) / 8 : 8u - unsigned(std::countl_zero(xa)) / 8;
}

// The digit count without the trailing '0's, 1 to 16, when the first digit
// is not '0'.
VEC_EN_LIGNE inline unsigned SIGNIFICATIFS_16(TChiffres16 c) {
#if NOMBRES_SSE2
  return SIGNIFICATIFS_SSE2(c.R);
#else
  return SIGNIFICATIFS_PORTABLE(c.M);
#endif
}

}  // namespace Nombres
