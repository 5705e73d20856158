// Raw reads and writes on descriptors; kernel error numbers to the programs'
// input/output codes.
#include "platform/Es.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/stat.h>

#include "platform/Systeme.h"

namespace {

// Does the directory that would hold CHEMIN exist? Tells a missing file (2)
// from a missing directory on its path (3). A diagnosis query, not an
// operation of the program, so it bypasses the injection table.
bool REPERTOIRE_EXISTE(const char* CHEMIN) {
  if (CHEMIN == nullptr) return true;
  std::string NOM(CHEMIN);
  size_t BARRE = NOM.find_last_of('/');
  std::string REP;
  if (BARRE == std::string::npos) REP = ".";
  else if (BARRE == 0) REP = "/";
  else REP = NOM.substr(0, BARRE);
  struct stat ST;
  return ::stat(REP.c_str(), &ST) == 0 && S_ISDIR(ST.st_mode);
}

// A non-blocking descriptor with nothing to give or no room yet: wait until it
// is ready. Not a failure: the stream is only slower than the program.
bool ATTENDRE_SI_PAS_PRET(int FD, short EVENEMENT) {
  if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
  struct pollfd P = {FD, EVENEMENT, 0};
  while (::poll(&P, 1, -1) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

int32_t PF_CODE_ERREUR(int ERR, PF_OPERATION OP, const char* CHEMIN) {
  switch (ERR) {
    case ENOENT:
      if (OP == PF_OP_CREATION) return 3;
      if (OP == PF_OP_OUVERTURE) return REPERTOIRE_EXISTE(CHEMIN) ? 2 : 3;
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case ENOTEMPTY:
    case EWOULDBLOCK:  // a lock held by another open file
      return 5;
    case EBADF:
      return 6;
    case ENOSPC:
    case EDQUOT:
      return 101;
    case EROFS:
      return 150;
    case ENXIO:
    case ENODEV:
      return 152;
    case EIO:
      return OP == PF_OP_LECTURE ? 161 : 162;
    default:
      return ERR;
  }
}

long PF_LIRE(int FD, void* TAMPON, size_t N) {
  for (;;) {
    ssize_t R = PF.read(FD, TAMPON, N);
    if (R >= 0) return static_cast<long>(R);
    if (errno == EINTR || ATTENDRE_SI_PAS_PRET(FD, POLLIN)) continue;
    return -static_cast<long>(PF_CODE_ERREUR(errno, PF_OP_LECTURE));
  }
}

int32_t PF_ECRIRE(int FD, const void* TAMPON, size_t N) {
  const char* P = static_cast<const char*>(TAMPON);
  while (N > 0) {
    ssize_t R = PF.write(FD, P, N);
    if (R > 0) {
      P += R;
      N -= static_cast<size_t>(R);
      continue;
    }
    // An interrupted call took nothing: try again. Anything else, a write
    // that takes no byte included, is a refusal.
    if (R < 0 && (errno == EINTR || ATTENDRE_SI_PAS_PRET(FD, POLLOUT))) continue;
    return 101;
  }
  return 0;
}

void PF_INIT_ES() {
  struct sigaction SA = {};
  SA.sa_handler = SIG_IGN;
  sigemptyset(&SA.sa_mask);
  sigaction(SIGPIPE, &SA, nullptr);
  // A file-size limit then refuses the write (EFBIG) instead of killing the
  // process: "Disk Full" with the report, and the file keeps whole blocks.
  sigaction(SIGXFSZ, &SA, nullptr);
}
