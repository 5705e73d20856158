// Routine names for the failure report, as the source declares them: the
// same on every system whose debug information gives linkage names.
#pragma once
#include <cstddef>

// Writes into DEST (TAILLE bytes, terminated, cut to fit) the name of the
// routine whose linkage name is BRUT: demangled, without its parameter list,
// its qualifiers after it (" const") and its clone suffixes
// (" [clone .constprop.0]"). A C name (main) is kept as it is. False, DEST
// untouched, when BRUT is empty or cannot be demangled.
bool PF_NOMMER_ROUTINE(const char* BRUT, char* DEST, size_t TAILLE);

// The length of the name proper within a demangled name of L bytes.
size_t PF_FIN_DU_NOM(const char* NOM, size_t L);
