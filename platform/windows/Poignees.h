// The Windows streams: handles read and written with the system's calls. A
// console converts typed text from its input code page to the ANSI code page
// the programs work in, and shows the failure report in its output code page.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "platform/Plateforme.h"
#include "platform/windows/PagesCode.h"

PF_ISSUE PF_WINDOWS_LIRE(PF_FLUX F, void* TAMPON, size_t N, size_t* LUS);
PF_ISSUE PF_WINDOWS_ECRIRE(PF_FLUX F, const void* TAMPON, size_t N);

// What a handle is, for the conversions: a console and its code pages, or
// anything else (pages 0).
struct PF_PAGES {
  bool CONSOLE;
  unsigned ENTREE;  // the console's input code page
  unsigned SORTIE;  // its output code page
  unsigned ANSI;    // the programs' own
};
PF_PAGES PF_PAGES_DE(HANDLE H);

// The two calls above with what the handle is given, not asked of the
// system: a test gives a pipe the pages of a console. SAISIE holds typed text
// converted beyond a read and a character cut by its end. RAPPORT: the text
// is the failure report's, shown in the console's output code page.
PF_ISSUE PF_LIRE_POIGNEE(HANDLE H, const PF_PAGES& P, PF_SAISIE_CONVERTIE& SAISIE, void* TAMPON, size_t N,
                        size_t* LUS);
PF_ISSUE PF_ECRIRE_POIGNEE(HANDLE H, const PF_PAGES& P, bool RAPPORT, const void* TAMPON, size_t N);
