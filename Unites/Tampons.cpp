// The 256-byte buffers: refills of one read, line scanning by pointer loops,
// output handed over in blocks.
#include "Unites/Tampons.h"

#include <cstring>
#include <new>

#include "Unites/Balayage.h"
#include "failure/Codes.h"
#include "failure/Verif.h"
#include "platform/Es.h"

namespace UTableau {

namespace {

// The first CR, LF or byte 26 in [P, FINP), or FINP.
inline const uint8_t* FIN_DE_LIGNE(const uint8_t* P, const uint8_t* const FINP, const uint8_t* const BORNE) {
  return CHERCHER(
      P, FINP, BORNE,
      [](__m128i X) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(X, _mm_set1_epi8(10)), _mm_cmpeq_epi8(X, _mm_set1_epi8(13))),
                            _mm_cmpeq_epi8(X, _mm_set1_epi8(OCTET_FIN)));
      },
      // The three stop bytes are all below 27: one compare passes every other byte.
      [](uint8_t C) { return C <= OCTET_FIN && (C == 13 || C == 10 || C == OCTET_FIN); });
}

}  // namespace

bool REMPLIR(TTamponEntree& T) {
  T.POS = 0;
  T.FIN = 0;
  if (CODE_ES_EN_ATTENTE != 0) return false;
  long R = PF_LIRE(T.FD, T.OCTETS, TAILLE_TAMPON);
  if (R > 0) {
    T.FIN = static_cast<int32_t>(R);
    T.TERMINE = false;
    return true;
  }
  if (R < 0) {
    CODE_ES_EN_ATTENTE = static_cast<uint16_t>(-R);
  } else {
    T.TERMINE = true;
  }
  return false;
}

void LIRE_LIGNE_TAMPON(TTamponEntree& T, std::string& LIGNE) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  if (T.POS >= T.FIN && !REMPLIR(T)) return;
  for (;;) {
    const uint8_t* DEBUT = T.OCTETS + T.POS;
    const uint8_t* const FINP = T.OCTETS + T.FIN;
    const uint8_t* const P = FIN_DE_LIGNE(DEBUT, FINP, T.OCTETS + TAILLE_TAMPON);
    try {
      LIGNE.append(reinterpret_cast<const char*>(DEBUT), static_cast<size_t>(P - DEBUT));
    } catch (const std::bad_alloc&) {
      LEVER_CODE(CODE_MEMOIRE);
    }
    T.POS = static_cast<int32_t>(P - T.OCTETS);
    if (P < FINP) return;
    if (!REMPLIR(T)) return;
  }
}

void SAUTER_LIGNE_TAMPON(TTamponEntree& T) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  if (T.POS >= T.FIN && !REMPLIR(T)) return;
  // After a number the line end usually comes next: an LF, consumed at once.
  if (T.OCTETS[T.POS] == 10) {
    ++T.POS;
    return;
  }
  for (;;) {
    const uint8_t* const FINP = T.OCTETS + T.FIN;
    const uint8_t* const P = FIN_DE_LIGNE(T.OCTETS + T.POS, FINP, T.OCTETS + TAILLE_TAMPON);
    T.POS = static_cast<int32_t>(P - T.OCTETS);
    if (P < FINP) break;
    if (!REMPLIR(T)) return;
  }
  const uint8_t C = T.OCTETS[T.POS];
  if (C == OCTET_FIN) return;
  ++T.POS;
  if (C == 10) return;
  // A CR: an LF right after it belongs to the same line end, also across a refill.
  if (T.POS >= T.FIN && !REMPLIR(T)) return;
  if (T.OCTETS[T.POS] == 10) ++T.POS;
}

bool FIN_TAMPON(TTamponEntree& T) {
  if (CODE_ES_EN_ATTENTE != 0) return true;
  if (T.POS >= T.FIN && !REMPLIR(T)) return true;
  return T.OCTETS[T.POS] == OCTET_FIN;
}

namespace {

// Pieces that fill the buffer: each full buffer is handed over on the way.
[[gnu::noinline]] void AJOUTER_PAR_BLOCS(TTamponSortie& T, const uint8_t* P, size_t N) {
  while (N > 0) {
    size_t PLACE = static_cast<size_t>(TAILLE_TAMPON - T.N);
    size_t K = N < PLACE ? N : PLACE;
    std::memcpy(T.OCTETS + T.N, P, K);
    T.N += static_cast<int32_t>(K);
    P += K;
    N -= K;
    if (T.N == TAILLE_TAMPON) {
      int32_t CODE = PF_ECRIRE(T.FD, T.OCTETS, TAILLE_TAMPON);
      T.N = 0;
      if (CODE != 0) {
        CODE_ES_EN_ATTENTE = CODE_DISQUE_PLEIN;
        return;
      }
    }
  }
}

// N bytes, W <= N <= 2W, as two copies of W bytes from both ends that overlap
// at need: fixed sizes, so the compiler makes them moves in registers.
template <size_t W>
inline void COPIE_DEUX(uint8_t* D, const uint8_t* P, size_t N) {
  std::memcpy(D, P, W);
  std::memcpy(D + N - W, P + N - W, W);
}

}  // namespace

void AJOUTER(TTamponSortie& T, const void* OCTETS, size_t N) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  const uint8_t* P = static_cast<const uint8_t*>(OCTETS);
  // The usual piece, a prompt, a line or a line end, with room left: copies of
  // fixed size (overlapping at need), made in registers; no call below 65 bytes.
  if (N < static_cast<size_t>(TAILLE_TAMPON - T.N)) {
    uint8_t* const D = T.OCTETS + T.N;
    if (N > 64) {
      std::memcpy(D, P, N);
    } else if (N > 32) {  // a line of the twin file
      COPIE_DEUX<32>(D, P, N);
    } else if (N >= 16) {
      COPIE_DEUX<16>(D, P, N);
    } else if (N >= 8) {
      COPIE_DEUX<8>(D, P, N);
    } else if (N >= 4) {
      COPIE_DEUX<4>(D, P, N);
    } else if (N >= 2) {
      COPIE_DEUX<2>(D, P, N);
    } else if (N == 1) {
      *D = *P;
    }
    T.N += static_cast<int32_t>(N);
    return;
  }
  AJOUTER_PAR_BLOCS(T, P, N);
}

void VIDER(TTamponSortie& T) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  if (T.N == 0) return;
  int32_t CODE = PF_ECRIRE(T.FD, T.OCTETS, static_cast<size_t>(T.N));
  T.N = 0;
  if (CODE != 0) CODE_ES_EN_ATTENTE = CODE_DISQUE_PLEIN;
}

}  // namespace UTableau
