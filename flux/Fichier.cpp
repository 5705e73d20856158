// Text files over the platform's file calls, with the 256-byte buffer.
#include "flux/Fichier.h"

#include <new>

#include "platform/Codes.h"
#include "failure/Lever.h"
#include "flux/Etat.h"
#include "flux/Refus.h"
#include "nombres/Cible.h"

namespace Flux {

namespace {

// The operation runs: nothing pending, and the file open in mode M.
bool PRET(const TFichier& F, TMode M) {
  uint16_t& CODE_ES = ETAT().CODE_ES;
  // Tested before the mode, so an earlier failure's code is not replaced by
  // CODE_FICHIER_NON_OUVERT.
  if (CODE_ES != 0) return false;
  if (F.MODE != M) {
    CODE_ES = CODE_FICHIER_NON_OUVERT;
    return false;
  }
  return true;
}

}  // namespace

// Not inlined into its callers (link-time optimisation included): a failure
// raised in it is reported at its line, then at its caller's.
VEC_HORS_LIGNE void FICHIER_ASSIGNER(TFichier& F, std::string_view NOM) {
  try {
    F.NOM.assign(NOM.data(), NOM.size());
  } catch (const std::bad_alloc&) {
    LEVER_CODE(CODE_MEMOIRE);
  }
  F.MODE = TMode::FERME;
  F.STANDARD = NOM.empty();
  F.VIDER_PAR_LIGNE = false;
  F.FLUX = nullptr;
}

void FICHIER_CREER(TFichier& F) {
  TEtat& E = ETAT();
  if (E.CODE_ES != 0) return;
  PF_FLUX H;
  if (F.STANDARD) {
    H = E.SORTIE.H;
    F.VIDER_PAR_LIGNE = true;
  } else {
    // A file is made on the platform that the console's streams are on.
    if (REFUSEE(TOperation::CREATION, E.SORTIE.PF->CREER(F.NOM.data(), F.NOM.size(), &H))) return;
  }
  FLUX_OUVRIR(F.PROPRE, *E.SORTIE.PF, H);
  F.FLUX = &F.PROPRE;
  F.MODE = TMode::ECRITURE;
}

void FICHIER_ECRIRE_LIGNE(TFichier& F, std::string_view LIGNE) {
  if (!PRET(F, TMode::ECRITURE)) return;
  FLUX_AJOUTER(*F.FLUX, LIGNE.data(), LIGNE.size());
  // Without this, a console line would wait in PROPRE while text written later through E.SORTIE
  // overtook it.
  if (F.VIDER_PAR_LIGNE) FLUX_VIDER(*F.FLUX);
}

void FICHIER_OUVRIR(TFichier& F) {
  TEtat& E = ETAT();
  if (E.CODE_ES != 0) return;
  if (F.STANDARD) {
    F.FLUX = &E.ENTREE;
  } else {
    PF_FLUX H;
    if (REFUSEE(TOperation::OUVERTURE, E.ENTREE.PF->OUVRIR(F.NOM.data(), F.NOM.size(), &H))) return;
    FLUX_OUVRIR(F.PROPRE, *E.ENTREE.PF, H);
    F.FLUX = &F.PROPRE;
  }
  F.MODE = TMode::LECTURE;
}

bool FICHIER_FIN_LENT(TFichier& F) {
  if (!PRET(F, TMode::LECTURE)) return true;
  return FLUX_FIN(*F.FLUX);
}

// Both not inlined into their callers (link-time optimisation included): a
// failure raised below them is reported at their caller's line, the line
// read being their last call.
VEC_HORS_LIGNE std::string_view FICHIER_PRENDRE_LIGNE(TFichier& F, std::string& STOCKAGE) {
  if (!PRET(F, TMode::LECTURE)) return std::string_view();
  return FLUX_PRENDRE_LIGNE(*F.FLUX, STOCKAGE);
}

VEC_HORS_LIGNE std::string_view FICHIER_PRENDRE_LIGNE(TFichier& F, std::string& STOCKAGE, uint8_t SEP,
                                                     size_t& OU_SEP) {
  OU_SEP = std::string_view::npos;
  if (!PRET(F, TMode::LECTURE)) return std::string_view();
  return FLUX_PRENDRE_LIGNE(*F.FLUX, STOCKAGE, SEP, OU_SEP);
}

void FICHIER_FERMER(TFichier& F) {
  TEtat& E = ETAT();
  if (E.CODE_ES != 0) return;
  switch (F.MODE) {
    case TMode::FERME:
      E.CODE_ES = CODE_FICHIER_NON_OUVERT;
      return;
    case TMode::ECRITURE:
      FLUX_VIDER(*F.FLUX);  // a block not taken in full leaves 101
      if (!F.STANDARD) {
        // Released even after a refused block; the block's 101 is the one reported.
        const PF_ISSUE R = F.PROPRE.PF->FERMER(F.PROPRE.H);
        if (E.CODE_ES == 0) (void)REFUSEE(TOperation::FERMETURE, R);
      }
      break;
    case TMode::LECTURE:
      if (!F.STANDARD) (void)REFUSEE(TOperation::FERMETURE, F.PROPRE.PF->FERMER(F.PROPRE.H));
      break;
  }
  F.MODE = TMode::FERME;
}

}  // namespace Flux
