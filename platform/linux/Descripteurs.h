// The Linux streams: descriptors read and written with the kernel's calls.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Plateforme.h"

PF_ISSUE PF_LINUX_LIRE(PF_FLUX F, void* TAMPON, size_t N, size_t* LUS);
PF_ISSUE PF_LINUX_ECRIRE(PF_FLUX F, const void* TAMPON, size_t N);
