// The Linux regional separators: from the locale that the environment selects
// (LC_ALL, else LC_NUMERIC, else LANG), read without touching the C library's
// global locale.
#pragma once
#include "platform/Plateforme.h"

PF_SEPARATEURS PF_LINUX_SEPARATEURS();
