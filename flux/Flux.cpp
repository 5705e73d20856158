// The buffered stream: refills of one read, line scanning sixteen bytes a step,
// output handed over in blocks.
#include "flux/Flux.h"

#include <cstring>
#include <new>

#include "platform/Codes.h"
#include "failure/Lever.h"
#include "flux/Balayage.h"
#include "flux/Etat.h"
#include "flux/Piece.h"
#include "flux/Refus.h"
#include "nombres/Cible.h"

namespace Flux {

namespace {

// The index of the first CR, LF or byte 26 at or after the read position, or
// FIN. (Two memchr calls, for the CR and the LF, execute fewer instructions
// per line than a byte loop but mispredict more, and the loader ran no
// faster.)
inline int32_t FIN_DE_LIGNE(const TFlux& T) {
  return static_cast<int32_t>(ARRET<false>(T.OCTETS + T.POS, T.OCTETS + T.FIN, 0) - T.OCTETS);
}

inline bool CODE_EN_ATTENTE() { return ETAT().CODE_ES != 0; }

}  // namespace

void FLUX_OUVRIR(TFlux& F, const TPlateforme& PF, PF_FLUX H) {
  F.PF = &PF;
  F.H = H;
  F.POS = 0;
  F.FIN = 0;
}

bool FLUX_REMPLIR(TFlux& T) {
  T.POS = 0;
  T.FIN = 0;
  T.FIN_TENUE = false;  // a held end lasts until the stream is read again
  if (CODE_EN_ATTENTE()) return false;
  size_t LUS = 0;
  if (REFUSEE(TOperation::LECTURE, T.PF->LIRE(T.H, T.OCTETS, TAILLE_TAMPON, &LUS))) return false;
  T.FIN = static_cast<int32_t>(LUS);
  return LUS > 0;
}

// Not inlined into its callers (link-time optimisation included): a failure
// raised in it is reported at its line, then at its caller's.
VEC_HORS_LIGNE void FLUX_LIRE_LIGNE(TFlux& T, std::string& LIGNE) {
  if (CODE_EN_ATTENTE()) return;
  if (T.POS >= T.FIN && !FLUX_REMPLIR(T)) return;
  for (;;) {
    const int32_t P = FIN_DE_LIGNE(T);
    try {
      LIGNE.append(reinterpret_cast<const char*>(T.OCTETS + T.POS), static_cast<size_t>(P - T.POS));
    } catch (const std::bad_alloc&) {
      LEVER_CODE(CODE_MEMOIRE);
    }
    T.POS = P;
    if (P < T.FIN) return;
    if (!FLUX_REMPLIR(T)) return;
  }
}

namespace {

// Every case of the skip but the LF that comes at once.
VEC_HORS_LIGNE void SAUTER_LIGNE_LENT(TFlux& T) {
  if (CODE_EN_ATTENTE()) return;
  if (T.POS >= T.FIN) {
    if (T.FIN_TENUE) {
      T.FIN_TENUE = false;  // the statement ends here; the next one asks again
      return;
    }
    if (!FLUX_REMPLIR(T)) return;
  }
  for (;;) {
    T.POS = FIN_DE_LIGNE(T);
    if (T.POS < T.FIN) break;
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

}  // namespace

void FLUX_SAUTER_LIGNE(TFlux& T) {
  // After a number the line end usually comes next: an LF, consumed at once.
  if (!CODE_EN_ATTENTE() && T.POS < T.FIN && T.OCTETS[T.POS] == 10) {
    ++T.POS;
    return;
  }
  SAUTER_LIGNE_LENT(T);
}

namespace {

// The line end's bytes after the stop byte at P < FIN: 1 for an LF, 0 for a
// 26 (it stays), 1 or 2 for a CR, and -1 when the CR is the fill's last byte,
// so that whether an LF follows is not known yet.
inline int32_t LONGUEUR_FIN_DE_LIGNE(const TFlux& T, int32_t P) {
  const uint8_t C = T.OCTETS[P];
  if (C == 10) return 1;
  if (C == 13) return P + 1 < T.FIN ? 1 + (T.OCTETS[P + 1] == 10) : -1;
  return 0;
}

// The line cut by the fill's end, or a pending code: read, then skipped.
VEC_HORS_LIGNE std::string_view PRENDRE_LIGNE_LENT(TFlux& T, std::string& STOCKAGE) {
  STOCKAGE.clear();
  FLUX_LIRE_LIGNE(T, STOCKAGE);
  FLUX_SAUTER_LIGNE(T);
  return STOCKAGE;
}

}  // namespace

std::string_view FLUX_PRENDRE_LIGNE(TFlux& T, std::string& STOCKAGE) {
  if (!CODE_EN_ATTENTE() && T.POS < T.FIN) {
    // The line and its whole line end in the buffer: no refill on the way, so
    // the line can be given where it lies.
    const int32_t DEBUT = T.POS;
    const int32_t P = FIN_DE_LIGNE(T);
    if (P < T.FIN) {
      const int32_t L = LONGUEUR_FIN_DE_LIGNE(T, P);
      if (L >= 0) {
        T.POS = P + L;
        return std::string_view(reinterpret_cast<const char*>(T.OCTETS + DEBUT), static_cast<size_t>(P - DEBUT));
      }
    }
  }
  return PRENDRE_LIGNE_LENT(T, STOCKAGE);
}

namespace {

// The line end at Q consumed, Q within the fill: its usual CR LF or LF at
// once, any other case by the skip.
inline void SAUTER_FIN_EN(TFlux& T, const uint8_t* Q) {
  const uint8_t* const FINP = T.OCTETS + T.FIN;
  if (Q[0] == 13 && Q + 1 < FINP && Q[1] == 10) {
    T.POS = static_cast<int32_t>(Q + 2 - T.OCTETS);
  } else if (Q[0] == 10) {
    T.POS = static_cast<int32_t>(Q + 1 - T.OCTETS);
  } else {
    T.POS = static_cast<int32_t>(Q - T.OCTETS);
    FLUX_SAUTER_LIGNE(T);
  }
}

// The line at the read position (POS < FIN, nothing pending) in one scan: in
// place when it and its whole line end lie in the buffer; cut by the fill's
// end (a CR at its last byte included), through the reserve, with the same
// reads and the same position after as FLUX_LIRE_LIGNE and FLUX_SAUTER_LIGNE.
// False, nothing read, when a cut line's bytes before the cut are more than
// TAILLE_COUPE or the fill less (the reserve's copy is of a fixed size, from
// the fill's end back); a cut line whose bytes after the cut are more goes on
// into STOCKAGE.
VEC_HORS_LIGNE bool PRENDRE_LIGNE_RESERVE(TFlux& T, std::string& STOCKAGE, uint8_t SEP, std::string_view& L, size_t& OU_SEP) {
  const uint8_t* const DEBUT = T.OCTETS + T.POS;
  const uint8_t* const FINP = T.OCTETS + T.FIN;
  size_t OU = std::string_view::npos;
  const uint8_t* Q = ARRET<true>(DEBUT, FINP, SEP);
  if (Q < FINP && *Q == SEP) {
    OU = static_cast<size_t>(Q - DEBUT);
    Q = ARRET<false>(Q + 1, FINP, 0);
  }
  if (Q < FINP && (*Q != 13 || Q + 1 < FINP)) {  // the line and its whole line end in the buffer
    OU_SEP = OU;
    L = std::string_view(reinterpret_cast<const char*>(DEBUT), static_cast<size_t>(Q - DEBUT));
    SAUTER_FIN_EN(T, Q);
    return true;
  }
  const size_t AVANT = static_cast<size_t>(FINP - DEBUT);
  if (AVANT > TAILLE_COUPE || T.FIN < TAILLE_COUPE) return false;
  // The fill's last TAILLE_COUPE bytes, the line's at their end.
  std::memcpy(T.RESERVE, FINP - TAILLE_COUPE, TAILLE_COUPE);
  const char* const LIGNE = reinterpret_cast<const char*>(T.RESERVE + TAILLE_COUPE - AVANT);
  OU_SEP = OU;
  if (Q < FINP) {  // a CR at the fill's last byte: the skip refills for its LF
    T.POS = static_cast<int32_t>(Q - T.OCTETS);
    FLUX_SAUTER_LIGNE(T);
    L = std::string_view(LIGNE, static_cast<size_t>(Q - DEBUT));
    return true;
  }
  T.POS = T.FIN;
  if (!FLUX_REMPLIR(T)) {  // the end of input, or a refused read: the line is what came
    FLUX_SAUTER_LIGNE(T);
    L = std::string_view(LIGNE, AVANT);
    return true;
  }
  const uint8_t* const FIN2 = T.OCTETS + T.FIN;
  Q = ARRET<true>(T.OCTETS, FIN2, OU == std::string_view::npos ? SEP : 10);
  if (Q < FIN2 && *Q == SEP && OU == std::string_view::npos) {
    OU = AVANT + static_cast<size_t>(Q - T.OCTETS);
    Q = ARRET<false>(Q + 1, FIN2, 0);
  }
  const size_t APRES = static_cast<size_t>(Q - T.OCTETS);
  if (Q < FIN2 && APRES <= TAILLE_COUPE) {
    std::memcpy(T.RESERVE + TAILLE_COUPE, T.OCTETS, TAILLE_COUPE);
    OU_SEP = OU;
    L = std::string_view(LIGNE, AVANT + APRES);
    SAUTER_FIN_EN(T, Q);
    return true;
  }
  // A longer line: the rest read on after the bytes kept.
  try {
    STOCKAGE.assign(LIGNE, AVANT);
  } catch (const std::bad_alloc&) {
    LEVER_CODE(CODE_MEMOIRE);
  }
  FLUX_LIRE_LIGNE(T, STOCKAGE);
  FLUX_SAUTER_LIGNE(T);
  OU_SEP = STOCKAGE.find(static_cast<char>(SEP));
  L = STOCKAGE;
  return true;
}

}  // namespace

std::string_view FLUX_PRENDRE_LIGNE(TFlux& T, std::string& STOCKAGE, uint8_t SEP, size_t& OU_SEP) {
  std::string_view LIGNE;
  if (!CODE_EN_ATTENTE() && T.POS < T.FIN && PRENDRE_LIGNE_RESERVE(T, STOCKAGE, SEP, LIGNE, OU_SEP)) return LIGNE;
  LIGNE = PRENDRE_LIGNE_LENT(T, STOCKAGE);
  OU_SEP = LIGNE.find(static_cast<char>(SEP));
  return LIGNE;
}

namespace {

// The end test on a used-up buffer: it refills it.
VEC_HORS_LIGNE bool FIN_APRES_REMPLISSAGE(TFlux& T) {
  if (!FLUX_REMPLIR(T)) return true;
  return T.OCTETS[T.POS] == OCTET_FIN;
}

}  // namespace

bool FLUX_FIN(TFlux& T) {
  if (CODE_EN_ATTENTE()) return true;
  if (T.POS >= T.FIN) return FIN_APRES_REMPLISSAGE(T);
  return T.OCTETS[T.POS] == OCTET_FIN;
}

namespace {

// Pieces that fill the buffer: each full buffer is handed over on the way.
VEC_HORS_LIGNE void AJOUTER_PAR_BLOCS(TFlux& T, const uint8_t* P, size_t N) {
  while (N > 0) {
    size_t PLACE = static_cast<size_t>(TAILLE_TAMPON - T.FIN);
    size_t K = N < PLACE ? N : PLACE;
    std::memcpy(T.OCTETS + T.FIN, P, K);
    T.FIN += static_cast<int32_t>(K);
    P += K;
    N -= K;
    if (T.FIN == TAILLE_TAMPON) {
      T.FIN = 0;
      if (REFUSEE(TOperation::ECRITURE, T.PF->ECRIRE(T.H, T.OCTETS, TAILLE_TAMPON))) return;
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
  (void)REFUSEE(TOperation::ECRITURE, T.PF->ECRIRE(T.H, T.OCTETS, N));
}

VEC_HORS_LIGNE void FLUX_BLOC_DEBORDE(TFlux& T) {
  const int32_t RESTE = T.FIN - TAILLE_TAMPON;
  T.FIN = 0;
  if (REFUSEE(TOperation::ECRITURE, T.PF->ECRIRE(T.H, T.OCTETS, TAILLE_TAMPON))) return;  // the rest dropped
  // The whole room past the end, a fixed size: moves in registers.
  std::memcpy(T.OCTETS, T.OCTETS + TAILLE_TAMPON, TAILLE_DEBORD);
  T.FIN = RESTE;
}

VEC_HORS_LIGNE void FLUX_ECRIRE_PIECE_PAR_LE_TAMPON(TFlux& T, const void* OCTETS, size_t N) {
  FLUX_AJOUTER(T, OCTETS, N);
  FLUX_VIDER(T);
}

}  // namespace Flux
