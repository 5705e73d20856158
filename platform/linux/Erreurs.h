// The kernel's error numbers to the programs' input/output codes.
#pragma once
#include <cstdint>

// What the code is for: ENOENT and EIO map differently by operation.
enum PF_OPERATION { PF_OP_LECTURE, PF_OP_OUVERTURE, PF_OP_CREATION, PF_OP_AUTRE };

// errno to input/output code. For PF_OP_OUVERTURE an ENOENT is 2 when the
// file's directory exists, else 3 (CHEMIN is then the name that was opened).
// A number without a row of its own is DECALAGE_ERREUR_SANS_LIGNE plus the
// number (EINVAL, 22: 1022), a code without a text; 0, no number, stays 0.
int32_t PF_CODE_ERREUR(int ERR, PF_OPERATION OP, const char* CHEMIN = nullptr);
