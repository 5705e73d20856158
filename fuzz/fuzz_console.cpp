// The console reader over arbitrary input bytes: integer reads, real reads,
// line reads and end-of-line skips in any order, standard input served through
// the platform seam in pieces of any size (whole blocks, one line at a time,
// or ragged), with interrupted and refused reads thrown in.
//
// Input layout: byte 0 the number of calls (1 to 48), byte 1 how standard
// input is cut, then one byte per call, then the bytes of standard input.
// A call byte: bits 0-1 the operation; 0xF0 and above also makes the next read
// of standard input fail with EIO.
//
// After every call, against a plain model of the rules over the whole input:
// - the call consumed exactly the bytes the rules give it (token: leading
//   bytes up to 32 then the token; line: up to CR, LF or byte 26; skip: up to
//   and including one line end; a byte 26 is never consumed), and its result
//   is the one the rules give (CONV_ENTIER / CONV_REEL of the token, code 106
//   for a rejected or missing number);
// - what the reader holds unconsumed is byte for byte the input that follows,
//   so the consumed bytes, the held bytes and the bytes not yet read make up
//   the input exactly: nothing read past the end, nothing lost, nothing made up;
// - a refused read leaves its own code (161) and costs no byte;
// - no floating-point condition is raised.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

#include "Unites/Console.h"
#include "Unites/nombres/ConvEntier.h"
#include "Unites/nombres/ConvReel.h"
#include "failure/Verif.h"
#include "fuzz/Proprietes.h"
#include "platform/Systeme.h"

namespace {

using UTableau::ENTREE;

constexpr int CODE_ENTREE_INVALIDE = 106;
constexpr int CODE_LECTURE_REFUSEE = 161;  // EIO on a read
constexpr uint8_t FIN_DONNEES = 26;

enum TDecoupe { BLOCS, LIGNES, IRREGULIER };

// Standard input as the fake kernel serves it.
struct TFlux {
  std::string_view D;
  size_t LIVRE = 0;  // bytes handed to the reader so far
  TDecoupe DECOUPE = BLOCS;
  bool INTERRUPTIONS = false;
  uint32_t GRAINE = 1;
  bool ERREUR_ARMEE = false;
} FLUX;

uint32_t SUIVANT() {
  FLUX.GRAINE = FLUX.GRAINE * 1103515245u + 12345u;
  return FLUX.GRAINE >> 16;
}

ssize_t LIRE_FAUX(int FD, void* TAMPON, size_t N) {
  // The reader reads standard input into its own buffer, at most a buffer full.
  FUZZ_EXIGER(FD == 0, FLUX.D, "read of descriptor %d", FD);
  FUZZ_EXIGER(TAMPON == ENTREE.OCTETS && N >= 1 && N <= sizeof ENTREE.OCTETS, FLUX.D,
              "read of %zu bytes outside the console buffer", N);
  if (FLUX.INTERRUPTIONS && SUIVANT() % 4 == 0) {
    errno = EINTR;
    return -1;
  }
  if (FLUX.ERREUR_ARMEE) {
    FLUX.ERREUR_ARMEE = false;
    errno = EIO;
    return -1;
  }
  size_t K = FLUX.D.size() - FLUX.LIVRE;
  if (K > N) K = N;
  if (K == 0) return 0;
  if (FLUX.DECOUPE == LIGNES) {
    const void* LF = std::memchr(FLUX.D.data() + FLUX.LIVRE, '\n', K);
    if (LF) K = static_cast<size_t>(static_cast<const char*>(LF) - (FLUX.D.data() + FLUX.LIVRE)) + 1;
  } else if (FLUX.DECOUPE == IRREGULIER) {
    K = 1 + SUIVANT() % K;
  }
  std::memcpy(TAMPON, FLUX.D.data() + FLUX.LIVRE, K);
  FLUX.LIVRE += K;
  return static_cast<ssize_t>(K);
}

// Stream position of the reader: delivered minus held.
size_t POSITION() {
  FUZZ_EXIGER(0 <= ENTREE.POS && ENTREE.POS <= ENTREE.FIN && ENTREE.FIN <= 256, FLUX.D,
              "buffer state POS %d FIN %d", ENTREE.POS, ENTREE.FIN);
  const size_t TENU = static_cast<size_t>(ENTREE.FIN - ENTREE.POS);
  FUZZ_EXIGER(TENU <= FLUX.LIVRE, FLUX.D, "holds %zu bytes of %zu delivered", TENU, FLUX.LIVRE);
  const size_t P = FLUX.LIVRE - TENU;
  FUZZ_EXIGER(std::memcmp(ENTREE.OCTETS + ENTREE.POS, FLUX.D.data() + P, TENU) == 0, FLUX.D,
              "held bytes at %zu differ from the input", P);
  FUZZ_EXIGER(!ENTREE.TERMINE || FLUX.LIVRE == FLUX.D.size(), FLUX.D, "end of input reported at %zu of %zu",
              FLUX.LIVRE, FLUX.D.size());
  return P;
}

// --- the rules over the whole input ---------------------------------------

struct TJeton {
  size_t DEBUT, FIN;  // the token's bytes; DEBUT == FIN: none (end of input or byte 26)
};

TJeton JETON(size_t P) {
  const std::string_view D = FLUX.D;
  while (P < D.size() && static_cast<uint8_t>(D[P]) <= 32 && static_cast<uint8_t>(D[P]) != FIN_DONNEES) ++P;
  size_t F = P;
  while (F < D.size() && static_cast<uint8_t>(D[F]) > 32) ++F;
  return {P, F};
}

bool FIN_LIGNE(uint8_t C) { return C == 10 || C == 13 || C == FIN_DONNEES; }

size_t FIN_DE_LIGNE(size_t P) {
  while (P < FLUX.D.size() && !FIN_LIGNE(static_cast<uint8_t>(FLUX.D[P]))) ++P;
  return P;
}

size_t APRES_SAUT(size_t P) {
  const std::string_view D = FLUX.D;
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
  if (OCTET >= 0xF0) FLUX.ERREUR_ARMEE = true;
  const bool ARMEE = FLUX.ERREUR_ARMEE;
  const size_t AVANT = POSITION();

  fuzz::EFFACER_CONDITIONS();
  int64_t ENTIER = 0;
  double REEL = 0;
  std::string LIGNE;
  switch (OP) {
    case 0: ENTIER = UTableau::LIRE_ENTIER(); break;
    case 1: REEL = UTableau::LIRE_REEL(); break;
    case 2: LIGNE = UTableau::LIRE_LIGNE(); break;
    default: UTableau::SAUTER_FIN_LIGNE(); break;
  }
  fuzz::VERIFIER_CONDITIONS(FLUX.D, "a console read");
  const int CODE = CODE_ES_EN_ATTENTE;
  CODE_ES_EN_ATTENTE = 0;  // what the input/output check would have taken
  const size_t APRES = POSITION();
  FUZZ_EXIGER(APRES >= AVANT, FLUX.D, "call %d moved back from %zu to %zu", OP, AVANT, APRES);

  // The rules' outcome from the same position.
  const TJeton J = JETON(AVANT);
  size_t ATTENDU;
  switch (OP) {
    case 0:
    case 1: ATTENDU = J.FIN; break;
    case 2: ATTENDU = FIN_DE_LIGNE(AVANT); break;
    default: ATTENDU = APRES_SAUT(AVANT); break;
  }

  if (ARMEE && !FLUX.ERREUR_ARMEE) {
    // The refused read happened during this call: its code, and no byte taken
    // beyond what the call would have taken.
    FUZZ_EXIGER(CODE == CODE_LECTURE_REFUSEE, FLUX.D, "call %d after a refused read left code %d", OP, CODE);
    FUZZ_EXIGER(APRES <= ATTENDU, FLUX.D, "call %d with a refused read consumed to %zu, rules %zu", OP, APRES,
                ATTENDU);
    return;
  }

  if (OP == 0 || OP == 1) {
    FUZZ_EXIGER(FIN_JETON_ADMISE(J, APRES), FLUX.D, "number read from %zu consumed to %zu, token %zu..%zu", AVANT,
                APRES, J.DEBUT, J.FIN);
    const size_t L = J.FIN - J.DEBUT;
    const std::string_view T = FLUX.D.substr(J.DEBUT, L);
    if (OP == 0) {
      std::optional<int64_t> V;
      if (L == 0) V = 0;  // no token: 0, no failure
      else if (L <= 255) V = UTableau::CONV_ENTIER(T);
      FUZZ_EXIGER(CODE == (V ? 0 : CODE_ENTREE_INVALIDE), FLUX.D, "integer read at %zu: code %d", AVANT, CODE);
      FUZZ_EXIGER(!V || ENTIER == *V, FLUX.D, "integer read at %zu gives %lld, rules %lld", AVANT,
                  static_cast<long long>(ENTIER), static_cast<long long>(V.value_or(0)));
    } else {
      std::optional<double> V;  // no token: a failure, blanks skipped or not
      if (L > 0 && L <= 255) V = UTableau::CONV_REEL(T);
      FUZZ_EXIGER(CODE == (V ? 0 : CODE_ENTREE_INVALIDE), FLUX.D, "real read at %zu: code %d", AVANT, CODE);
      FUZZ_EXIGER(!V || fuzz::BITS(REEL) == fuzz::BITS(*V), FLUX.D, "real read at %zu gives %.17g, rules %.17g",
                  AVANT, REEL, V.value_or(0));
    }
    return;
  }
  FUZZ_EXIGER(CODE == 0, FLUX.D, "call %d at %zu left code %d", OP, AVANT, CODE);
  FUZZ_EXIGER(APRES == ATTENDU, FLUX.D, "call %d at %zu consumed to %zu, rules %zu", OP, AVANT, APRES, ATTENDU);
  if (OP == 2)
    FUZZ_EXIGER(LIGNE == FLUX.D.substr(AVANT, ATTENDU - AVANT), FLUX.D, "line read at %zu gives %zu bytes", AVANT,
                LIGNE.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* DONNEES, size_t TAILLE) {
  if (TAILLE < 2) return 0;
  size_t NB = DONNEES[0] % 48 + 1;
  const uint8_t MODE = DONNEES[1];
  if (NB > TAILLE - 2) NB = TAILLE - 2;
  const uint8_t* APPELS = DONNEES + 2;

  FLUX = TFlux{};
  FLUX.D = std::string_view(reinterpret_cast<const char*>(APPELS + NB), TAILLE - 2 - NB);
  FLUX.DECOUPE = static_cast<TDecoupe>(MODE % 3);
  FLUX.INTERRUPTIONS = (MODE & 0x80) != 0;
  FLUX.GRAINE = MODE * 2654435761u + 1;

  PF.read = LIRE_FAUX;
  UTableau::ENTREE.FD = 0;
  UTableau::ENTREE.POS = 0;
  UTableau::ENTREE.FIN = 0;
  UTableau::ENTREE.TERMINE = false;
  CODE_ES_EN_ATTENTE = 0;

  for (size_t I = 0; I < NB; ++I) UN_APPEL(APPELS[I]);
  // Then what is left, line by line: every byte up to a byte 26 comes out once, in order.
  for (int I = 0; I < 64 && POSITION() < FLUX.D.size(); ++I) {
    UN_APPEL(2);
    UN_APPEL(3);
  }
  PF_REINITIALISER();
  return 0;
}
