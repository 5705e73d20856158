// Reads and writes on descriptors.
#include "platform/linux/Descripteurs.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "platform/linux/AppelEcriture.h"
#include "platform/linux/Erreurs.h"
#include "platform/Config.h"

namespace {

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

namespace {

// A read that the kernel refused at once: interrupted, not ready (then
// waited for and made again), or failed. Out of line, so that the usual read
// costs one call and a compare.
VEC_HORS_LIGNE PF_ISSUE LIRE_RESTE(int FD, void* TAMPON, size_t N, size_t* LUS) {
  for (;;) {
    if (errno != EINTR && !ATTENDRE_SI_PAS_PRET(FD, POLLIN)) return PF_ECHEC(PF_CODE_ERREUR(errno, PF_OP_LECTURE));
    const ssize_t R = ::read(FD, TAMPON, N);
    if (R >= 0) {
      *LUS = static_cast<size_t>(R);
      return PF_SUCCES;
    }
  }
}

}  // namespace

PF_ISSUE PF_LINUX_LIRE(PF_FLUX F, void* TAMPON, size_t N, size_t* LUS) {
  *LUS = 0;
  const int FD = static_cast<int>(F);
  const ssize_t R = ::read(FD, TAMPON, N);
  if (VEC_PROBABLE(R >= 0)) {
    *LUS = static_cast<size_t>(R);
    return PF_SUCCES;
  }
  return LIRE_RESTE(FD, TAMPON, N, LUS);
}

namespace {

// The rest of a write that the kernel did not take at once: a part taken, an
// interrupted call, a descriptor not ready. R is the kernel's answer (minus
// the error number on a failure). Out of line, so that the usual complete
// write costs one call and a compare.
VEC_HORS_LIGNE PF_ISSUE ECRIRE_RESTE(int FD, const char* P, size_t N, ssize_t R) {
  for (;;) {
    if (R > 0) {
      P += R;
      N -= static_cast<size_t>(R);
      if (N == 0) return PF_SUCCES;
    } else if (R < 0) {
      errno = static_cast<int>(-R);
      // An interrupted call took nothing: try again. Any other error is a refusal.
      if (errno != EINTR && !ATTENDRE_SI_PAS_PRET(FD, POLLOUT)) return PF_ECHEC(PF_CODE_ERREUR(errno, PF_OP_AUTRE));
    } else {
      return PF_ECHEC(0);  // a write that takes no byte: no number
    }
    R = PF_LINUX_APPEL_ECRITURE(FD, P, N);
  }
}

}  // namespace

PF_ISSUE PF_LINUX_ECRIRE(PF_FLUX F, const void* TAMPON, size_t N) {
  if (N == 0) return PF_SUCCES;  // nothing to hand over: no call
  const int FD = static_cast<int>(F);
  const ssize_t R = PF_LINUX_APPEL_ECRITURE(FD, TAMPON, N);
  if (VEC_PROBABLE(R == static_cast<ssize_t>(N))) return PF_SUCCES;
  return ECRIRE_RESTE(FD, static_cast<const char*>(TAMPON), N, R);
}
