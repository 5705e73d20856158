// The usage text as the running system words it.
#pragma once
#include <string>

#include "programme/Programme.h"

// The program's usage text with its marked words given by the platform PF.
std::string COMPOSER_AIDE(const TPresentation& P, const TPlateforme& PF);
