// The Windows regional separators: from the user's default regional settings.
#pragma once
#include "platform/Plateforme.h"

PF_SEPARATEURS PF_WINDOWS_SEPARATEURS();
