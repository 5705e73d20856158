// The help's words on Linux: the C library's locale variables, and the
// manual pages.
#include "platform/Textes.h"

const char* PF_ORIGINE_SEPARATEUR() { return "the locale (LC_ALL, LC_NUMERIC, LANG)"; }

const char* PF_RENVOI(const char* PAGE) { return PAGE; }
