// The console: number tokens, line reads and writes over the state's two
// streams.
#include "flux/Console.h"

#include <bit>
#include <cstring>

#include "nombres/FormesConsole.h"
#include "nombres/ConvEntier.h"
#include "nombres/ConvReel.h"
#include "platform/Codes.h"
#include "flux/Balayage.h"
#include "flux/Etat.h"
#include "nombres/Cible.h"

namespace Flux {

using Nombres::CONV_ENTIER;
using Nombres::CONV_REEL;
using Nombres::FORME_ENTIER;
using Nombres::FORME_REEL;
using Nombres::LONG_FORME_REEL;
using Nombres::MAX_FORME_ENTIER;
using Nombres::TEXTE_MAX;

void ECRIRE_TEXTE(std::string_view TEXTE) { FLUX_AJOUTER(ETAT().SORTIE, TEXTE.data(), TEXTE.size()); }

void ECRIRE_ENTIER(int64_t V) {
  char TEXTE[MAX_FORME_ENTIER];
  FLUX_AJOUTER(ETAT().SORTIE, TEXTE, static_cast<size_t>(FORME_ENTIER(V, TEXTE)));
}

void ECRIRE_REEL(double V) {
  char TEXTE[LONG_FORME_REEL];
  FLUX_AJOUTER(ETAT().SORTIE, TEXTE, static_cast<size_t>(FORME_REEL(V, TEXTE)));
}

void ECRIRE_FIN_LIGNE() { FLUX_AJOUTER(ETAT().SORTIE, "\r\n", 2); }

void FIN_ECRITURE() { FLUX_VIDER(ETAT().SORTIE); }

void ECRIRE_LIGNE(std::string_view TEXTE) {
  TFlux& S = ETAT().SORTIE;
  FLUX_AJOUTER(S, TEXTE.data(), TEXTE.size());
  FLUX_AJOUTER(S, "\r\n", 2);
  FLUX_VIDER(S);
}

namespace {

// A refill that gave nothing: held for the read statement's line skip when it
// was the end of input, not when it was refused (its code is pending).
inline void TENIR_LA_FIN(TFlux& T) {
  if (ETAT().CODE_ES == 0) T.FIN_TENUE = true;
}

enum class TIssue { JETON, RIEN, TROP_LONG };

// A token that runs to the end of the buffer: collected into JETON across
// refills, at most 255 bytes kept; a longer one is consumed whole.
// LONGUEUR: bytes of the token already in JETON (at most 255), taken from
// the buffer before its last refill.
VEC_HORS_LIGNE TIssue COLLECTER_JETON(TFlux& T, char* JETON, std::string_view& VUE, int LONGUEUR = 0) {
  bool TROP = false;
  for (;;) {
    const uint8_t* DEBUT = T.OCTETS + T.POS;
    const uint8_t* const FINP = T.OCTETS + T.FIN;
    const uint8_t* const P = FIN_DE_JETON(DEBUT, FINP);
    int K = static_cast<int>(P - DEBUT);
    if (LONGUEUR + K > TEXTE_MAX) {
      TROP = true;
      K = TEXTE_MAX - LONGUEUR;
    }
    std::memcpy(JETON + LONGUEUR, DEBUT, static_cast<size_t>(K));
    LONGUEUR += K;
    T.POS = static_cast<int32_t>(P - T.OCTETS);
    if (P < FINP) break;
    if (!FLUX_REMPLIR(T)) {
      if (ETAT().CODE_ES != 0) return TIssue::RIEN;
      T.FIN_TENUE = true;  // the token ends with the input
      break;
    }
  }
  VUE = std::string_view(JETON, static_cast<size_t>(LONGUEUR));
  return TROP ? TIssue::TROP_LONG : TIssue::JETON;
}

// Skips bytes up to 32 (line ends included) across refills; false when the
// end of input, a byte 26 or a refused refill comes first.
VEC_HORS_LIGNE bool SAUTER_BLANCS(TFlux& T) {
  for (;;) {
    if (T.POS >= T.FIN && !FLUX_REMPLIR(T)) {
      TENIR_LA_FIN(T);
      return false;
    }
    const uint8_t* P = T.OCTETS + T.POS;
    const uint8_t* const FINP = T.OCTETS + T.FIN;
    while (P < FINP && *P <= 32 && *P != OCTET_FIN) ++P;
    T.POS = static_cast<int32_t>(P - T.OCTETS);
    if (P < FINP) return *P != OCTET_FIN;
  }
}

// The token: bytes up to 32 skipped, then the bytes above 32. RIEN: the end
// of input, a byte 26 or a refused refill came first. A token longer than 255
// bytes is consumed whole and reported as TROP_LONG. VUE is the token where
// it lies in the input buffer when it ends there (the usual case: no copy),
// else its copy in JETON; it lasts until the next refill. Inlined into the
// two number reads: after the end-of-line skip of the number before, the
// token usually starts right at the read position.
VEC_EN_LIGNE inline TIssue LIRE_JETON(char* JETON, std::string_view& VUE) {
  TFlux& T = ETAT().ENTREE;
  if ((T.POS >= T.FIN || T.OCTETS[T.POS] <= 32) && !SAUTER_BLANCS(T)) {
    VUE = std::string_view();
    return TIssue::RIEN;
  }
  const uint8_t* const DEBUT = T.OCTETS + T.POS;
  const uint8_t* const FINP = T.OCTETS + T.FIN;
  const uint8_t* const P = FIN_DE_JETON(DEBUT, FINP);
  if (P == FINP) return COLLECTER_JETON(T, JETON, VUE);
  T.POS = static_cast<int32_t>(P - T.OCTETS);
  VUE = std::string_view(reinterpret_cast<const char*>(DEBUT), static_cast<size_t>(P - DEBUT));
  return P - DEBUT > TEXTE_MAX ? TIssue::TROP_LONG : TIssue::JETON;
}

}  // namespace

int64_t LIRE_ENTIER() {
  uint16_t& CODE_ES = ETAT().CODE_ES;
  if (CODE_ES != 0) return 0;
  char JETON[TEXTE_MAX];
  std::string_view VUE;
  switch (LIRE_JETON(JETON, VUE)) {
    case TIssue::RIEN:
      return 0;  // no token: 0, unless a refill failed (its code is pending)
    case TIssue::TROP_LONG:
      CODE_ES = CODE_ENTREE_INVALIDE;
      return 0;
    case TIssue::JETON:
      break;
  }
  std::optional<int64_t> V = CONV_ENTIER(VUE);
  if (!V) {
    CODE_ES = CODE_ENTREE_INVALIDE;
    return 0;
  }
  return *V;
}

namespace {

// The real read's value of the token read, or its code.
inline double VALEUR_JETON(TIssue ISSUE, std::string_view VUE) {
  uint16_t& CODE_ES = ETAT().CODE_ES;
  if (CODE_ES != 0) return 0.0;  // a refused refill keeps its own code
  if (ISSUE != TIssue::JETON) {
    // No token before the end of the data, or one too long to be a number.
    CODE_ES = CODE_ENTREE_INVALIDE;
    return 0.0;
  }
  std::optional<double> V = CONV_REEL(VUE);
  if (!V) {
    CODE_ES = CODE_ENTREE_INVALIDE;
    return 0.0;
  }
  return *V;
}

// The real read, every case.
VEC_HORS_LIGNE double LIRE_REEL_LENT() {
  if (ETAT().CODE_ES != 0) return 0.0;
  char JETON[TEXTE_MAX];
  std::string_view VUE;
  const TIssue ISSUE = LIRE_JETON(JETON, VUE);
  return VALEUR_JETON(ISSUE, VUE);
}

// A token that the fill's end cuts, and the LF that ends its line in the
// next fill: its head put aside in one fixed-size copy, one refill, the tail
// up to that LF (less a CR) after it, and the whole tried as the number, as
// LIRE_REEL does; the same refill and position as the full read, which goes
// on from there (the head taken) when the number is not that. DEBUT: the
// read position, at a byte above 32; no LF before the fill's end.
constexpr size_t COUPE_MAX = 32;
static_assert(2 * COUPE_MAX <= TEXTE_MAX);
// Both copies stay within the buffer's array: the head starts before the fill's end.
static_assert(COUPE_MAX <= sizeof(TFlux::OCTETS) - TAILLE_TAMPON);
VEC_HORS_LIGNE double LIRE_REEL_COUPE(TFlux& T, const uint8_t* DEBUT, const uint8_t* FINP) {
  const size_t K = static_cast<size_t>(FINP - DEBUT);
  if (K > COUPE_MAX || FIN_DE_JETON(DEBUT, FINP) != FINP) return LIRE_REEL_LENT();
  char JETON[TEXTE_MAX];
  std::memcpy(JETON, DEBUT, COUPE_MAX);
  if (VEC_PROBABLE(FLUX_REMPLIR(T))) {
    const uint8_t* const FINQ = T.OCTETS + T.FIN;
    const uint8_t* const LF = PREMIER(T.OCTETS, FINQ, 10);
    size_t L = static_cast<size_t>(LF - T.OCTETS);
    // A CR right before the LF ends the token; at the fill's start it cannot
    // be, the head's bytes being above 32.
    if (L != 0 && T.OCTETS[L - 1] == 13) --L;
    if (VEC_PROBABLE(LF != FINQ && L <= COUPE_MAX)) {
      std::memcpy(JETON + K, T.OCTETS, COUPE_MAX);
      const uint64_t B = Nombres::CONV_REEL_BITS(std::string_view(JETON, K + L));
      if (VEC_PROBABLE(B != Nombres::BITS_REJET)) {
        T.POS = static_cast<int32_t>(L);
        return std::bit_cast<double>(B);
      }
    }
    std::string_view VUE;
    const TIssue ISSUE = COLLECTER_JETON(T, JETON, VUE, static_cast<int>(K));
    return VALEUR_JETON(ISSUE, VUE);
  }
  if (ETAT().CODE_ES != 0) return 0.0;  // refused: its code is pending
  T.FIN_TENUE = true;  // the token ends with the input
  return VALEUR_JETON(TIssue::JETON, std::string_view(JETON, K));
}

}  // namespace

double LIRE_REEL() {
  // The usual token: one number alone on its line, right at the read
  // position. The bytes up to the line's LF (and a CR before it) are tried as
  // the number: the conversion refuses any byte of 32 or less past the first,
  // so a text it takes is the whole token. Anything else, the full read.
  TEtat& E = ETAT();
  TFlux& T = E.ENTREE;
  if (E.CODE_ES == 0 && T.POS < T.FIN && T.OCTETS[T.POS] > 32) {
    const uint8_t* const DEBUT = T.OCTETS + T.POS;
    const uint8_t* const FINP = T.OCTETS + T.FIN;
    const uint8_t* const LF = PREMIER(DEBUT, FINP, 10);
    if (LF != FINP) {
      size_t L = static_cast<size_t>(LF - DEBUT);
      if (DEBUT[L - 1] == 13) --L;  // L >= 1: the first byte is above 32
      // Within one buffer a token is never too long to be a number.
      static_assert(TAILLE_TAMPON - 1 <= TEXTE_MAX);
      const uint64_t B = Nombres::CONV_REEL_BITS(std::string_view(reinterpret_cast<const char*>(DEBUT), L));
      if (B != Nombres::BITS_REJET) {
        T.POS += static_cast<int32_t>(L);
        return std::bit_cast<double>(B);
      }
    } else {
      return LIRE_REEL_COUPE(T, DEBUT, FINP);
    }
  }
  return LIRE_REEL_LENT();
}

// Not inlined into its callers (link-time optimisation included): a failure
// raised in it is reported at its line, then at its caller's.
VEC_HORS_LIGNE std::string LIRE_LIGNE() {
  std::string LIGNE;
  TFlux& T = ETAT().ENTREE;
  FLUX_LIRE_LIGNE(T, LIGNE);
  // The line stops with the buffer used up only when a refill gave nothing
  // (any other stop leaves its CR, LF or 26 there).
  if (T.POS >= T.FIN) TENIR_LA_FIN(T);
  return LIGNE;
}

}  // namespace Flux
