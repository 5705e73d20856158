// Text between code pages: typed lines arrive in the console's input code
// page and the programs work in the ANSI code page.
#pragma once
#include <cstddef>

// How many of the N bytes of TEXTE form whole characters in code page PAGE:
// a lead byte of a double-byte page or the start of a UTF-8 sequence left
// incomplete at the end waits for the next read.
size_t PF_OCTETS_COMPLETS(const char* TEXTE, size_t N, unsigned PAGE);

// Converts N bytes (whole characters) from code page DE to code page VERS
// into SORTIE (CAPACITE bytes). Characters that VERS lacks become its default
// character. Returns the count written, or -1 when the text cannot be
// converted or does not fit.
long PF_CONVERTIR_PAGE(const char* TEXTE, size_t N, unsigned DE, unsigned VERS, char* SORTIE, size_t CAPACITE);

// True for the output code pages of the UTF encodings, on which a console
// reports fewer bytes written than it was handed.
bool PF_PAGE_UNICODE(unsigned PAGE);
