// The Linux table of the platform interface, and the process's start-up.
#include "platform/Plateforme.h"

#include <csignal>

#include "platform/Fpu.h"
#include "platform/Pile.h"
#include "platform/Textes.h"
#include "platform/linux/Ouverture.h"
#include "platform/linux/Descripteurs.h"
#include "platform/linux/Separateurs.h"

namespace {

void DEMARRER() {
  // SIGPIPE and SIGXFSZ ignored: a gone reader or a file-size limit is then a
  // refused write (EPIPE, EFBIG), "Disk Full" with the report, not a kill.
  struct sigaction SA = {};
  SA.sa_handler = SIG_IGN;
  sigemptyset(&SA.sa_mask);
  sigaction(SIGPIPE, &SA, nullptr);
  sigaction(SIGXFSZ, &SA, nullptr);
}

// Constant-initialised: valid before any constructor of any other unit runs.
constexpr TPlateforme LINUX = {
    DEMARRER,
    0, 1, 2,
    PF_LINUX_LIRE, PF_LINUX_ECRIRE,
    PF_LINUX_CREER, PF_LINUX_OUVRIR, PF_LINUX_FERMER,
    PF_LINUX_SEPARATEURS,
    PF_FPU_INIT, PF_FPU_EFFACER, PF_FPU_ETAT,
    PF_PILE, PF_SYMBOLISER,
    PF_ORIGINE_SEPARATEUR, PF_RENVOI,
};

}  // namespace

const TPlateforme& PF_SYSTEME() { return LINUX; }
