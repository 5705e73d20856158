// The vector unit: sizing, console entry and listing, the mean product.
#include "Unites/UTableau.h"

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "Unites/StockageTableau.h"
#include "nombres/FormesConsole.h"
#include "platform/Codes.h"
#include "failure/Flottants.h"
#include "failure/Lever.h"
#include "flux/Verif.h"
#include "flux/Console.h"
#include "nombres/Cible.h"

namespace UTableau {

using namespace Flux;
using Nombres::FORME_REEL;
using Nombres::LONG_FORME_REEL;

TTableau::~TTableau() { std::free(D); }

namespace {

// The one sizing core. T then holds N elements (1 <= N <= 2^31-1) in storage
// for CAPACITE of them (N <= CAPACITE <= 2^31-1): the first min(old, N) keep
// their values, the others are +0.0. Storage refused: EOutOfMemory, T as it was.
VEC_EN_LIGNE inline void TAILLER(TTableau& T, int32_t N, int32_t CAPACITE) {
  // Bytes that a size_t cannot hold (32 bits, from 2^29 elements on) are
  // refused before any call: wrapped round, they would ask realloc for 0 bytes,
  // which frees the storage that T still holds, or for a few, short of the fill.
  const size_t OCTETS = OCTETS_POUR(CAPACITE);
  if (OCTETS == 0) LEVER_CODE(CODE_MEMOIRE);
  if (T.D == nullptr) {
    // calloc: a large count costs no memory until its elements are typed.
    double* D = static_cast<double*>(std::calloc(static_cast<size_t>(CAPACITE), sizeof(double)));
    if (D == nullptr) LEVER_CODE(CODE_MEMOIRE);
    T.D = D;
    T.CAPACITE = CAPACITE;
    T.LONGUEUR = N;
    return;
  }
  if (CAPACITE != T.CAPACITE) {
    double* D = static_cast<double*>(std::realloc(T.D, OCTETS));
    if (D == nullptr) LEVER_CODE(CODE_MEMOIRE);
    T.D = D;
    T.CAPACITE = CAPACITE;
  }
  // Elements beyond the length may hold values from before a cut. One element
  // more, the loader's case, is one store rather than a call.
  if (N - 1 == T.LONGUEUR) T.D[T.LONGUEUR] = +0.0;
  else if (N > T.LONGUEUR) std::memset(T.D + T.LONGUEUR, 0, static_cast<size_t>(N - T.LONGUEUR) * sizeof(double));
  T.LONGUEUR = N;
}

}  // namespace

VEC_HORS_LIGNE void DIMENSIONNER(TTableau& T, int64_t N) {
  if (N < 0 || N > std::numeric_limits<int32_t>::max()) LEVER_CODE(CODE_INTERVALLE, VEC_ICI());
  if (N == 0) {
    LIBERER(T);
    return;
  }
  TAILLER(T, static_cast<int32_t>(N), static_cast<int32_t>(N));  // storage of the exact size
}

VEC_HORS_LIGNE void AGRANDIR(TTableau& T, int32_t N) {
  if (N < 0) LEVER_CODE(CODE_INTERVALLE, VEC_ICI());
  if (N == 0) {
    LIBERER(T);
    return;
  }
  TAILLER(T, N, CAPACITE_POUR(T.CAPACITE, N));
}

void LIBERER(TTableau& T) {
  std::free(T.D);
  T.D = nullptr;
  T.LONGUEUR = 0;
  T.CAPACITE = 0;
}

namespace {

// "case I = " for I = 0, 1, 2...: the index is kept as text and counted up in
// place, so a prompt costs a few byte stores and one append, not a conversion
// and three appends. The digits end at a fixed place; "case " moves one byte
// to the left whenever the index gains a digit. The prompt's view stays with
// the caller, in registers: the text's address goes to every write.
struct TInvite {
  static constexpr int LONG_CASE = 5;  // "case "
  static constexpr int FIN_CHIFFRES = LONG_CASE + 10;  // and the 10 digits of an int32
  char TEXTE[FIN_CHIFFRES + 3];

  TInvite() { std::memcpy(TEXTE + FIN_CHIFFRES - 1 - LONG_CASE, "case 0 = ", 9); }
  std::string_view PREMIERE() const { return std::string_view(TEXTE + FIN_CHIFFRES - 1 - LONG_CASE, 9); }
  // VUE, the prompt of I, becomes that of I + 1.
  void SUIVANTE(std::string_view& VUE) {
    int I = FIN_CHIFFRES - 1;
    if (VEC_PROBABLE(TEXTE[I] != '9')) {
      ++TEXTE[I];
      return;
    }
    do TEXTE[I--] = '0';
    while (TEXTE[I] == '9');
    if (TEXTE[I] != ' ') {  // a digit, not the blank of "case "
      ++TEXTE[I];
      return;
    }
    // 9...9 became 10...0: one digit more.
    char* const DEBUT = TEXTE + (VUE.data() - TEXTE) - 1;
    std::memcpy(DEBUT, "case 1", 6);
    VUE = std::string_view(DEBUT, VUE.size() + 1);
  }
};

// A real in the console real form and the line end: one write statement.
void ECRIRE_LIGNE_REEL(double V) {
  char LIGNE[LONG_FORME_REEL + 2];
  const int N = FORME_REEL(V, LIGNE);
  LIGNE[N] = '\r';
  LIGNE[N + 1] = '\n';
  ECRIRE_TEXTE_FIN(std::string_view(LIGNE, static_cast<size_t>(N + 2)));
}

}  // namespace

VEC_HORS_LIGNE void SAISIE(TTableau& T) {
  TInvite INVITE;
  std::string_view VUE = INVITE.PREMIERE();
  for (int32_t I = 0; I < T.LONGUEUR; ++I) {
    ECRIRE_TEXTE_FIN(VUE);  // "case ", I, " = "
    IOCHECK();
    double V = LIRE_REEL();
    IOCHECK();
    T[I] = V;
    SAUTER_FIN_LIGNE();
    IOCHECK();
    INVITE.SUIVANTE(VUE);
  }
}

namespace {
constexpr std::string_view ETOILES = "********************";
}

VEC_HORS_LIGNE void AFFICHER(const TTableau& T) {
  // Each line of the frame is a write statement of its own, with its own check.
  ECRIRE_LIGNE(ETOILES);
  IOCHECK();
  ECRIRE_LIGNE("Affichage du tableau");
  IOCHECK();
  ECRIRE_LIGNE(ETOILES);
  IOCHECK();
  TInvite INVITE;
  std::string_view VUE = INVITE.PREMIERE();
  for (int32_t I = 0; I < T.LONGUEUR; ++I) {
    ECRIRE_TEXTE_FIN(VUE);  // "case ", I, " = "
    IOCHECK();
    ECRIRE_LIGNE_REEL(T[I]);  // the real and the line end
    IOCHECK();
    INVITE.SUIVANTE(VUE);
  }
  ECRIRE_LIGNE(ETOILES);
  IOCHECK();
}

VEC_HORS_LIGNE double PRODCROISE(const TTableau& T1, const TTableau& T2) {
  assert(T2.LONGUEUR >= T1.LONGUEUR);  // the caller's contract (UTableau.h)
  const int32_t N = T1.LONGUEUR;
  const double* const A = T1.D;
  const double* const B = T2.D;

  // Fast path: the plain loop, the flags read once at the end.
  FLOTTANT_DEBUT();
  double S = +0.0;
  for (int32_t I = 0; I < N; ++I) S = FLOTTANT_PLUS(FLOTTANT_FOIS(A[I], B[I]), S);
  if (FLOTTANT_FAUTIF(S)) {
    // Replay with a test after every operation: the first one that faulted
    // decides the failure, by its own conditions only.
    S = +0.0;
    for (int32_t I = 0; I < N; ++I) {
      FLOTTANT_DEBUT();
      double P = FLOTTANT_FOIS(A[I], B[I]);
      FLOTTANT_VERIFIER(P);
      FLOTTANT_DEBUT();
      S = FLOTTANT_PLUS(P, S);
      FLOTTANT_VERIFIER(S);
    }
  }

  // The exact count: no rounding of the divisor to single precision.
  FLOTTANT_DEBUT();
  double DIVISEUR = static_cast<double>(N);
  FLOTTANT_LIER(DIVISEUR);
  double R = FLOTTANT_DIVISE(S, DIVISEUR);
  FLOTTANT_VERIFIER(R);
  return R;
}

namespace {
// Ascending, NaN after every number: a total order, so sorting terminates sanely.
bool AVANT(double X, double Y) {
  if (std::isnan(X)) return false;
  if (std::isnan(Y)) return true;
  return std::isless(X, Y);
}
}  // namespace

VEC_HORS_LIGNE void TRI_BULLES(TTableau& T) {
  bool AUCUN_ECHANGE = false;
  for (int32_t FIN = T.LONGUEUR - 1; FIN > 0 && !AUCUN_ECHANGE; --FIN) {
    AUCUN_ECHANGE = true;
    for (int32_t J = 0; J < FIN; ++J) {
      if (AVANT(T[J + 1], T[J])) {
        double TMP = T[J];
        T[J] = T[J + 1];
        T[J + 1] = TMP;
        AUCUN_ECHANGE = false;
      }
    }
  }
}

VEC_HORS_LIGNE double MEDIANE(const TTableau& T) {
  const int32_t N = T.LONGUEUR;
  if (N == 0) return std::numeric_limits<double>::quiet_NaN();
  // Works on a sorted copy: the caller's vector is only read.
  TTableau COPIE;
  DIMENSIONNER(COPIE, N);
  std::memcpy(COPIE.D, T.D, static_cast<size_t>(N) * sizeof(double));
  TRI_BULLES(COPIE);
  if (N % 2 == 1) return COPIE[N / 2];
  const double BAS = COPIE[N / 2 - 1], HAUT = COPIE[N / 2];
  const double SOMME = BAS + HAUT;
  // Two large finite values: halve first rather than give an infinity.
  if (std::isinf(SOMME) && std::isfinite(BAS) && std::isfinite(HAUT)) return BAS / 2 + HAUT / 2;
  return SOMME / 2;
}

}  // namespace UTableau
