// Text files over the platform's file calls, with the 256-byte buffers. An
// empty name is the console: standard output with a hand-over per line, or the
// console's own input buffer, so nothing it has taken in is lost.
#include "Unites/FichierTexte.h"

#include <new>

#include "Unites/Console.h"
#include "failure/Codes.h"
#include "failure/Verif.h"
#include "platform/Fichiers.h"

namespace UFichierTexte {

using UTableau::TTamponEntree;

// Only binds the name: no platform call is made, so a bad name shows up in CREER or OUVRIR. F must
// not be open, since its state is overwritten without closing a descriptor or writing waiting
// bytes.
void ASSIGNER(TFichierTexte& F, std::string_view NOM) {
  try {
    F.NOM.assign(NOM.data(), NOM.size());
  } catch (const std::bad_alloc&) {
    LEVER_CODE(CODE_MEMOIRE);
  }
  F.ETAT = TEtat::FERME;
  F.STANDARD = NOM.empty();
  F.VIDER_PAR_LIGNE = false;
  F.SORTIE.N = 0;
  F.ENTREE = nullptr;
}

void CREER(TFichierTexte& F) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  int FD;
  if (F.STANDARD) {
    // Shares the console's descriptor but not its buffer: bytes still waiting in the console's
    // buffer would come out after this file's.
    FD = UTableau::SORTIE.FD;
    F.VIDER_PAR_LIGNE = true;
  } else {
    FD = PF_CREER(F.NOM.data(), F.NOM.size());
    if (FD < 0) {
      // A negative result is a negated code: -5 leaves 5 pending, and ETAT keeps its former value.
      CODE_ES_EN_ATTENTE = static_cast<uint16_t>(-FD);
      return;
    }
  }
  F.SORTIE.FD = FD;
  F.SORTIE.N = 0;
  F.ETAT = TEtat::ECRITURE;
}

void ECRIRE(TFichierTexte& F, std::string_view TEXTE) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  if (F.ETAT != TEtat::ECRITURE) {
    CODE_ES_EN_ATTENTE = CODE_FICHIER_NON_OUVERT;
    return;
  }
  UTableau::AJOUTER(F.SORTIE, TEXTE.data(), TEXTE.size());
}

void ECRIRE_FIN_LIGNE(TFichierTexte& F) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  if (F.ETAT != TEtat::ECRITURE) {
    CODE_ES_EN_ATTENTE = CODE_FICHIER_NON_OUVERT;
    return;
  }
  UTableau::AJOUTER(F.SORTIE, "\r\n", 2);
  // If the append failed, its code is pending and VIDER returns at once, so that code survives.
  if (F.VIDER_PAR_LIGNE) UTableau::VIDER(F.SORTIE);
}

void OUVRIR(TFichierTexte& F) {
  if (CODE_ES_EN_ATTENTE != 0) return;
  if (F.STANDARD) {
    F.ENTREE = &UTableau::ENTREE;
  } else {
    int FD = PF_OUVRIR(F.NOM.data(), F.NOM.size());
    if (FD < 0) {
      CODE_ES_EN_ATTENTE = static_cast<uint16_t>(-FD);
      return;
    }
    TTamponEntree& T = F.ENTREE_PROPRE;
    T.FD = FD;
    // POS equal to FIN marks the buffer as used up, so the first read refills it.
    T.POS = 0;
    T.FIN = 0;
    T.TERMINE = false;
    // Points into F itself: a copy of F made while it is open would still read through the
    // original's buffer.
    F.ENTREE = &T;
  }
  F.ETAT = TEtat::LECTURE;
}

namespace {
bool EN_LECTURE(TFichierTexte& F) {
  if (CODE_ES_EN_ATTENTE != 0) return false;
  if (F.ETAT != TEtat::LECTURE) {
    CODE_ES_EN_ATTENTE = CODE_FICHIER_NON_OUVERT;
    return false;
  }
  return true;
}
}  // namespace

// A failure also answers true, so a reading loop ends; only the pending code tells it from a real
// end. May refill the buffer to find out.
bool FIN_FICHIER(TFichierTexte& F) {
  if (!EN_LECTURE(F)) return true;
  return UTableau::FIN_TAMPON(*F.ENTREE);
}

// The line end stays unread: without SAUTER_FIN_LIGNE next, another call yields an empty line at
// the same place.
void LIRE_LIGNE(TFichierTexte& F, std::string& LIGNE) {
  LIGNE.clear();
  if (!EN_LECTURE(F)) return;
  UTableau::LIRE_LIGNE_TAMPON(*F.ENTREE, LIGNE);
}

std::string LIRE_LIGNE(TFichierTexte& F) {
  std::string LIGNE;
  LIRE_LIGNE(F, LIGNE);
  return LIGNE;
}

void SAUTER_FIN_LIGNE(TFichierTexte& F) {
  if (!EN_LECTURE(F)) return;
  UTableau::SAUTER_LIGNE_TAMPON(*F.ENTREE);
}

void FERMER(TFichierTexte& F) {
  // With a code already pending nothing is closed and F stays open.
  if (CODE_ES_EN_ATTENTE != 0) return;
  switch (F.ETAT) {
    case TEtat::FERME:
      CODE_ES_EN_ATTENTE = CODE_FICHIER_NON_OUVERT;
      return;
    case TEtat::ECRITURE: {
      UTableau::VIDER(F.SORTIE);  // a block not taken in full leaves 101
      if (!F.STANDARD) {
        int R = PF_FERMER(F.SORTIE.FD);
        // The descriptor is closed even after a failed flush, whose code wins over the one from
        // closing.
        if (R < 0 && CODE_ES_EN_ATTENTE == 0) CODE_ES_EN_ATTENTE = static_cast<uint16_t>(-R);
      }
      break;
    }
    case TEtat::LECTURE:
      if (!F.STANDARD) {
        int R = PF_FERMER(F.ENTREE_PROPRE.FD);
        if (R < 0) CODE_ES_EN_ATTENTE = static_cast<uint16_t>(-R);
      }
      break;
  }
  // Reached even when flushing or closing failed, so the descriptor is not closed twice.
  F.ETAT = TEtat::FERME;
}

}  // namespace UFichierTexte
