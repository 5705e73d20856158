// Creating, opening and closing the twin-vector file with the system's own
// sharing rules: others may read the file while it is open, never write it.
#include "platform/Fichiers.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/Es.h"
#include "platform/windows/Poignees.h"

namespace {

constexpr int CODE_NOM_INVALIDE = 123;
constexpr int CODE_TROP_DE_FICHIERS = 4;
constexpr int CODE_ACCES_REFUSE = 5;

int CODE_DERNIERE_ERREUR(PF_OPERATION OP) {
  return PF_CODE_ERREUR(static_cast<int>(GetLastError()), OP);
}

// A descriptor for a handle just opened, or minus the code.
int GARDER(HANDLE H) {
  const int FD = PF_ENREGISTRER(H);
  if (FD >= 0) return FD;
  CloseHandle(H);
  return -CODE_TROP_DE_FICHIERS;
}

}  // namespace

int PF_CREER(const char* NOM, size_t LONGUEUR) {
  // A byte 0 would end the name early: the name is refused, never cut.
  if (std::memchr(NOM, 0, LONGUEUR) != nullptr) return -CODE_NOM_INVALIDE;
  const std::string CHEMIN(NOM, LONGUEUR);
  // Windows itself refuses to replace a read-only file; a system that lets an
  // administrator do it (Wine run by root) is told no here, in the same terms.
  const DWORD ATTRIBUTS = GetFileAttributesA(CHEMIN.c_str());
  if (ATTRIBUTS != INVALID_FILE_ATTRIBUTES && (ATTRIBUTS & FILE_ATTRIBUTE_READONLY) != 0 &&
      (ATTRIBUTS & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return -CODE_ACCES_REFUSE;
  const HANDLE H = CreateFileA(CHEMIN.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE) return -CODE_DERNIERE_ERREUR(PF_OP_CREATION);
  return GARDER(H);
}

int PF_OUVRIR(const char* NOM, size_t LONGUEUR) {
  if (std::memchr(NOM, 0, LONGUEUR) != nullptr) return -CODE_NOM_INVALIDE;
  const std::string CHEMIN(NOM, LONGUEUR);
  // A directory cannot be opened this way: access denied.
  const HANDLE H = CreateFileA(CHEMIN.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE) return -CODE_DERNIERE_ERREUR(PF_OP_OUVERTURE);
  return GARDER(H);
}

int PF_FERMER(int FD) {
  const HANDLE H = PF_POIGNEE(FD);
  if (H == INVALID_HANDLE_VALUE) return -PF_CODE_ERREUR(ERROR_INVALID_HANDLE, PF_OP_AUTRE);
  PF_OUBLIER(FD);
  if (CloseHandle(H)) return 0;
  return -CODE_DERNIERE_ERREUR(PF_OP_AUTRE);
}
