// Creating, opening and closing the twin-vector file. The sharing rule is a
// lock: exclusive while writing, shared while reading. Locks are advisory, so
// they keep out the programs that lock, these among them.
#include "platform/linux/Ouverture.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Codes.h"
#include "platform/linux/Erreurs.h"

namespace {

// A file system that cannot lock at all does not stop the programs: the lock
// only keeps other writers out.
bool VERROU_IMPOSSIBLE(int ERR) { return ERR == ENOLCK || ERR == EOPNOTSUPP || ERR == EINVAL; }

// Gives up a descriptor after a later step failed: the code of that step is
// the one reported.
PF_ISSUE ABANDONNER(int FD, int32_t CODE) {
  ::close(FD);
  return PF_ECHEC(CODE);
}

// The name as the system takes it: a backslash separates directories as "/"
// does. The whole name, never cut, in a buffer of the kernel's longest path,
// so that nothing here asks for memory. False for a name that does not fit,
// which the kernel would refuse as too long.
bool CHEMIN_SYSTEME(const char* NOM, size_t LONGUEUR, char (&CHEMIN)[PATH_MAX]) {
  if (LONGUEUR >= sizeof CHEMIN) return false;
  for (size_t I = 0; I < LONGUEUR; ++I) CHEMIN[I] = NOM[I] == '\\' ? '/' : NOM[I];
  CHEMIN[LONGUEUR] = '\0';
  return true;
}

// A regular file that no one may write: never replaced, also by a process
// whose privileges would let the kernel open it.
bool LECTURE_SEULE(const struct stat& ST) { return (ST.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Takes the lock OP: true when held (or impossible here), else the code in
// *CODE.
bool VERROUILLER(int FD, int OP, int32_t* CODE) {
  if (::flock(FD, OP | LOCK_NB) == 0) return true;
  if (VERROU_IMPOSSIBLE(errno)) return true;
  *CODE = errno == EWOULDBLOCK ? CODE_ACCES_REFUSE : PF_CODE_ERREUR(errno, PF_OP_AUTRE);
  return false;
}

}  // namespace

PF_ISSUE PF_LINUX_CREER(const char* NOM, size_t LONGUEUR, PF_FLUX* F) {
  if (std::memchr(NOM, 0, LONGUEUR) != nullptr) return PF_ECHEC(CODE_CARACTERE_INTERDIT);
  char CHEMIN[PATH_MAX];
  if (!CHEMIN_SYSTEME(NOM, LONGUEUR, CHEMIN)) return PF_ECHEC(PF_CODE_ERREUR(ENAMETOOLONG, PF_OP_CREATION));
  // A new file first: then the program made it, whatever its mode. Only when
  // the name exists is it opened as it is, and its mode decides.
  bool NOUVEAU = true;
  int FD = ::open(CHEMIN, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (FD < 0 && errno == EEXIST) {
    NOUVEAU = false;
    FD = ::open(CHEMIN, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  }
  if (FD < 0) return PF_ECHEC(PF_CODE_ERREUR(errno, PF_OP_CREATION, CHEMIN));
  struct stat ST;
  if (::fstat(FD, &ST) != 0) return ABANDONNER(FD, PF_CODE_ERREUR(errno, PF_OP_AUTRE));
  // A device (/dev/full, /dev/null) is written as it is: neither locked, since
  // its lock would be shared by every program on the machine, nor cut.
  if (S_ISREG(ST.st_mode)) {
    if (!NOUVEAU && LECTURE_SEULE(ST)) return ABANDONNER(FD, CODE_ACCES_REFUSE);
    // Lock before truncating, so that a file in use keeps its content.
    int32_t CODE;
    if (!VERROUILLER(FD, LOCK_EX, &CODE)) return ABANDONNER(FD, CODE);
    if (::ftruncate(FD, 0) != 0) return ABANDONNER(FD, PF_CODE_ERREUR(errno, PF_OP_AUTRE));
  }
  *F = FD;
  return PF_SUCCES;
}

PF_ISSUE PF_LINUX_OUVRIR(const char* NOM, size_t LONGUEUR, PF_FLUX* F) {
  if (std::memchr(NOM, 0, LONGUEUR) != nullptr) return PF_ECHEC(CODE_CARACTERE_INTERDIT);
  char CHEMIN[PATH_MAX];
  if (!CHEMIN_SYSTEME(NOM, LONGUEUR, CHEMIN)) return PF_ECHEC(PF_CODE_ERREUR(ENAMETOOLONG, PF_OP_OUVERTURE));
  const int FD = ::open(CHEMIN, O_RDONLY | O_CLOEXEC, 0);
  if (FD < 0) return PF_ECHEC(PF_CODE_ERREUR(errno, PF_OP_OUVERTURE, CHEMIN));
  struct stat ST;
  if (::fstat(FD, &ST) != 0) return ABANDONNER(FD, PF_CODE_ERREUR(errno, PF_OP_AUTRE));
  // The kernel opens a directory for reading; the programs refuse it.
  if (S_ISDIR(ST.st_mode)) return ABANDONNER(FD, CODE_ACCES_REFUSE);
  if (S_ISREG(ST.st_mode)) {  // devices and pipes: no lock, as for writing
    int32_t CODE;
    if (!VERROUILLER(FD, LOCK_SH, &CODE)) return ABANDONNER(FD, CODE);
  }
  *F = FD;
  return PF_SUCCES;
}

PF_ISSUE PF_LINUX_FERMER(PF_FLUX F) {
  if (::close(static_cast<int>(F)) == 0) return PF_SUCCES;
  // On Linux the descriptor is gone after an interrupted close.
  if (errno == EINTR) return PF_SUCCES;
  return PF_ECHEC(PF_CODE_ERREUR(errno, PF_OP_AUTRE));
}
