// The failure report on standard error. Built in fixed buffers: it must be
// writable when memory has run out.
#include "failure/Rapport.h"

#include <cstring>

#include "platform/Plateforme.h"

namespace {

// Formats a failure in stack buffers and hands the pieces to the platform's error output in
// reading order: header, kind and message, then one line per address. A bounded appender builds
// the text and cuts whatever exceeds its buffer.
constexpr int LONGUEUR_LIGNE = 255;

struct TLigne {
  char* P;
  int N;
  int MAX;
  void AJOUTER(const char* T, size_t L) {
    size_t RESTE = static_cast<size_t>(MAX - N);
    // Cuts to the room left: with N 250 and MAX 255, ten bytes become five. N must never exceed
    // MAX, or the unsigned difference wraps.
    if (L > RESTE) L = RESTE;
    std::memcpy(P + N, T, L);
    N += static_cast<int>(L);
  }
  void AJOUTER(const char* T) { AJOUTER(T, std::strlen(T)); }
  void AJOUTER_HEX(uintptr_t V) {
    char H[16];
    // Filled from the lowest digit backwards, zeros included: 0x401A gives 000000000000401A.
    for (int I = 15; I >= 0; --I, V >>= 4) H[I] = "0123456789ABCDEF"[V & 0xF];
    AJOUTER(H, 16);
  }
  void AJOUTER_ENTIER(int V) {
    char D[12];
    int I = 12;
    unsigned U = static_cast<unsigned>(V);
    // The test comes after the digit, so 0 still prints one.
    do D[--I] = static_cast<char>('0' + U % 10); while ((U /= 10) != 0);
    AJOUTER(D + I, static_cast<size_t>(12 - I));
  }
};

void REMETTRE(const TPlateforme& PF, const char* T, size_t L) { (void)PF.ECRIRE(PF.ERREUR, T, L); }

void LIGNE_COMPLETE(const TPlateforme& PF, uintptr_t ADRESSE) {
  // Room for 255 bytes of text, its terminating zero and two more; the CR overwrites that zero.
  char L[LONGUEUR_LIGNE + 1 + 2];
  int N = LIGNE_LIEU(ADRESSE, L, PF);
  L[N] = '\r';
  L[N + 1] = '\n';
  REMETTRE(PF, L, static_cast<size_t>(N) + 2);
}

}  // namespace

int LIGNE_LIEU(uintptr_t ADRESSE, char* SORTIE, const TPlateforme& PF) {
  TLigne L{SORTIE, 0, LONGUEUR_LIGNE};
  L.AJOUTER("  $");
  L.AJOUTER_HEX(ADRESSE);
  // The locations of a report are return addresses: the call is just before.
  PF_SYMBOLE S = PF.SYMBOLISER(ADRESSE, true);
  if (S.ROUTINE != nullptr) {
    L.AJOUTER("  ");
    L.AJOUTER(S.ROUTINE);
  }
  if (S.SOURCE != nullptr) {
    if (S.ROUTINE != nullptr) L.AJOUTER(", ");
    if (S.LIGNE != 0) {
      L.AJOUTER(" line ");
      L.AJOUTER_ENTIER(S.LIGNE);
    }
    L.AJOUTER(" of ");
    L.AJOUTER(S.SOURCE);
  }
  SORTIE[L.N] = 0;
  return L.N;
}

void ECRIRE_RAPPORT(const Exception& E, const TPlateforme& PF) {
  {
    // The header takes 36 + 16 + 3 = 55 bytes, so it is never cut.
    char T[64];
    TLigne L{T, 0, sizeof T};
    L.AJOUTER("An unhandled exception occurred at $");
    L.AJOUTER_HEX(E.Lieu);
    L.AJOUTER(":\r\n");
    REMETTRE(PF, T, static_cast<size_t>(L.N));
  }
  {
    // One hand-over when the line fits; a longer message goes in pieces.
    const char* NOM = E.NOM();
    const size_t LN = std::strlen(NOM), LM = E.Message.size();
    char T[1024];
    // The two 2s count the ": " and the CR LF; no terminating zero is needed, since lengths are
    // passed.
    if (LN + 2 + LM + 2 <= sizeof T) {
      TLigne L{T, 0, sizeof T};
      L.AJOUTER(NOM, LN);
      L.AJOUTER(": ", 2);
      L.AJOUTER(E.Message.data(), LM);
      L.AJOUTER("\r\n", 2);
      REMETTRE(PF, T, static_cast<size_t>(L.N));
    } else {
      REMETTRE(PF, NOM, LN);
      REMETTRE(PF, ": ", 2);
      REMETTRE(PF, E.Message.data(), LM);
      REMETTRE(PF, "\r\n", 2);
    }
  }
  LIGNE_COMPLETE(PF, E.Lieu);
  int N = E.NbAppelants;
  if (N > MAX_APPELANTS) N = MAX_APPELANTS;
  for (int I = 0; I < N; ++I) LIGNE_COMPLETE(PF, E.Appelants[I]);
  REMETTRE(PF, "\r\n", 2);
}
