// Code page conversion through UTF-16, as Windows does it.
#include "platform/windows/PagesCode.h"

#include <windows.h>

#include <cstring>
#include <vector>

size_t PF_OCTETS_COMPLETS(const char* TEXTE, size_t N, unsigned PAGE) {
  if (N == 0) return 0;
  const auto* P = reinterpret_cast<const unsigned char*>(TEXTE);
  if (PAGE == CP_UTF8) {
    // Back over continuation bytes to the last lead byte, then see whether
    // its sequence is complete.
    size_t I = N;
    size_t SUITE = 0;
    while (I > 0 && SUITE < 3 && (P[I - 1] & 0xC0) == 0x80) --I, ++SUITE;
    if (I == 0) return N;
    const unsigned char T = P[I - 1];
    size_t LONGUEUR = T >= 0xF0 ? 4 : T >= 0xE0 ? 3 : T >= 0xC0 ? 2 : 1;
    return LONGUEUR > SUITE + 1 ? I - 1 : N;
  }
  CPINFO INFO;
  if (!GetCPInfo(PAGE, &INFO) || INFO.MaxCharSize < 2) return N;
  // Double-byte page: walk from the start, since a trail byte may look like
  // a lead byte.
  size_t I = 0;
  while (I < N) {
    if (IsDBCSLeadByteEx(PAGE, P[I])) {
      if (I + 1 == N) return I;
      I += 2;
    } else {
      ++I;
    }
  }
  return N;
}

long PF_CONVERTIR_PAGE(const char* TEXTE, size_t N, unsigned DE, unsigned VERS, char* SORTIE, size_t CAPACITE) {
  if (N == 0) return 0;
  if (N > 0x10000 || CAPACITE > 0x7FFFFFFF) return -1;
  const int LN = static_cast<int>(N);
  const int LARGE = MultiByteToWideChar(DE, 0, TEXTE, LN, nullptr, 0);
  if (LARGE <= 0) return -1;
  // Short texts (typed lines, the failure report) need no memory of their
  // own: the report must be writable when memory has run out.
  wchar_t PILE[1024];
  std::vector<wchar_t> TAS;
  wchar_t* MOTS = PILE;
  if (LARGE > 1024) {
    try {
      TAS.resize(static_cast<size_t>(LARGE));
    } catch (...) {
      return -1;
    }
    MOTS = TAS.data();
  }
  if (MultiByteToWideChar(DE, 0, TEXTE, LN, MOTS, LARGE) != LARGE) return -1;
  const int R = WideCharToMultiByte(VERS, 0, MOTS, LARGE, SORTIE, static_cast<int>(CAPACITE), nullptr, nullptr);
  return R > 0 ? R : -1;
}

long PF_DONNER_CONVERTIS(PF_SAISIE_CONVERTIE& S, void* TAMPON, size_t N) {
  const size_t K = S.RESTE_N < N ? S.RESTE_N : N;
  std::memcpy(TAMPON, S.RESTE, K);
  std::memmove(S.RESTE, S.RESTE + K, S.RESTE_N - K);
  S.RESTE_N -= K;
  return static_cast<long>(K);
}

long PF_CONVERTIR_BLOC(PF_SAISIE_CONVERTIE& S, const char* LU, size_t K, unsigned DE, unsigned VERS, void* TAMPON,
                       size_t N) {
  if (K == 0) {
    S.ENTAME_N = 0;
    return 0;
  }
  char SOURCE[sizeof S.ENTAME + PF_BLOC_CONSOLE];
  if (K > PF_BLOC_CONSOLE) K = PF_BLOC_CONSOLE;
  std::memcpy(SOURCE, S.ENTAME, S.ENTAME_N);
  std::memcpy(SOURCE + S.ENTAME_N, LU, K);
  const size_t L = S.ENTAME_N + K;
  const size_t COMPLET = PF_OCTETS_COMPLETS(SOURCE, L, DE);
  S.ENTAME_N = L - COMPLET;
  std::memcpy(S.ENTAME, SOURCE + COMPLET, S.ENTAME_N);
  long R = PF_CONVERTIR_PAGE(SOURCE, COMPLET, DE, VERS, S.RESTE + S.RESTE_N, sizeof S.RESTE - S.RESTE_N);
  if (R < 0) {
    std::memcpy(S.RESTE + S.RESTE_N, SOURCE, COMPLET);
    R = static_cast<long>(COMPLET);
  }
  S.RESTE_N += static_cast<size_t>(R);
  return PF_DONNER_CONVERTIS(S, TAMPON, N);
}

bool PF_PAGE_UNICODE(unsigned PAGE) {
  switch (PAGE) {
    case 1200:
    case 1201:
    case 12000:
    case 12001:
    case 65000:
    case 65001:
      return true;
    default:
      return false;
  }
}
