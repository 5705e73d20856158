// Creating, opening and closing the twin-vector file.
#include "platform/Fichiers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>

#include "platform/Es.h"
#include "platform/Systeme.h"

namespace {

constexpr int CODE_NOM_INVALIDE = 123;
constexpr int CODE_ACCES_REFUSE = 5;

// A file system that cannot lock at all does not stop the programs: the lock
// only keeps other writers out.
bool VERROU_IMPOSSIBLE(int ERR) { return ERR == ENOLCK || ERR == EOPNOTSUPP || ERR == EINVAL; }

// Gives up a descriptor after a later step failed: the code of that step is
// the one reported.
int ABANDONNER(int FD, int CODE) {
  PF.close(FD);
  return -CODE;
}

// The name as the system takes it: a backslash separates directories as "/" does.
// The whole name: never cut.
std::string CHEMIN_SYSTEME(const char* NOM, size_t LONGUEUR) {
  std::string CHEMIN(NOM, LONGUEUR);
  for (char& C : CHEMIN)
    if (C == '\\') C = '/';
  return CHEMIN;
}

// A regular file that no one may write: never replaced, also by a process
// whose privileges would let the kernel open it.
bool LECTURE_SEULE(const struct stat& ST) { return (ST.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

// Takes the lock OP. 0 when held (or impossible here), else minus the code.
int VERROUILLER(int FD, int OP) {
  if (PF.flock(FD, OP | LOCK_NB) == 0) return 0;
  if (errno == EWOULDBLOCK) return -CODE_ACCES_REFUSE;
  if (VERROU_IMPOSSIBLE(errno)) return 0;
  return -PF_CODE_ERREUR(errno, PF_OP_AUTRE);
}

}  // namespace

int PF_CREER(const char* NOM, size_t LONGUEUR) {
  if (std::memchr(NOM, 0, LONGUEUR) != nullptr) return -CODE_NOM_INVALIDE;
  const std::string CHEMIN = CHEMIN_SYSTEME(NOM, LONGUEUR);
  // A new file first: then the program made it, whatever its mode. Only when
  // the name exists is it opened as it is, and its mode decides.
  bool NOUVEAU = true;
  int FD = PF.open(CHEMIN.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (FD < 0 && errno == EEXIST) {
    NOUVEAU = false;
    FD = PF.open(CHEMIN.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  }
  if (FD < 0) return -PF_CODE_ERREUR(errno, PF_OP_CREATION, CHEMIN.c_str());
  struct stat ST;
  if (PF.fstat(FD, &ST) != 0) return ABANDONNER(FD, PF_CODE_ERREUR(errno, PF_OP_AUTRE));
  // A device (/dev/full, /dev/null) is written as it is: neither locked, since
  // its lock would be shared by every program on the machine, nor cut.
  if (!S_ISREG(ST.st_mode)) return FD;
  if (!NOUVEAU && LECTURE_SEULE(ST)) return ABANDONNER(FD, CODE_ACCES_REFUSE);
  // Lock before truncating, so that a file in use keeps its content.
  int R = VERROUILLER(FD, LOCK_EX);
  if (R < 0) return ABANDONNER(FD, -R);
  if (PF.ftruncate(FD, 0) != 0) return ABANDONNER(FD, PF_CODE_ERREUR(errno, PF_OP_AUTRE));
  return FD;
}

int PF_OUVRIR(const char* NOM, size_t LONGUEUR) {
  if (std::memchr(NOM, 0, LONGUEUR) != nullptr) return -CODE_NOM_INVALIDE;
  const std::string CHEMIN = CHEMIN_SYSTEME(NOM, LONGUEUR);
  int FD = PF.open(CHEMIN.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (FD < 0) return -PF_CODE_ERREUR(errno, PF_OP_OUVERTURE, CHEMIN.c_str());
  struct stat ST;
  if (PF.fstat(FD, &ST) != 0) return ABANDONNER(FD, PF_CODE_ERREUR(errno, PF_OP_AUTRE));
  // The kernel opens a directory for reading; the programs refuse it.
  if (S_ISDIR(ST.st_mode)) return ABANDONNER(FD, CODE_ACCES_REFUSE);
  if (!S_ISREG(ST.st_mode)) return FD;  // devices and pipes: no lock, as for writing
  int R = VERROUILLER(FD, LOCK_SH);
  if (R < 0) return ABANDONNER(FD, -R);
  return FD;
}

int PF_FERMER(int FD) {
  if (PF.close(FD) == 0) return 0;
  // On Linux the descriptor is gone after an interrupted close.
  if (errno == EINTR) return 0;
  return -PF_CODE_ERREUR(errno, PF_OP_AUTRE);
}
