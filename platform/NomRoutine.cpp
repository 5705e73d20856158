// Demangled names cut to the routine's own name.
#include "platform/NomRoutine.h"

#include <cstdlib>
#include <cstring>
#include <cxxabi.h>

namespace {

// TAILLE must be at least 1, since TAILLE - 1 would wrap around at 0; PF_NOMMER_ROUTINE rejects 0
// before calling.
void COPIER(char* DEST, size_t TAILLE, const char* SRC, size_t N) {
  if (N >= TAILLE) N = TAILLE - 1;
  std::memcpy(DEST, SRC, N);
  DEST[N] = 0;
}

}  // namespace

size_t PF_FIN_DU_NOM(const char* NOM, size_t L) {
  while (L > 0 && NOM[L - 1] == ']') {
    size_t OUVRANT = L - 1;
    while (OUVRANT > 0 && NOM[OUVRANT] != '[') --OUVRANT;
    // The space tells a clone suffix from brackets in the name itself: "f(int) [clone .x]" shrinks
    // from 17 to 6 bytes, while "operator[]" stays whole.
    if (NOM[OUVRANT] != '[' || OUVRANT == 0 || NOM[OUVRANT - 1] != ' ') break;
    L = OUVRANT - 1;
  }
  size_t FERMANT = L;
  while (FERMANT > 0 && NOM[FERMANT - 1] != ')') --FERMANT;
  if (FERMANT == 0) return L;
  // Back from the last ')' to its '('.
  int PROFONDEUR = 0;
  // Counting depth skips parentheses nested in the parameters: "f(void (*)(int)) const" returns 1,
  // which leaves "f".
  for (size_t I = FERMANT; I > 0; --I) {
    char C = NOM[I - 1];
    if (C == ')') ++PROFONDEUR;
    else if (C == '(' && --PROFONDEUR == 0) {
      return I - 1;  // "X::operator()(int)" keeps its "operator()"
    }
  }
  return L;
}

bool PF_NOMMER_ROUTINE(const char* BRUT, char* DEST, size_t TAILLE) {
  if (BRUT == nullptr || *BRUT == 0 || TAILLE == 0) return false;
  if (BRUT[0] != '_' || BRUT[1] != 'Z') {  // not mangled: a C name such as main
    COPIER(DEST, TAILLE, BRUT, std::strlen(BRUT));
    return true;
  }
  int STATUT = 0;
  char* CLAIR = abi::__cxa_demangle(BRUT, nullptr, nullptr, &STATUT);
  if (CLAIR == nullptr || STATUT != 0) {
    std::free(CLAIR);
    return false;
  }
  // CLAIR is a malloc'd buffer from __cxa_demangle that this function owns, so the name is copied
  // out before the free.
  COPIER(DEST, TAILLE, CLAIR, PF_FIN_DU_NOM(CLAIR, std::strlen(CLAIR)));
  std::free(CLAIR);
  return DEST[0] != 0;
}
