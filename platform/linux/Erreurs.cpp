// The kernel's error numbers to the programs' input/output codes.
#include "platform/linux/Erreurs.h"

#include <cerrno>

#include "platform/Codes.h"
#include "platform/linux/Repertoires.h"

int32_t PF_CODE_ERREUR(int ERR, PF_OPERATION OP, const char* CHEMIN) {
  switch (ERR) {
    case ENOENT:
      if (OP == PF_OP_CREATION) return CODE_NOM_INVALIDE;
      if (OP == PF_OP_OUVERTURE) return PF_REPERTOIRE_EXISTE(CHEMIN) ? CODE_FICHIER_ABSENT : CODE_NOM_INVALIDE;
      return CODE_FICHIER_ABSENT;
    case ENOTDIR:
    case ENAMETOOLONG:
      return CODE_NOM_INVALIDE;
    case EMFILE:
    case ENFILE:
      return CODE_TROP_DE_FICHIERS;
    case EISDIR:
      // A name that ends with "/" where no directory is: a missing directory.
      if (OP == PF_OP_CREATION && !PF_EST_REPERTOIRE(CHEMIN)) return CODE_NOM_INVALIDE;
      return CODE_ACCES_REFUSE;
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EEXIST:
    case ENOTEMPTY:
    case EWOULDBLOCK:  // a lock held by another open file
      return CODE_ACCES_REFUSE;
    case EBADF:
      return CODE_DESCRIPTEUR_INVALIDE;
    case ENOSPC:
    case EDQUOT:
      return CODE_DISQUE_PLEIN;
    case EROFS:
      return CODE_LECTURE_SEULE;
    case ENXIO:
    case ENODEV:
      return CODE_PERIPHERIQUE_ABSENT;
    case EIO:
      return OP == PF_OP_LECTURE ? CODE_ERREUR_LECTURE : CODE_ERREUR_PERIPHERIQUE;
    case 0:
      return 0;  // no number: the streams give the operation's own code
    default:
      // Any other number: shifted, so that it never reads as a code of the
      // programs. A number beyond the codes' range stays beyond it.
      if (ERR < 0 || ERR > CODE_PLUS_GRAND - DECALAGE_ERREUR_SANS_LIGNE) return CODE_PLUS_GRAND;
      return DECALAGE_ERREUR_SANS_LIGNE + ERR;
  }
}
