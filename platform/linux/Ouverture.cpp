// Creating, opening and closing the twin-vector file. The sharing rule is a
// lock: exclusive while writing, shared while reading. Locks are advisory, so
// they keep out the programs that lock, these among them; both kinds are
// taken, since other programs lock with either: a whole-file record lock and
// a flock.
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

// A record lock of TYPE (F_WRLCK, F_RDLCK, F_UNLCK) on the whole file, held by
// this open file as a flock is, not by the process: another descriptor's
// close does not drop it, and where flocks are made of record locks (NFS) the
// flock of this same open file shares its owner instead of meeting it.
int ENREGISTREMENT(int FD, short TYPE) {
  struct flock V = {};
  V.l_type = TYPE;
  V.l_whence = SEEK_SET;  // from byte 0, length 0: to the end and beyond
  return ::fcntl(FD, F_OFD_SETLK, &V);
}

// Is the record lock in the way of TYPE this process's own? A record lock held
// by the process, not by an open file, is what a flock made of record locks
// is where its owner is the process.
bool GENE_PAR_SOI(int FD, short TYPE) {
  struct flock V = {};
  V.l_type = TYPE;
  V.l_whence = SEEK_SET;
  return ::fcntl(FD, F_OFD_GETLK, &V) == 0 && V.l_type != F_UNLCK && V.l_pid == ::getpid();
}

// A lock refused for the reason ERR: its code in *CODE (another program's
// lock, EWOULDBLOCK, is "Access denied").
bool REFUSER(int ERR, int32_t* CODE) {
  *CODE = PF_CODE_ERREUR(ERR, PF_OP_AUTRE);
  return false;
}

// Takes both locks, exclusive or shared: true when held (or impossible here),
// else the code in *CODE. The record lock first: once it is held, no other
// program holds a record lock in the way, and a flock refused after it is
// either another program's flock or, where flocks are made of record locks
// owned by the process, this file's own record lock in the way.
bool VERROUILLER(int FD, bool EXCLUSIF, int32_t* CODE) {
  const short TYPE = EXCLUSIF ? F_WRLCK : F_RDLCK;
  const int OP = (EXCLUSIF ? LOCK_EX : LOCK_SH) | LOCK_NB;
  bool ENREGISTRE = true;
  if (ENREGISTREMENT(FD, TYPE) != 0) {
    if (!VERROU_IMPOSSIBLE(errno)) return REFUSER(errno, CODE);
    ENREGISTRE = false;
  }
  if (::flock(FD, OP) == 0 || VERROU_IMPOSSIBLE(errno)) return true;
  if (errno != EWOULDBLOCK || !ENREGISTRE) return REFUSER(errno, CODE);
  // Without the record lock, the flock tells which: refused again, it is
  // another program's.
  (void)ENREGISTREMENT(FD, F_UNLCK);
  if (::flock(FD, OP) != 0) return REFUSER(errno, CODE);
  // Taken: the record lock again. Refused now, it meets the flock just taken,
  // a record lock of the process that keeps the others out by itself; or the
  // lock of a program that came in between, which refuses the file.
  if (ENREGISTREMENT(FD, TYPE) == 0 || GENE_PAR_SOI(FD, TYPE)) return true;
  return REFUSER(EWOULDBLOCK, CODE);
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
    if (!VERROUILLER(FD, true, &CODE)) return ABANDONNER(FD, CODE);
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
    if (!VERROUILLER(FD, false, &CODE)) return ABANDONNER(FD, CODE);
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
