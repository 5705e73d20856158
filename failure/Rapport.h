// The failure report on standard error.
#pragma once
#include "failure/Exceptions.h"
#include "platform/Plateforme.h"

// Writes the report: the header line, "Kind: message", one location line for
// the location and for each caller, an empty line; CR LF line ends, each line
// handed over to PF's standard error as soon as it is complete. Errors writing
// standard error are ignored: there is nowhere else to report them.
void ECRIRE_RAPPORT(const Exception& E, const TPlateforme& PF);

// One location line (address, routine, line and source when PF's symbols know
// them), cut at 255 bytes; returns its length, without the line end.
int LIGNE_LIEU(uintptr_t ADRESSE, char* SORTIE /* 256 */, const TPlateforme& PF);
