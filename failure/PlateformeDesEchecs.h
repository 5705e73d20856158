// The platform that failures work on: the stack walk when one is raised, the
// floating-point flags of the guarded computations. Raising happens where no
// platform is at hand (deep in a unit's routine), so it is installed here for
// the run, as the run-time state is: the program top installs its own, each
// test that works on the fake installs the fake's. Until then, and once the
// last is taken away, it is the system's.
#pragma once
#include "platform/Plateforme.h"

extern const TPlateforme* PLATEFORME_ECHECS_INSTALLEE;  // nullptr: the system's

inline const TPlateforme& PLATEFORME_ECHECS() {
  const TPlateforme* PF = PLATEFORME_ECHECS_INSTALLEE;
  return PF != nullptr ? *PF : PF_SYSTEME();
}
// Makes PF the failures' platform, or the system's for nullptr; returns the
// one before, nullptr for the system's.
const TPlateforme* PLATEFORME_ECHECS_INSTALLER(const TPlateforme* PF);
