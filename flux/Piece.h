// A write statement of one piece on the console's or a file's stream: its
// usual case, one platform write from where the piece lies, inline in the
// statement's routine.
#pragma once
#include <cstddef>

#include "flux/Etat.h"
#include "flux/Flux.h"
#include "flux/Refus.h"
#include "nombres/Cible.h"

namespace Flux {

// A piece that is empty, longer than a buffer, or follows bytes already
// waiting (or a pending code): FLUX_AJOUTER then FLUX_VIDER.
void FLUX_ECRIRE_PIECE_PAR_LE_TAMPON(TFlux& F, const void* OCTETS, size_t N);

// A whole write statement of one piece on an empty buffer: the piece is
// handed over from where it lies, the same single write as FLUX_AJOUTER then
// FLUX_VIDER, without the copy.
VEC_EN_LIGNE inline void FLUX_ECRIRE_PIECE(TFlux& T, const void* OCTETS, size_t N) {
  const TEtat& E = ETAT();
  if (VEC_PROBABLE(E.CODE_ES == 0 && T.FIN == 0 && N - 1 < static_cast<size_t>(TAILLE_TAMPON))) {
    (void)REFUSEE(TOperation::ECRITURE, T.PF->ECRIRE(T.H, OCTETS, N));
    return;
  }
  FLUX_ECRIRE_PIECE_PAR_LE_TAMPON(T, OCTETS, N);
}

}  // namespace Flux
