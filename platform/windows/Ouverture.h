// The Windows files: create, open, close, with the system's own sharing modes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Plateforme.h"

PF_ISSUE PF_WINDOWS_CREER(const char* NOM, size_t LONGUEUR, PF_FLUX* F);
PF_ISSUE PF_WINDOWS_OUVRIR(const char* NOM, size_t LONGUEUR, PF_FLUX* F);
PF_ISSUE PF_WINDOWS_FERMER(PF_FLUX F);
