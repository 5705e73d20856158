// The console reader over arbitrary input bytes: integer reads, real reads,
// line reads and end-of-line skips in any order, standard input served by the
// fake platform in pieces of any size (whole blocks, one line at a time, or
// ragged), with refused reads thrown in.
//
// Input layout: byte 0 the number of calls (1 to 48), byte 1 how standard
// input is cut, then one byte per call, then the bytes of standard input.
// A call byte: bits 0-1 the operation; for the line read, bit 2 takes the line
// with its line end in one call (FLUX_PRENDRE_LIGNE); 0xF0 and above also
// makes the next read of standard input fail with a read fault (161).
//
// After every call, against a plain model of the rules over the whole input:
// - the call consumed exactly the bytes the rules give it (token: leading
//   bytes up to 32 then the token; line: up to CR, LF or byte 26, and its
//   line end when taken with it; skip: up to and including one line end; a
//   byte 26 is never consumed), and its result
//   is the one the rules give (CONV_ENTIER / CONV_REEL of the token, code 106
//   for a rejected or missing number);
// - what the reader holds unconsumed is byte for byte the input that follows,
//   so the consumed bytes, the held bytes and the bytes not yet read make up
//   the input exactly: nothing read past the end, nothing lost, nothing made up;
// - a refused read leaves its own code (161) and costs no byte;
// - no floating-point condition is raised.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nombres/ConvEntier.h"
#include "nombres/ConvReel.h"
#include "flux/Console.h"
#include "flux/Etat.h"
#include "fuzz/Proprietes.h"
#include "tests/unit/commun/FaussePlateforme.h"

namespace {

constexpr int CODE_ENTREE_INVALIDE = 106;
constexpr int CODE_LECTURE_REFUSEE = 161;  // a read fault
constexpr uint8_t FIN_DONNEES = 26;

enum TDecoupe { BLOCS, LIGNES, IRREGULIER };

// The input, and the fake platform that serves it.
std::string_view D;
TFaussePlateforme* FAUX = nullptr;
Flux::TEtat* ETAT = nullptr;

// Standard input cut as DECOUPE says, in pieces of at most a buffer full.
std::vector<std::string> MORCEAUX(std::string_view T, TDecoupe DECOUPE, uint32_t GRAINE) {
  std::vector<std::string> M;
  for (size_t P = 0; P < T.size();) {
    size_t K = std::min<size_t>(T.size() - P, Flux::TAILLE_TAMPON);
    if (DECOUPE == LIGNES) {
      const void* LF = std::memchr(T.data() + P, '\n', K);
      if (LF) K = static_cast<size_t>(static_cast<const char*>(LF) - (T.data() + P)) + 1;
    } else if (DECOUPE == IRREGULIER) {
      GRAINE = GRAINE * 1103515245u + 12345u;
      K = 1 + (GRAINE >> 16) % K;
    }
    M.emplace_back(T.substr(P, K));
    P += K;
  }
  return M;
}

// Stream position of the reader: delivered minus held.
size_t POSITION() {
  const Flux::TFlux& ENTREE = ETAT->ENTREE;
  FUZZ_EXIGER(0 <= ENTREE.POS && ENTREE.POS <= ENTREE.FIN && ENTREE.FIN <= 256, D,
              "buffer state POS %d FIN %d", ENTREE.POS, ENTREE.FIN);
  for (size_t L : FAUX->DEMANDES)
    FUZZ_EXIGER(L == static_cast<size_t>(Flux::TAILLE_TAMPON), D, "read of %zu bytes, not a buffer full", L);
  const size_t TENU = static_cast<size_t>(ENTREE.FIN - ENTREE.POS);
  FUZZ_EXIGER(TENU <= FAUX->LIVRES, D, "holds %zu bytes of %zu delivered", TENU, FAUX->LIVRES);
  const size_t P = FAUX->LIVRES - TENU;
  FUZZ_EXIGER(std::memcmp(ENTREE.OCTETS + ENTREE.POS, D.data() + P, TENU) == 0, D,
              "held bytes at %zu differ from the input", P);
  return P;
}

// --- the rules over the whole input ---------------------------------------

struct TJeton {
  size_t DEBUT, FIN;  // the token's bytes; DEBUT == FIN: none (end of input or byte 26)
};

TJeton JETON(size_t P) {
  while (P < D.size() && static_cast<uint8_t>(D[P]) <= 32 && static_cast<uint8_t>(D[P]) != FIN_DONNEES) ++P;
  size_t F = P;
  while (F < D.size() && static_cast<uint8_t>(D[F]) > 32) ++F;
  return {P, F};
}

bool FIN_LIGNE(uint8_t C) { return C == 10 || C == 13 || C == FIN_DONNEES; }

size_t FIN_DE_LIGNE(size_t P) {
  while (P < D.size() && !FIN_LIGNE(static_cast<uint8_t>(D[P]))) ++P;
  return P;
}

size_t APRES_SAUT(size_t P) {
  P = FIN_DE_LIGNE(P);
  if (P == D.size() || static_cast<uint8_t>(D[P]) == FIN_DONNEES) return P;
  if (D[P++] == '\r' && P < D.size() && D[P] == '\n') ++P;
  return P;
}

// A token longer than 255 bytes is rejected; the reader may stop after its
// 255th byte or take it whole (the skip that follows drops the rest anyway).
bool FIN_JETON_ADMISE(const TJeton& J, size_t APRES) {
  if (APRES == J.FIN) return true;
  return J.FIN - J.DEBUT > 255 && APRES == J.DEBUT + 255;
}

void UN_APPEL(uint8_t OCTET) {
  const int OP = OCTET & 3;
  const bool PRENDRE = OP == 2 && (OCTET & 4) != 0;
  // Armed: the next read is refused; it happened when the read count passed it.
  if (OCTET >= 0xF0 && FAUX->LECTURE_REFUSEE_A < FAUX->LECTURES) FAUX->LECTURE_REFUSEE_A = FAUX->LECTURES;
  const bool ARMEE = FAUX->LECTURE_REFUSEE_A >= FAUX->LECTURES;
  const size_t AVANT = POSITION();

  fuzz::EFFACER_CONDITIONS();
  int64_t ENTIER = 0;
  double REEL = 0;
  std::string LIGNE;
  switch (OP) {
    case 0: ENTIER = Flux::LIRE_ENTIER(); break;
    case 1: REEL = Flux::LIRE_REEL(); break;
    case 2:
      if (PRENDRE) {
        std::string STOCKAGE;
        LIGNE = std::string(Flux::FLUX_PRENDRE_LIGNE(ETAT->ENTREE, STOCKAGE));
      } else {
        LIGNE = Flux::LIRE_LIGNE();
      }
      break;
    default: Flux::SAUTER_FIN_LIGNE(); break;
  }
  fuzz::VERIFIER_CONDITIONS(D, "a console read");
  const int CODE = ETAT->CODE_ES;
  ETAT->CODE_ES = 0;  // what the input/output check would have taken
  const size_t APRES = POSITION();
  FUZZ_EXIGER(APRES >= AVANT, D, "call %d moved back from %zu to %zu", OP, AVANT, APRES);

  // The rules' outcome from the same position.
  const TJeton J = JETON(AVANT);
  size_t ATTENDU;
  switch (OP) {
    case 0:
    case 1: ATTENDU = J.FIN; break;
    case 2: ATTENDU = PRENDRE ? APRES_SAUT(AVANT) : FIN_DE_LIGNE(AVANT); break;
    default: ATTENDU = APRES_SAUT(AVANT); break;
  }

  if (ARMEE && FAUX->LECTURE_REFUSEE_A < FAUX->LECTURES) {
    // The refused read happened during this call: its code, and no byte taken
    // beyond what the call would have taken.
    FUZZ_EXIGER(CODE == CODE_LECTURE_REFUSEE, D, "call %d after a refused read left code %d", OP, CODE);
    FUZZ_EXIGER(APRES <= ATTENDU, D, "call %d with a refused read consumed to %zu, rules %zu", OP, APRES,
                ATTENDU);
    return;
  }

  if (OP == 0 || OP == 1) {
    FUZZ_EXIGER(FIN_JETON_ADMISE(J, APRES), D, "number read from %zu consumed to %zu, token %zu..%zu", AVANT,
                APRES, J.DEBUT, J.FIN);
    const size_t L = J.FIN - J.DEBUT;
    const std::string_view T = D.substr(J.DEBUT, L);
    if (OP == 0) {
      std::optional<int64_t> V;
      if (L == 0) V = 0;  // no token: 0, no failure
      else if (L <= 255) V = Nombres::CONV_ENTIER(T);
      FUZZ_EXIGER(CODE == (V ? 0 : CODE_ENTREE_INVALIDE), D, "integer read at %zu: code %d", AVANT, CODE);
      FUZZ_EXIGER(!V || ENTIER == *V, D, "integer read at %zu gives %lld, rules %lld", AVANT,
                  static_cast<long long>(ENTIER), static_cast<long long>(V.value_or(0)));
    } else {
      std::optional<double> V;  // no token: a failure, blanks skipped or not
      if (L > 0 && L <= 255) V = Nombres::CONV_REEL(T);
      FUZZ_EXIGER(CODE == (V ? 0 : CODE_ENTREE_INVALIDE), D, "real read at %zu: code %d", AVANT, CODE);
      FUZZ_EXIGER(!V || fuzz::BITS(REEL) == fuzz::BITS(*V), D, "real read at %zu gives %.17g, rules %.17g",
                  AVANT, REEL, V.value_or(0));
    }
    return;
  }
  FUZZ_EXIGER(CODE == 0, D, "call %d at %zu left code %d", OP, AVANT, CODE);
  FUZZ_EXIGER(APRES == ATTENDU, D, "call %d at %zu consumed to %zu, rules %zu", OP, AVANT, APRES, ATTENDU);
  if (OP == 2)
    FUZZ_EXIGER(LIGNE == D.substr(AVANT, FIN_DE_LIGNE(AVANT) - AVANT), D, "line read at %zu gives %zu bytes",
                AVANT, LIGNE.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* DONNEES, size_t TAILLE) {
  if (TAILLE < 2) return 0;
  size_t NB = DONNEES[0] % 48 + 1;
  const uint8_t MODE = DONNEES[1];
  if (NB > TAILLE - 2) NB = TAILLE - 2;
  const uint8_t* APPELS = DONNEES + 2;

  D = std::string_view(reinterpret_cast<const char*>(APPELS + NB), TAILLE - 2 - NB);
  TFaussePlateforme F;
  F.MORCEAUX = MORCEAUX(D, static_cast<TDecoupe>(MODE % 3), MODE * 2654435761u + 1);
  F.CODE_LECTURE = CODE_LECTURE_REFUSEE;
  Flux::TEtat E(F.TABLE);
  Flux::TEtat* const AVANT = Flux::ETAT_INSTALLER(&E);
  FAUX = &F;
  ETAT = &E;

  for (size_t I = 0; I < NB; ++I) UN_APPEL(APPELS[I]);
  // Then what is left, line by line: every byte up to a byte 26 comes out once, in order.
  for (int I = 0; I < 64 && POSITION() < D.size(); ++I) {
    UN_APPEL(2);
    UN_APPEL(3);
  }
  Flux::ETAT_INSTALLER(AVANT);
  return 0;
}
