// The stack walk (the unwinder) and the symbols (libbacktrace) of the failure
// report, shared by the systems.
#include "platform/Retrotrace.h"

#include <backtrace.h>
#include <cstring>
#include <unwind.h>

#include "platform/Config.h"
#include "platform/NomRoutine.h"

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

// Symbol storage: valid until the next call, needs no memory of its own.
constexpr size_t TAILLE_TEXTE = 256;
char ROUTINE[TAILLE_TEXTE];
char SOURCE[TAILLE_TEXTE];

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

bool SEPARATEUR(char C) { return C == '/' || C == '\\'; }

// The project root as this file's own name shows it: the builds map the root
// away, so the name is relative and the root empty; a build without that
// mapping names this file under the absolute root. Taken from the name rather
// than from the build's settings, so that no build path lands in the program.
struct TRacine {
  char TEXTE[sizeof(__FILE__)];
};
constexpr TRacine RACINE_DE_CE_FICHIER() {
  constexpr size_t N = sizeof(__FILE__) - 1;
  constexpr size_t M = sizeof("platform/Retrotrace.cpp") - 1;
  TRacine R{};
  if (N > M) {
    for (size_t I = 0; I + 1 < N - M; ++I) R.TEXTE[I] = __FILE__[I];  // up to the separator
  }
  return R;
}
constexpr TRacine RACINE = RACINE_DE_CE_FICHIER();
#define VEC_RACINE_SOURCES RACINE.TEXTE

// Source path relative to the project root. The build records it so; a build
// without that mapping gives an absolute path under the root. Either
// directory separator, as the system writes it.
void RELATIVISER(const char* FICHIER) {
  const char* P = FICHIER;
#ifdef VEC_RACINE_SOURCES
  const size_t LR = std::strlen(VEC_RACINE_SOURCES);
  if (LR > 0 && std::strncmp(P, VEC_RACINE_SOURCES, LR) == 0 && SEPARATEUR(P[LR])) P += LR + 1;
#endif
#ifdef VEC_RACINE_DEBOGAGE
  // the root as the link-time optimised builds name it (cmake/Lto.cmake)
  const size_t LD = sizeof(VEC_RACINE_DEBOGAGE) - 1;
  if (std::strncmp(P, VEC_RACINE_DEBOGAGE, LD) == 0 && SEPARATEUR(P[LD])) P += LD + 1;
#endif
  while (P[0] == '.' && SEPARATEUR(P[1])) P += 2;
  size_t N = std::strlen(P);
  if (N >= TAILLE_TEXTE) N = TAILLE_TEXTE - 1;
  std::memcpy(SOURCE, P, N);
  SOURCE[N] = 0;
}

}  // namespace

void PF_RETROTRACE_SANS_ERREUR(void*, const char*, int) {}

VEC_HORS_LIGNE int PF_PILE(uintptr_t* ADRESSES, int MAX) {
  if (MAX <= 0) return 0;
  TCollecte C = {ADRESSES, MAX, 0, false};
  _Unwind_Backtrace(RELEVER_CADRE, &C);
  return C.N;
}

PF_SYMBOLE PF_RETROTRACE_SYMBOLES(backtrace_state* E, uintptr_t PC) {
  PF_SYMBOLE S = {nullptr, nullptr, 0};
  TTrouve T = {false, nullptr, 0, nullptr};
  backtrace_pcinfo(E, PC, PREMIER_RESULTAT, PF_RETROTRACE_SANS_ERREUR, &T);
  if (!T.VU) return S;
  if (PF_NOMMER_ROUTINE(T.FONCTION, ROUTINE, sizeof ROUTINE)) S.ROUTINE = ROUTINE;
  if (T.FICHIER != nullptr && *T.FICHIER != 0) {
    RELATIVISER(T.FICHIER);
    S.SOURCE = SOURCE;
    S.LIGNE = T.LIGNE > 0 ? T.LIGNE : 0;
  }
  return S;
}
