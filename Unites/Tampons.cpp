// The 256-byte buffers: refills of one read, line scanning by pointer loops,
// output handed over in blocks.
#include "Unites/Tampons.h"

#include <cstring>
#include <new>

#include "failure/Codes.h"
#include "failure/Verif.h"
#include "platform/Es.h"

namespace UTableau {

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
    const uint8_t* P = DEBUT;
    const uint8_t* const FINP = T.OCTETS + T.FIN;
    // The three stop bytes are all below 27: one compare passes every other byte.
    while (P < FINP && (*P > OCTET_FIN || (*P != 13 && *P != 10 && *P != OCTET_FIN))) ++P;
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
  for (;;) {
    const uint8_t* P = T.OCTETS + T.POS;
    const uint8_t* const FINP = T.OCTETS + T.FIN;
    while (P < FINP && (*P > OCTET_FIN || (*P != 13 && *P != 10 && *P != OCTET_FIN))) ++P;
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

void AJOUTER(TTamponSortie& T, const void* OCTETS, size_t N) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  const uint8_t* P = static_cast<const uint8_t*>(OCTETS);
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

void VIDER(TTamponSortie& T) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  if (T.N == 0) return;
  int32_t CODE = PF_ECRIRE(T.FD, T.OCTETS, static_cast<size_t>(T.N));
  T.N = 0;
  if (CODE != 0) CODE_ES_EN_ATTENTE = CODE_DISQUE_PLEIN;
}

}  // namespace UTableau
