#include "platform/windows/Noms.h"

#include <cstring>

#include "platform/Codes.h"

namespace {

// The characters of one part of a name that the system's file systems keep.
constexpr size_t PART_MAX = 255;

bool SEPARATEUR(char C) { return C == '/' || C == '\\'; }

// A part's length as the system counts it, in UTF-16 units of its text in the
// 8-bit code page: never more than its bytes.
size_t CARACTERES(const char* PART, size_t N) {
  if (N <= PART_MAX) return N;
  return static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, PART, static_cast<int>(N), nullptr, 0));
}

}  // namespace

int32_t PF_WINDOWS_CODE_DU_NOM(const char* NOM, size_t LONGUEUR, PF_NOM_SYSTEME& SORTIE) {
  // A byte 0 would end the name early: the name is refused, never cut.
  if (std::memchr(NOM, 0, LONGUEUR) != nullptr) return CODE_CARACTERE_INTERDIT;
  // The system would refuse it as too long, or under Wine take another name.
  if (LONGUEUR > PF_NOM_MAX) return CODE_NOM_INVALIDE;
  std::memcpy(SORTIE.TEXTE, NOM, LONGUEUR);
  SORTIE.TEXTE[LONGUEUR] = '\0';
  // A part too long for any file system: Wine answers "not found" for some
  // of them, and a save would report a missing file.
  size_t DEBUT = 0;  // where the part being looked at starts
  for (size_t I = 0; I < LONGUEUR; ++I) {
    if (!SEPARATEUR(NOM[I])) continue;
    if (CARACTERES(NOM + DEBUT, I - DEBUT) > PART_MAX) return CODE_NOM_INVALIDE;
    DEBUT = I + 1;
  }
  const char* DERNIERE = NOM + DEBUT;
  const size_t L = LONGUEUR - DEBUT;
  if (CARACTERES(DERNIERE, L) > PART_MAX) return CODE_NOM_INVALIDE;
  if (L == 0) {
    if (LONGUEUR == 0) return 0;
    // Ends with a separator: a directory's name, never a file's. An existing
    // directory is refused as a directory is; a missing one is a missing
    // directory on the path.
    const DWORD ATTRIBUTS = GetFileAttributesA(SORTIE.TEXTE);
    const bool EXISTE = ATTRIBUTS != INVALID_FILE_ATTRIBUTES && (ATTRIBUTS & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return EXISTE ? CODE_ACCES_REFUSE : CODE_NOM_INVALIDE;
  }
  // The system drops the blanks and dots that end the last part: "keep.txt."
  // and "keep.txt " would name keep.txt. "." and ".." are left to the system.
  const char FIN = DERNIERE[L - 1];
  const bool POINT_OU_POINTS = (L == 1 && DERNIERE[0] == '.') || (L == 2 && DERNIERE[0] == '.' && DERNIERE[1] == '.');
  if ((FIN == ' ' || FIN == '.') && !POINT_OU_POINTS) return CODE_NOM_INVALIDE;
  return 0;
}
