#include "platform/windows/Erreurs.h"

#include "platform/Codes.h"

int32_t PF_CODE_WINDOWS(DWORD ERREUR) {
  if (ERREUR < ERROR_WRITE_PROTECT) return static_cast<int32_t>(ERREUR);
  if (ERREUR <= ERROR_GEN_FAILURE) return static_cast<int32_t>(ERREUR) + DECALAGE_ERREUR_PERIPHERIQUE;
  switch (ERREUR) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_ALREADY_EXISTS:
      return CODE_ACCES_REFUSE;
    case ERROR_DISK_FULL:
      return CODE_DISQUE_PLEIN;
    case ERROR_FILENAME_EXCED_RANGE:
      return CODE_NOM_INVALIDE;
    default:
      // A number beyond the codes' range is the streams' to narrow; 0, a
      // failure that came without a number, stays 0.
      return static_cast<int32_t>(ERREUR);
  }
}
