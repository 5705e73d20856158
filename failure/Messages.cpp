// Messages of the input/output codes.
#include "failure/Messages.h"

#include <cstdio>

#include "platform/Codes.h"

// Turns an input/output code into its text: one switch picks a fixed string, and the default
// branch formats the number itself.
std::string MESSAGE_ES(int32_t CODE) {
  switch (CODE) {
    case CODE_FICHIER_ABSENT: return "File not found";
    case CODE_NOM_INVALIDE: return "Invalid filename";
    case CODE_TROP_DE_FICHIERS: return "Too many open files";
    case CODE_ACCES_REFUSE: return "Access denied";
    case CODE_DESCRIPTEUR_INVALIDE: return "Invalid file handle";
    case CODE_LECTEUR_INVALIDE: return "Invalid drive specified";
    case CODE_DISQUE_PLEIN: return "Disk Full";
    case CODE_ENTREE_INVALIDE: return "Invalid input";
    default: {
      char TEXTE[48];
      // Code 7 prints as 007. The prefix takes 25 bytes and an int at most 11, so the text is
      // never cut and L is its stored length.
      int L = std::snprintf(TEXTE, sizeof TEXTE, "Unknown Run-Time error : %3.3d", static_cast<int>(CODE));
      return std::string(TEXTE, static_cast<size_t>(L));
    }
  }
}

