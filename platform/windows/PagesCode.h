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

// The most bytes that one read takes from a console whose text is converted:
// the streams' buffer, which no read of theirs exceeds.
constexpr size_t PF_BLOC_CONSOLE = 256;

// Typed text on its way from the console's input code page to the ANSI code
// page: what a read converted beyond the caller's buffer, and the first bytes
// of a character that the end of a read cut.
struct PF_SAISIE_CONVERTIE {
  char RESTE[4 * PF_BLOC_CONSOLE + 16];
  size_t RESTE_N = 0;
  char ENTAME[4];
  size_t ENTAME_N = 0;
};

// Gives at most N converted bytes that wait from an earlier block.
long PF_DONNER_CONVERTIS(PF_SAISIE_CONVERTIE& S, void* TAMPON, size_t N);

// A block of K bytes (at most PF_BLOC_CONSOLE) read from the console in code page DE:
// converted to VERS and given, at most N bytes, the rest kept for the next
// reads. K = 0 is the end of input: a cut character is dropped. Bytes that
// are not text of DE are given as they came.
long PF_CONVERTIR_BLOC(PF_SAISIE_CONVERTIE& S, const char* LU, size_t K, unsigned DE, unsigned VERS, void* TAMPON,
                       size_t N);

// True for the output code pages of the UTF encodings, on which a console
// reports fewer bytes written than it was handed.
bool PF_PAGE_UNICODE(unsigned PAGE);
