// The vector file unit: the twin-vector file, its writer and its reader.
#pragma once
#include <string>
#include "Unites/UTableau.h"
#include "platform/Plateforme.h"

namespace UFichierTexte {

using UTableau::TTableau;

// The regional separators, the file format's own: the decimal symbol of the
// numbers the writer makes, and both symbols as the reader takes them.
struct TSeparateurs {
  char DECIMAL = '.';
  char MILLIERS = ',';
};

// Reads the run's separators once, at start-up, from the platform PF: the
// decimal symbol, or "." when the file could not hold it (a byte of the
// file's structure or of its numbers); the digit-grouping symbol, or ","
// when it could stand inside a number. Fixed for the run afterwards.
void LIRE_SEPARATEURS(const TPlateforme& PF);
// The separators in force: the defaults until they are read.
const TSeparateurs& SEPARATEURS();
// For a test: puts S in force as it stands, unfiltered.
void FIXER_SEPARATEURS(TSeparateurs S);

// Writes one line per index of T1: "general form of T1[i];general form of T2[i]"
// and CR LF. An empty name writes to standard output. The caller's contract:
// T2 holds at least as many elements as T1 (its further ones are not
// written); not tested here, asserted in a debug build.
void SAUVER_TWIN(const TTableau& T1, const TTableau& T2, const std::string& NOMFICHIER);
// Reads every line of the file into T1 and T2, growing both by one element per
// line. An empty name reads standard input, after what the console has taken.
void CHARGER_TWIN(const std::string& NOMFICHIER, TTableau& T1, TTableau& T2);

// Declared by the unit; no program calls them. One number per line.
void SAUVER(const TTableau& T, const std::string& NOMFICHIER);
void CHARGER(const std::string& NOMFICHIER, TTableau& T);

}  // namespace UFichierTexte
