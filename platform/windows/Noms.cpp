#include "platform/windows/Noms.h"

#include <cstring>
#include <cwchar>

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

wchar_t MAJUSCULE(wchar_t C) { return C >= L'a' && C <= L'z' ? static_cast<wchar_t>(C - L'a' + L'A') : C; }

// The number of a port's name: 1 to 9, or the superscript 1, 2 or 3, which
// the system takes for the same digits there.
bool NUMERO_DE_PORT(wchar_t C) { return (C >= L'1' && C <= L'9') || C == 0x00B9 || C == 0x00B2 || C == 0x00B3; }

// A last part that the system opens as one of its devices, whatever follows
// the device's name after a dot or a colon, with blanks between them:
// "aux.txt", "nul .dat" and "com1:x" are the devices, never files. The
// console's own two names are among them. A drive before the part ("c:aux")
// changes nothing.
bool PERIPHERIQUE(const char* PART, size_t L, bool AU_DEBUT) {
  if (AU_DEBUT && L >= 2 && PART[1] == ':' &&
      ((PART[0] >= 'a' && PART[0] <= 'z') || (PART[0] >= 'A' && PART[0] <= 'Z'))) {
    PART += 2;
    L -= 2;
  }
  size_t K = 0;
  while (K < L && PART[K] != '.' && PART[K] != ':') ++K;
  while (K > 0 && PART[K - 1] == ' ') --K;
  // The longest name, CONOUT$, has 7 bytes in any code page; a port with its
  // superscript at most 5.
  constexpr int LE_PLUS_LONG = 7;
  wchar_t W[LE_PLUS_LONG];
  if (K == 0 || K > LE_PLUS_LONG) return false;
  const int N = MultiByteToWideChar(CP_ACP, 0, PART, static_cast<int>(K), W, LE_PLUS_LONG);
  for (int I = 0; I < N; ++I) W[I] = MAJUSCULE(W[I]);
  const auto EST = [&](const wchar_t* NOM) {
    return static_cast<size_t>(N) == std::wcslen(NOM) && std::wmemcmp(W, NOM, static_cast<size_t>(N)) == 0;
  };
  if (N == 4 && (std::wmemcmp(W, L"COM", 3) == 0 || std::wmemcmp(W, L"LPT", 3) == 0)) return NUMERO_DE_PORT(W[3]);
  return EST(L"CON") || EST(L"PRN") || EST(L"AUX") || EST(L"NUL") || EST(L"CONIN$") || EST(L"CONOUT$");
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
  // A device in place of the file: a save would vanish with status 0, a load
  // wait on a port. Only the last part: a directory of such a name is looked
  // up as a directory.
  if (PERIPHERIQUE(DERNIERE, L, DEBUT == 0)) return CODE_NOM_INVALIDE;
  return 0;
}
