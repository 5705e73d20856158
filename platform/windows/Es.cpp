// Reads and writes on Windows handles; the system's error numbers to the
// programs' input/output codes.
#include "platform/Es.h"

#include <windows.h>

#include "platform/windows/PagesCode.h"
#include "platform/windows/Poignees.h"

namespace {

constexpr DWORD ERREUR_TUBE_FERME = 109;  // the writing end of the pipe is closed
constexpr int32_t CODE_ECRITURE = 101;

// Typed text converted beyond what a read asked for.
PF_SAISIE_CONVERTIE SAISIE;

bool EST_CONSOLE(HANDLE H) {
  DWORD MODE;
  return GetConsoleMode(H, &MODE) != 0;
}

}  // namespace

int32_t PF_CODE_ERREUR(int ERR, PF_OPERATION, const char*) {
  if (ERR < 19) return ERR;
  if (ERR <= 31) return ERR + 131;
  switch (ERR) {
    case 32:   // sharing violation
    case 145:  // directory not empty
    case 183:  // already exists
      return 5;
    case 112:  // disk full
      return 101;
    case 206:  // name or extension too long
      return 3;
    default:
      return ERR;
  }
}

long PF_LIRE(int FD, void* TAMPON, size_t N) {
  if (N == 0) return 0;
  const bool ENTREE_STANDARD = FD == 0;
  if (ENTREE_STANDARD && SAISIE.RESTE_N > 0) return PF_DONNER_CONVERTIS(SAISIE, TAMPON, N);
  const HANDLE H = PF_POIGNEE(FD);
  // A console block is read into a buffer of its own, converted, then given.
  const bool CONSOLE = ENTREE_STANDARD && EST_CONSOLE(H);
  const unsigned PAGE_CONSOLE = CONSOLE ? GetConsoleCP() : 0;
  const unsigned PAGE_ANSI = CONSOLE ? GetACP() : 0;
  const bool CONVERTIR = CONSOLE && PAGE_CONSOLE != 0 && PAGE_CONSOLE != PAGE_ANSI;
  char LU[256];
  const DWORD MAX = CONVERTIR ? static_cast<DWORD>(sizeof LU) : (N > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(N));
  DWORD K = 0;
  if (!ReadFile(H, CONVERTIR ? LU : TAMPON, MAX, &K, nullptr)) {
    const DWORD ERR = GetLastError();
    if (ERR == ERREUR_TUBE_FERME) return 0;
    return -static_cast<long>(PF_CODE_ERREUR(static_cast<int>(ERR), PF_OP_LECTURE));
  }
  if (!CONVERTIR) return static_cast<long>(K);
  return PF_CONVERTIR_BLOC(SAISIE, LU, K, PAGE_CONSOLE, PAGE_ANSI, TAMPON, N);
}

namespace {

int32_t ECRIRE_TOUT(HANDLE H, const char* P, size_t N) {
  while (N > 0) {
    const DWORD K = N > 0x40000000 ? 0x40000000 : static_cast<DWORD>(N);
    DWORD ECRIT = 0;
    if (!WriteFile(H, P, K, &ECRIT, nullptr)) return CODE_ECRITURE;
    if (ECRIT < K) {
      // A console on a UTF output code page counts characters, not bytes.
      if (EST_CONSOLE(H) && PF_PAGE_UNICODE(GetConsoleOutputCP())) return 0;
      return CODE_ECRITURE;
    }
    P += ECRIT;
    N -= ECRIT;
  }
  return 0;
}

}  // namespace

int32_t PF_ECRIRE(int FD, const void* TAMPON, size_t N) {
  const HANDLE H = PF_POIGNEE(FD);
  const char* P = static_cast<const char*>(TAMPON);
  // Standard error carries only the failure report, whose message is text of
  // the ANSI code page: a console shows it in its own output code page.
  // Standard output goes out as it is.
  if (FD == 2 && N > 0 && N <= 1024 && EST_CONSOLE(H)) {
    const unsigned PAGE = GetConsoleOutputCP();
    if (PAGE != 0 && PAGE != GetACP()) {
      char CONVERTI[3 * 1024];
      const long L = PF_CONVERTIR_PAGE(P, N, GetACP(), PAGE, CONVERTI, sizeof CONVERTI);
      if (L > 0) return ECRIRE_TOUT(H, CONVERTI, static_cast<size_t>(L));
    }
  }
  return ECRIRE_TOUT(H, P, N);
}

// Nothing to prepare: a reader gone makes a write fail (no signal), and the
// standard handles are taken afresh at each call.
void PF_INIT_ES() {}
