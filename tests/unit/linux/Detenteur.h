// Test helper: another program holding a file under a lock of one of the
// kinds that programs take: a flock, a record lock of the process (lockf,
// fcntl F_SETLK), a record lock of its open file (F_OFD_SETLK); shared or
// exclusive. A child process holds it for the helper's lifetime, told when to
// let go through a pipe.
#pragma once
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace VerrousDeTest {

enum TGenreVerrou { VERROU_FLOCK, VERROU_LOCKF, VERROU_OFD };

inline const char* NOM_GENRE(TGenreVerrou G) {
  return G == VERROU_FLOCK ? "flock" : G == VERROU_LOCKF ? "lockf" : "OFD";
}

// The lock on the whole file, without waiting: true when taken.
inline bool PRENDRE(int FD, TGenreVerrou G, bool EXCLUSIF) {
  if (G == VERROU_FLOCK) return ::flock(FD, (EXCLUSIF ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
  struct flock V = {};
  V.l_type = EXCLUSIF ? F_WRLCK : F_RDLCK;
  V.l_whence = SEEK_SET;
  return ::fcntl(FD, G == VERROU_LOCKF ? F_SETLK : F_OFD_SETLK, &V) == 0;
}

class Detenteur {
 public:
  Detenteur(const std::string& F, TGenreVerrou G, bool EXCLUSIF) {
    int ALLER[2], RETOUR[2];
    if (::pipe(ALLER) != 0) return;
    if (::pipe(RETOUR) != 0) {
      ::close(ALLER[0]);
      ::close(ALLER[1]);
      return;
    }
    PID = ::fork();
    if (PID == 0) {
      ::close(ALLER[1]);
      ::close(RETOUR[0]);
      const int FD = ::open(F.c_str(), EXCLUSIF ? O_RDWR : O_RDONLY);
      const char R = FD >= 0 && PRENDRE(FD, G, EXCLUSIF) ? 'o' : 'n';
      (void)!::write(RETOUR[1], &R, 1);
      char C;
      (void)!::read(ALLER[0], &C, 1);  // until the parent closes its end
      ::_exit(0);
    }
    ::close(ALLER[0]);
    ::close(RETOUR[1]);
    LIBERER = ALLER[1];
    char R = 'n';
    TENU = PID > 0 && ::read(RETOUR[0], &R, 1) == 1 && R == 'o';
    ::close(RETOUR[0]);
  }
  ~Detenteur() {
    if (LIBERER >= 0) ::close(LIBERER);
    int ST;
    if (PID > 0) ::waitpid(PID, &ST, 0);
  }
  Detenteur(const Detenteur&) = delete;
  Detenteur& operator=(const Detenteur&) = delete;
  // False when the child could not take the lock: someone holds the file.
  bool PRET() const { return TENU; }

 private:
  pid_t PID = -1;
  int LIBERER = -1;
  bool TENU = false;
};

}  // namespace VerrousDeTest
