// The failure report on standard error.
#pragma once
#include "failure/Exceptions.h"

// Status of a run that a failure ended.
constexpr int STATUT_ECHEC = 217;

// Writes the report: the header line, "Kind: message", one location line for
// the location and for each caller, an empty line; CR LF line ends, each line
// handed over as soon as it is complete. Errors writing standard error are ignored.
void ECRIRE_RAPPORT(const Exception& E);

// One location line (address, routine, line and source when known), cut at 255
// bytes; returns its length, without the line end.
int LIGNE_LIEU(uintptr_t ADRESSE, char* SORTIE /* 256 */);
