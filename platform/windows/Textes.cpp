// The help's words on Windows: the regional settings of Control Panel, and
// the README installed beside the programs; there are no manual pages.
#include "platform/Textes.h"

const char* PF_ORIGINE_SEPARATEUR() { return "the user's regional settings"; }

const char* PF_RENVOI(const char*) { return "README.txt"; }
