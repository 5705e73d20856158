// Stack walk and symbols for the failure report: the unwinder walks the
// frames, libbacktrace reads the program's own debug information (DWARF in
// the PE file) for routine names, lines and sources.
#include "platform/Pile.h"

#include <windows.h>

#include <backtrace.h>
#include <cstring>
#include <unwind.h>

#include "platform/Config.h"
#include "platform/NomRoutine.h"

// The start of the program's own image, set by the linker.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

struct TCollecte {
  uintptr_t* ADRESSES;
  int MAX;
  int N;
  bool PROPRE_CADRE_PASSE;
};

_Unwind_Reason_Code RELEVER_CADRE(struct _Unwind_Context* CTX, void* DONNEES) {
  auto* C = static_cast<TCollecte*>(DONNEES);
  if (!C->PROPRE_CADRE_PASSE) {  // the first frame is PF_PILE itself
    C->PROPRE_CADRE_PASSE = true;
    return _URC_NO_REASON;
  }
  if (C->N >= C->MAX) return _URC_END_OF_STACK;
  uintptr_t IP = _Unwind_GetIP(CTX);
  if (IP == 0) return _URC_END_OF_STACK;
  C->ADRESSES[C->N++] = IP;
  return _URC_NO_REASON;
}

// The image's bounds in memory, from its own headers.
bool DANS_L_IMAGE(uintptr_t PC) {
  const auto BASE = reinterpret_cast<uintptr_t>(&__ImageBase);
  const auto* NT = reinterpret_cast<const IMAGE_NT_HEADERS*>(BASE + static_cast<uintptr_t>(__ImageBase.e_lfanew));
  return PC >= BASE && PC < BASE + NT->OptionalHeader.SizeOfImage;
}

// Symbol storage: valid until the next call, needs no memory of its own.
constexpr size_t TAILLE_TEXTE = 256;
char ROUTINE[TAILLE_TEXTE];
char SOURCE[TAILLE_TEXTE];

backtrace_state* ETAT = nullptr;
bool ETAT_ESSAYE = false;
char MODULE[MAX_PATH + 1];

void SANS_ERREUR(void*, const char*, int) {}

struct TTrouve {
  bool VU;
  const char* FICHIER;
  int LIGNE;
  const char* FONCTION;
};

int PREMIER_RESULTAT(void* DONNEES, uintptr_t, const char* FICHIER, int LIGNE, const char* FONCTION) {
  auto* T = static_cast<TTrouve*>(DONNEES);
  T->VU = true;
  T->FICHIER = FICHIER;
  T->LIGNE = LIGNE;
  T->FONCTION = FONCTION;
  return 1;  // the innermost (inlined) routine is the one the location is in
}

void COPIER(char* DEST, const char* SRC, size_t N) {
  if (N >= TAILLE_TEXTE) N = TAILLE_TEXTE - 1;
  std::memcpy(DEST, SRC, N);
  DEST[N] = 0;
}

// Source path relative to the project root. The build records it so; a build
// without that mapping gives an absolute path under the root.
void RELATIVISER(const char* FICHIER) {
  const char* P = FICHIER;
#ifdef VEC_RACINE_SOURCES
  const size_t LR = std::strlen(VEC_RACINE_SOURCES);
  if (LR > 0 && std::strncmp(P, VEC_RACINE_SOURCES, LR) == 0 && (P[LR] == '/' || P[LR] == '\\')) P += LR + 1;
#endif
  while (P[0] == '.' && (P[1] == '/' || P[1] == '\\')) P += 2;
  COPIER(SOURCE, P, std::strlen(P));
}

// The image's base as linked, from the headers of its file. This
// libbacktrace reads addresses as if the image lay there; the system may have
// moved it (address space randomisation). Returns 0 when unreadable.
uintptr_t BASE_DU_FICHIER(const char* CHEMIN) {
  HANDLE H = CreateFileA(CHEMIN, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (H == INVALID_HANDLE_VALUE) return 0;
  IMAGE_DOS_HEADER DOS;
  IMAGE_NT_HEADERS NT;
  DWORD N = 0;
  uintptr_t BASE = 0;
  if (ReadFile(H, &DOS, sizeof DOS, &N, nullptr) && N == sizeof DOS && DOS.e_magic == IMAGE_DOS_SIGNATURE &&
      SetFilePointer(H, DOS.e_lfanew, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
      ReadFile(H, &NT, sizeof NT, &N, nullptr) && N == sizeof NT && NT.Signature == IMAGE_NT_SIGNATURE &&
      NT.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
    BASE = static_cast<uintptr_t>(NT.OptionalHeader.ImageBase);
  CloseHandle(H);
  return BASE;
}

// How far the image lies from its linked base.
uintptr_t DECALAGE = 0;

// libbacktrace reads the debug information from the module's file; it needs
// the file's name (a null name is not read as the running program here).
backtrace_state* ETAT_SYMBOLES() {
  if (!ETAT_ESSAYE) {
    ETAT_ESSAYE = true;
    const DWORD L = GetModuleFileNameA(nullptr, MODULE, sizeof MODULE);
    if (L == 0 || L >= sizeof MODULE) return nullptr;
    const uintptr_t LIEE = BASE_DU_FICHIER(MODULE);
    if (LIEE == 0) return nullptr;
    DECALAGE = reinterpret_cast<uintptr_t>(&__ImageBase) - LIEE;
    ETAT = backtrace_create_state(MODULE, 0, SANS_ERREUR, nullptr);
  }
  return ETAT;
}

}  // namespace

PF_NOINLINE int PF_PILE(uintptr_t* ADRESSES, int MAX) {
  if (MAX <= 0) return 0;
  TCollecte C = {ADRESSES, MAX, 0, false};
  _Unwind_Backtrace(RELEVER_CADRE, &C);
  return C.N;
}

PF_SYMBOLE PF_SYMBOLISER(uintptr_t ADRESSE, bool ADRESSE_DE_RETOUR) {
  PF_SYMBOLE S = {nullptr, nullptr, 0};
  // A return address follows its call: the call is the byte before.
  uintptr_t PC = ADRESSE_DE_RETOUR ? ADRESSE - 1 : ADRESSE;
  if (!DANS_L_IMAGE(PC)) return S;
  backtrace_state* E = ETAT_SYMBOLES();
  if (E == nullptr) return S;
  TTrouve T = {false, nullptr, 0, nullptr};
  backtrace_pcinfo(E, PC - DECALAGE, PREMIER_RESULTAT, SANS_ERREUR, &T);
  if (!T.VU) return S;
  if (PF_NOMMER_ROUTINE(T.FONCTION, ROUTINE, sizeof ROUTINE)) S.ROUTINE = ROUTINE;
  if (T.FICHIER != nullptr && *T.FICHIER != 0) {
    RELATIVISER(T.FICHIER);
    S.SOURCE = SOURCE;
    S.LIGNE = T.LIGNE > 0 ? T.LIGNE : 0;
  }
  return S;
}
