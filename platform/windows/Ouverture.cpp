// Creating, opening and closing the twin-vector file: others may read the
// file while it is open, never write it.
#include "platform/windows/Ouverture.h"

#include <windows.h>

#include "platform/Codes.h"
#include "platform/windows/Erreurs.h"
#include "platform/windows/Noms.h"

namespace {

PF_ISSUE GARDER(HANDLE H, PF_FLUX* F) {
  if (H == INVALID_HANDLE_VALUE) return PF_ECHEC(PF_CODE_DERNIERE_ERREUR());
  *F = reinterpret_cast<PF_FLUX>(H);
  return PF_SUCCES;
}

}  // namespace

PF_ISSUE PF_WINDOWS_CREER(const char* NOM, size_t LONGUEUR, PF_FLUX* F) {
  // Before anything is looked up: the system would look up another name.
  PF_NOM_SYSTEME CHEMIN;
  if (const int32_t CODE = PF_WINDOWS_CODE_DU_NOM(NOM, LONGUEUR, CHEMIN)) return PF_ECHEC(CODE);
  // Windows itself refuses to replace a read-only file; a system that lets an
  // administrator do it (Wine run by root) is told no here, in the same terms.
  const DWORD ATTRIBUTS = GetFileAttributesA(CHEMIN.TEXTE);
  if (ATTRIBUTS != INVALID_FILE_ATTRIBUTES && (ATTRIBUTS & FILE_ATTRIBUTE_READONLY) != 0 &&
      (ATTRIBUTS & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return PF_ECHEC(CODE_ACCES_REFUSE);
  return GARDER(CreateFileA(CHEMIN.TEXTE, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                F);
}

PF_ISSUE PF_WINDOWS_OUVRIR(const char* NOM, size_t LONGUEUR, PF_FLUX* F) {
  PF_NOM_SYSTEME CHEMIN;
  if (const int32_t CODE = PF_WINDOWS_CODE_DU_NOM(NOM, LONGUEUR, CHEMIN)) return PF_ECHEC(CODE);
  // A directory cannot be opened this way: the system refuses access.
  return GARDER(CreateFileA(CHEMIN.TEXTE, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                F);
}

PF_ISSUE PF_WINDOWS_FERMER(PF_FLUX F) {
  if (CloseHandle(reinterpret_cast<HANDLE>(F))) return PF_SUCCES;
  return PF_ECHEC(PF_CODE_DERNIERE_ERREUR());
}
