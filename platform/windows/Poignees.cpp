// Reads and writes on handles.
#include "platform/windows/Poignees.h"

#include "platform/windows/Erreurs.h"

namespace {

// Typed text of standard input converted beyond what a read asked for.
PF_SAISIE_CONVERTIE SAISIE_CONSOLE;

// A console of a UTF output code page counts characters, not bytes: what it
// reports as written may be less than it was handed, and all of it is shown.
PF_ISSUE ECRIRE_TOUT(HANDLE H, const PF_PAGES& P, const char* T, size_t N) {
  while (N > 0) {
    const DWORD K = N > 0x40000000 ? 0x40000000 : static_cast<DWORD>(N);
    DWORD ECRIT = 0;
    if (!WriteFile(H, T, K, &ECRIT, nullptr)) return PF_ECHEC(PF_CODE_WINDOWS(GetLastError()));
    if (ECRIT < K) return P.CONSOLE && PF_PAGE_UNICODE(P.SORTIE) ? PF_SUCCES : PF_ECHEC(0);
    T += ECRIT;
    N -= ECRIT;
  }
  return PF_SUCCES;
}

}  // namespace

PF_PAGES PF_PAGES_DE(HANDLE H) {
  DWORD MODE;
  if (GetConsoleMode(H, &MODE) == 0) return {false, 0, 0, 0};
  return {true, GetConsoleCP(), GetConsoleOutputCP(), GetACP()};
}

PF_ISSUE PF_LIRE_POIGNEE(HANDLE H, const PF_PAGES& P, PF_SAISIE_CONVERTIE& SAISIE, void* TAMPON, size_t N,
                         size_t* LUS) {
  *LUS = 0;
  if (N == 0) return PF_SUCCES;
  if (P.CONSOLE && SAISIE.RESTE_N > 0) {
    *LUS = static_cast<size_t>(PF_DONNER_CONVERTIS(SAISIE, TAMPON, N));
    return PF_SUCCES;
  }
  // A console block is read into a buffer of its own, converted, then given.
  const bool CONVERTIR = P.CONSOLE && P.ENTREE != 0 && P.ENTREE != P.ANSI;
  char LU[PF_BLOC_CONSOLE];
  const DWORD MAX = CONVERTIR ? static_cast<DWORD>(sizeof LU) : (N > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(N));
  DWORD K = 0;
  if (!ReadFile(H, CONVERTIR ? LU : TAMPON, MAX, &K, nullptr)) {
    const DWORD ERREUR = GetLastError();
    // The writing end of a pipe closed: the end of the input, not a failure.
    if (ERREUR == ERROR_BROKEN_PIPE) return PF_SUCCES;
    return PF_ECHEC(PF_CODE_WINDOWS(ERREUR));
  }
  *LUS = CONVERTIR ? static_cast<size_t>(PF_CONVERTIR_BLOC(SAISIE, LU, K, P.ENTREE, P.ANSI, TAMPON, N)) : K;
  return PF_SUCCES;
}

PF_ISSUE PF_ECRIRE_POIGNEE(HANDLE H, const PF_PAGES& P, bool RAPPORT, const void* TAMPON, size_t N) {
  const char* T = static_cast<const char*>(TAMPON);
  if (!RAPPORT || !P.CONSOLE || P.SORTIE == 0 || P.SORTIE == P.ANSI) return ECRIRE_TOUT(H, P, T, N);
  // The report's text is of the ANSI code page: converted in pieces of whole
  // characters, in room of its own, since the report of a memory failure must
  // be written too. A piece that cannot be converted goes out as it is.
  constexpr size_t PIECE = 1024;
  char CONVERTI[4 * PIECE];
  while (N > 0) {
    size_t L = N > PIECE ? PF_OCTETS_COMPLETS(T, PIECE, P.ANSI) : N;
    if (L == 0) L = N > PIECE ? PIECE : N;
    const long C = PF_CONVERTIR_PAGE(T, L, P.ANSI, P.SORTIE, CONVERTI, sizeof CONVERTI);
    const PF_ISSUE R = C > 0 ? ECRIRE_TOUT(H, P, CONVERTI, static_cast<size_t>(C)) : ECRIRE_TOUT(H, P, T, L);
    if (R.ECHEC) return R;
    T += L;
    N -= L;
  }
  return PF_SUCCES;
}

namespace {

// Only the standard streams may be consoles: a file's blocks are read and
// written without asking.
PF_PAGES PAGES_SI_STANDARD(HANDLE H, DWORD STANDARD) {
  return H == GetStdHandle(STANDARD) ? PF_PAGES_DE(H) : PF_PAGES{false, 0, 0, 0};
}

}  // namespace

PF_ISSUE PF_WINDOWS_LIRE(PF_FLUX F, void* TAMPON, size_t N, size_t* LUS) {
  const HANDLE H = reinterpret_cast<HANDLE>(F);
  return PF_LIRE_POIGNEE(H, PAGES_SI_STANDARD(H, STD_INPUT_HANDLE), SAISIE_CONSOLE, TAMPON, N, LUS);
}

PF_ISSUE PF_WINDOWS_ECRIRE(PF_FLUX F, const void* TAMPON, size_t N) {
  const HANDLE H = reinterpret_cast<HANDLE>(F);
  // Standard error carries only the failure report.
  const bool RAPPORT = H == GetStdHandle(STD_ERROR_HANDLE);
  const PF_PAGES P = RAPPORT ? PF_PAGES_DE(H) : PAGES_SI_STANDARD(H, STD_OUTPUT_HANDLE);
  return PF_ECRIRE_POIGNEE(H, P, RAPPORT, TAMPON, N);
}
