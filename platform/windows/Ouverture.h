// The Windows files: create, open, close, with the system's own sharing modes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Plateforme.h"

int32_t PF_WINDOWS_CREER(const char* NOM, size_t LONGUEUR, PF_FLUX* F);
int32_t PF_WINDOWS_OUVRIR(const char* NOM, size_t LONGUEUR, PF_FLUX* F);
int32_t PF_WINDOWS_FERMER(PF_FLUX F);
