// The kernel's error numbers to the programs' input/output codes.
#include "platform/linux/Erreurs.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "platform/Codes.h"

namespace {

// Does the directory that would hold CHEMIN exist? Tells a missing file (2)
// from a missing directory on its path (3). In a buffer of the kernel's
// longest path: no memory asked for inside the platform.
bool REPERTOIRE_EXISTE(const char* CHEMIN) {
  if (CHEMIN == nullptr) return true;
  const char* BARRE = std::strrchr(CHEMIN, '/');
  char REP[PATH_MAX];
  if (BARRE == nullptr) {
    std::strcpy(REP, ".");
  } else if (BARRE == CHEMIN) {
    std::strcpy(REP, "/");
  } else {
    const size_t L = static_cast<size_t>(BARRE - CHEMIN);
    if (L >= sizeof REP) return false;  // no such directory: the kernel could not name it
    std::memcpy(REP, CHEMIN, L);
    REP[L] = '\0';
  }
  struct stat ST;
  return ::stat(REP, &ST) == 0 && S_ISDIR(ST.st_mode);
}

// Is CHEMIN itself a directory? The kernel refuses to create through a name
// that ends with "/" whatever is there.
bool EST_REPERTOIRE(const char* CHEMIN) {
  if (CHEMIN == nullptr) return true;
  struct stat ST;
  return ::stat(CHEMIN, &ST) == 0 && S_ISDIR(ST.st_mode);
}

}  // namespace

int32_t PF_CODE_ERREUR(int ERR, PF_OPERATION OP, const char* CHEMIN) {
  switch (ERR) {
    case ENOENT:
      if (OP == PF_OP_CREATION) return CODE_NOM_INVALIDE;
      if (OP == PF_OP_OUVERTURE) return REPERTOIRE_EXISTE(CHEMIN) ? CODE_FICHIER_ABSENT : CODE_NOM_INVALIDE;
      return CODE_FICHIER_ABSENT;
    case ENOTDIR:
    case ENAMETOOLONG:
      return CODE_NOM_INVALIDE;
    case EMFILE:
    case ENFILE:
      return CODE_TROP_DE_FICHIERS;
    case EISDIR:
      // A name that ends with "/" where no directory is: a missing directory.
      if (OP == PF_OP_CREATION && !EST_REPERTOIRE(CHEMIN)) return CODE_NOM_INVALIDE;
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
