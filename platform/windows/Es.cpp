// Reads and writes on Windows handles; the system's error numbers to the
// programs' input/output codes.
#include "platform/Es.h"

#include <windows.h>

#include <cstring>

#include "platform/windows/PagesCode.h"
#include "platform/windows/Poignees.h"

namespace {

constexpr DWORD ERREUR_TUBE_FERME = 109;  // the writing end of the pipe is closed
constexpr int32_t CODE_ECRITURE = 101;

// Converted console input that did not fit the caller's buffer, and the
// bytes of a character cut by the end of a read, waiting for the next one.
constexpr size_t TAILLE_RESTE = 4 * 256 + 8;
char RESTE[TAILLE_RESTE];
size_t RESTE_N = 0;
char ENTAME[4];
size_t ENTAME_N = 0;

bool EST_CONSOLE(HANDLE H) {
  DWORD MODE;
  return GetConsoleMode(H, &MODE) != 0;
}

long DONNER_RESTE(void* TAMPON, size_t N) {
  const size_t K = RESTE_N < N ? RESTE_N : N;
  std::memcpy(TAMPON, RESTE, K);
  std::memmove(RESTE, RESTE + K, RESTE_N - K);
  RESTE_N -= K;
  return static_cast<long>(K);
}

// Typed text from the console's input code page to the ANSI code page, for a
// block just read into LU (N bytes). Returns the count left in TAMPON.
long CONVERTIR_SAISIE(char* LU, size_t N, void* TAMPON, size_t MAX, unsigned DE, unsigned VERS) {
  char SOURCE[sizeof ENTAME + 256];
  size_t L = 0;
  std::memcpy(SOURCE, ENTAME, ENTAME_N);
  L = ENTAME_N;
  std::memcpy(SOURCE + L, LU, N);
  L += N;
  const size_t COMPLET = PF_OCTETS_COMPLETS(SOURCE, L, DE);
  ENTAME_N = L - COMPLET;
  std::memcpy(ENTAME, SOURCE + COMPLET, ENTAME_N);
  long R = PF_CONVERTIR_PAGE(SOURCE, COMPLET, DE, VERS, RESTE, TAILLE_RESTE);
  if (R < 0) {  // not text of that page: the bytes as they came
    std::memcpy(RESTE, SOURCE, COMPLET);
    R = static_cast<long>(COMPLET);
  }
  RESTE_N = static_cast<size_t>(R);
  return DONNER_RESTE(TAMPON, MAX);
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
  if (ENTREE_STANDARD && RESTE_N > 0) return DONNER_RESTE(TAMPON, N);
  const HANDLE H = PF_POIGNEE(FD);
  // A console block is read into a buffer of its own, converted, then given.
  const bool CONSOLE = ENTREE_STANDARD && EST_CONSOLE(H);
  const unsigned PAGE_CONSOLE = CONSOLE ? GetConsoleCP() : 0;
  const unsigned PAGE_ANSI = GetACP();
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
  if (K == 0) {
    ENTAME_N = 0;  // a character cut by the end of input stays cut
    return 0;
  }
  return CONVERTIR_SAISIE(LU, K, TAMPON, N, PAGE_CONSOLE, PAGE_ANSI);
}

int32_t PF_ECRIRE(int FD, const void* TAMPON, size_t N) {
  const HANDLE H = PF_POIGNEE(FD);
  const char* P = static_cast<const char*>(TAMPON);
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

// Nothing to prepare: a reader gone makes a write fail (no signal), and the
// standard handles are taken afresh at each call.
void PF_INIT_ES() {}
