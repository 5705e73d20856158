// The help's words that depend on the system the programs run on: each
// system's folder has its own (platform/linux/Textes.cpp, ...).
#pragma once

// Where the twin-vector file's decimal separator comes from, as it follows
// "the decimal separator of " in a sentence.
const char* PF_ORIGINE_SEPARATEUR();

// Where the help sends its reader for more, given the program's manual page
// ("vecprod(1)"): that page where the system has manual pages, else the file
// that comes with the programs.
const char* PF_RENVOI(const char* PAGE);
