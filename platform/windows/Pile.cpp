// Symbols for the failure report on Windows: the image's bounds from its own
// headers, and libbacktrace reading the debug information (DWARF in the PE
// file) of the module's file, at the offset the image was moved by.
#include "platform/Pile.h"

#include <windows.h>

#include <backtrace.h>

#include "platform/Retrotrace.h"

// The start of the program's own image, set by the linker.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// The image's bounds in memory, from its own headers.
bool DANS_L_IMAGE(uintptr_t PC) {
  const auto BASE = reinterpret_cast<uintptr_t>(&__ImageBase);
  const auto* NT = reinterpret_cast<const IMAGE_NT_HEADERS*>(BASE + static_cast<uintptr_t>(__ImageBase.e_lfanew));
  return PC >= BASE && PC < BASE + NT->OptionalHeader.SizeOfImage;
}

backtrace_state* ETAT = nullptr;
bool ETAT_ESSAYE = false;
char MODULE[MAX_PATH + 1];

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
    ETAT = backtrace_create_state(MODULE, 0, PF_RETROTRACE_SANS_ERREUR, nullptr);
  }
  return ETAT;
}

}  // namespace

PF_SYMBOLE PF_SYMBOLISER(uintptr_t ADRESSE, bool ADRESSE_DE_RETOUR) {
  // A return address follows its call: the call is the byte before.
  uintptr_t PC = ADRESSE_DE_RETOUR ? ADRESSE - 1 : ADRESSE;
  if (!DANS_L_IMAGE(PC)) return PF_SYMBOLE{nullptr, nullptr, 0};
  backtrace_state* E = ETAT_SYMBOLES();
  if (E == nullptr) return PF_SYMBOLE{nullptr, nullptr, 0};
  return PF_RETROTRACE_SYMBOLES(E, PC - DECALAGE);
}
