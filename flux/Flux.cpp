// The buffered stream: refills of one read, line scanning by pointer loops,
// output handed over in blocks.
#include "flux/Flux.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "failure/Codes.h"
#include "failure/Lever.h"
#include "flux/Etat.h"

namespace Flux {

namespace {

// The first CR, LF or byte 26 in [P, FINP), or FINP. The three stop bytes are
// all below 27: one compare passes every other byte.
inline const uint8_t* FIN_DE_LIGNE(const uint8_t* P, const uint8_t* const FINP) {
  return std::find_if(P, FINP, [](uint8_t C) { return C <= OCTET_FIN && (C == 13 || C == 10 || C == OCTET_FIN); });
}

// A failed operation leaves its code for the input/output check.
inline void EN_ATTENTE(int32_t CODE) { ETAT().CODE_ES = static_cast<uint16_t>(CODE); }
inline bool CODE_EN_ATTENTE() { return ETAT().CODE_ES != 0; }

}  // namespace

void FLUX_OUVRIR(TFlux& F, PF_FLUX H) {
  F.H = H;
  F.POS = 0;
  F.FIN = 0;
}

bool FLUX_REMPLIR(TFlux& T) {
  T.POS = 0;
  T.FIN = 0;
  TEtat& E = ETAT();
  if (E.CODE_ES != 0) return false;
  size_t LUS = 0;
  const int32_t CODE = E.PF.LIRE(T.H, T.OCTETS, TAILLE_TAMPON, &LUS);
  if (CODE != 0) {
    EN_ATTENTE(CODE);
    return false;
  }
  T.FIN = static_cast<int32_t>(LUS);
  return LUS > 0;
}

void FLUX_LIRE_LIGNE(TFlux& T, std::string& LIGNE) {
  if (CODE_EN_ATTENTE()) return;
  if (T.POS >= T.FIN && !FLUX_REMPLIR(T)) return;
  for (;;) {
    const uint8_t* DEBUT = T.OCTETS + T.POS;
    const uint8_t* const FINP = T.OCTETS + T.FIN;
    const uint8_t* const P = FIN_DE_LIGNE(DEBUT, FINP);
    try {
      LIGNE.append(reinterpret_cast<const char*>(DEBUT), static_cast<size_t>(P - DEBUT));
    } catch (const std::bad_alloc&) {
      LEVER_CODE(CODE_MEMOIRE);
    }
    T.POS = static_cast<int32_t>(P - T.OCTETS);
    if (P < FINP) return;
    if (!FLUX_REMPLIR(T)) return;
  }
}

void FLUX_SAUTER_LIGNE(TFlux& T) {
  if (CODE_EN_ATTENTE()) return;
  if (T.POS >= T.FIN && !FLUX_REMPLIR(T)) return;
  // After a number the line end usually comes next: an LF, consumed at once.
  if (T.OCTETS[T.POS] == 10) {
    ++T.POS;
    return;
  }
  for (;;) {
    const uint8_t* const FINP = T.OCTETS + T.FIN;
    const uint8_t* const P = FIN_DE_LIGNE(T.OCTETS + T.POS, FINP);
    T.POS = static_cast<int32_t>(P - T.OCTETS);
    if (P < FINP) break;
    if (!FLUX_REMPLIR(T)) return;
  }
  const uint8_t C = T.OCTETS[T.POS];
  if (C == OCTET_FIN) return;
  ++T.POS;
  if (C == 10) return;
  // A CR: an LF right after it belongs to the same line end, also across a refill.
  if (T.POS >= T.FIN && !FLUX_REMPLIR(T)) return;
  if (T.OCTETS[T.POS] == 10) ++T.POS;
}

bool FLUX_FIN(TFlux& T) {
  if (CODE_EN_ATTENTE()) return true;
  if (T.POS >= T.FIN && !FLUX_REMPLIR(T)) return true;
  return T.OCTETS[T.POS] == OCTET_FIN;
}

namespace {

// Pieces that fill the buffer: each full buffer is handed over on the way.
[[gnu::noinline]] void AJOUTER_PAR_BLOCS(TFlux& T, const uint8_t* P, size_t N) {
  while (N > 0) {
    size_t PLACE = static_cast<size_t>(TAILLE_TAMPON - T.FIN);
    size_t K = N < PLACE ? N : PLACE;
    std::memcpy(T.OCTETS + T.FIN, P, K);
    T.FIN += static_cast<int32_t>(K);
    P += K;
    N -= K;
    if (T.FIN == TAILLE_TAMPON) {
      T.FIN = 0;
      if (ETAT().PF.ECRIRE(T.H, T.OCTETS, TAILLE_TAMPON) != 0) {
        EN_ATTENTE(CODE_DISQUE_PLEIN);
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

void FLUX_AJOUTER(TFlux& T, const void* OCTETS, size_t N) {
  if (CODE_EN_ATTENTE()) return;
  const uint8_t* P = static_cast<const uint8_t*>(OCTETS);
  // The usual piece, a prompt, a line or a line end, with room left: copies of
  // fixed size (overlapping at need), made in registers; no call below 65 bytes.
  if (N < static_cast<size_t>(TAILLE_TAMPON - T.FIN)) {
    uint8_t* const D = T.OCTETS + T.FIN;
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
    T.FIN += static_cast<int32_t>(N);
    return;
  }
  AJOUTER_PAR_BLOCS(T, P, N);
}

void FLUX_VIDER(TFlux& T) {
  if (CODE_EN_ATTENTE()) return;
  if (T.FIN == 0) return;
  const size_t N = static_cast<size_t>(T.FIN);
  T.FIN = 0;
  if (ETAT().PF.ECRIRE(T.H, T.OCTETS, N) != 0) EN_ATTENTE(CODE_DISQUE_PLEIN);
}

void FLUX_ECRIRE_PIECE(TFlux& T, const void* OCTETS, size_t N) {
  if (CODE_EN_ATTENTE()) return;
  if (T.FIN == 0 && N > 0 && N <= static_cast<size_t>(TAILLE_TAMPON)) {
    if (ETAT().PF.ECRIRE(T.H, OCTETS, N) != 0) EN_ATTENTE(CODE_DISQUE_PLEIN);
    return;
  }
  FLUX_AJOUTER(T, OCTETS, N);
  FLUX_VIDER(T);
}

}  // namespace Flux
