// The Windows table of the platform interface, and the process's start-up.
#include "platform/Plateforme.h"

#include <windows.h>

#include "platform/Fpu.h"
#include "platform/Pile.h"
#include "platform/Textes.h"
#include "platform/windows/Ouverture.h"
#include "platform/windows/Poignees.h"
#include "platform/windows/Separateurs.h"

namespace {

// A drive without its medium gives its code, never a dialog box that waits
// for the user. A gone reader already makes a write fail: no signal to set.
void DEMARRER() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

PF_FLUX STANDARD(DWORD QUI) { return reinterpret_cast<PF_FLUX>(GetStdHandle(QUI)); }

}  // namespace

// The standard handles are the process's own from its start: made on first
// use. A stream that was not given is a null handle, whose use gives code 6.
const TPlateforme& PF_SYSTEME() {
  static const TPlateforme WINDOWS = {
      DEMARRER,
      STANDARD(STD_INPUT_HANDLE), STANDARD(STD_OUTPUT_HANDLE), STANDARD(STD_ERROR_HANDLE),
      PF_WINDOWS_LIRE, PF_WINDOWS_ECRIRE,
      PF_WINDOWS_CREER, PF_WINDOWS_OUVRIR, PF_WINDOWS_FERMER,
      PF_WINDOWS_SEPARATEURS,
      PF_FPU_INIT, PF_FPU_EFFACER, PF_FPU_ETAT,
      PF_PILE, PF_SYMBOLISER,
      PF_ORIGINE_SEPARATEUR, PF_RENVOI,
  };
  return WINDOWS;
}
