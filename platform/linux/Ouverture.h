// The Linux files: create, open, close, with the sharing rule as a lock.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Plateforme.h"

PF_ISSUE PF_LINUX_CREER(const char* NOM, size_t LONGUEUR, PF_FLUX* F);
PF_ISSUE PF_LINUX_OUVRIR(const char* NOM, size_t LONGUEUR, PF_FLUX* F);
PF_ISSUE PF_LINUX_FERMER(PF_FLUX F);
