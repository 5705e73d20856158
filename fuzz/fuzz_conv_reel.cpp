// Real text conversion over arbitrary texts of up to 255 bytes.
// - It accepts exactly the texts of the grammar (blanks, one sign, a word, or
//   digits, point, digits, exponent), checked here by a plain scanner.
// - The words give the infinities and the one NaN pattern; a text without a
//   non-zero digit gives a zero of the sign given.
// - Any other accepted text is within one unit in the last place of the
//   correctly rounded value (the C library's strtod in the C locale).
// - The same text behind a blank, which takes every step, gives the same bits.
// - Every path of the build (the plain C++ one, the SSE2 one) gives the
//   entry's bits.
// - No floating-point condition is raised.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "nombres/ConvReel.h"
#include "fuzz/Proprietes.h"

namespace {

enum class TGenre { REJET, INF, NAN_, ZERO, NOMBRE };

struct TAnalyse {
  TGenre GENRE = TGenre::REJET;
  bool NEGATIF = false;
};

bool MOT(std::string_view RESTE, const char* MOT3) {
  if (RESTE.size() != 3) return false;
  for (int I = 0; I < 3; ++I) {
    char C = RESTE[I];
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    if (C != MOT3[I]) return false;
  }
  return true;
}

TAnalyse GRAMMAIRE(std::string_view T) {
  TAnalyse A;
  size_t I = 0, N = T.size();
  while (I < N && T[I] == ' ') ++I;
  if (I < N && (T[I] == '+' || T[I] == '-')) A.NEGATIF = T[I++] == '-';
  if (I >= N) return A;
  const char C = T[I];
  if (!(C == '.' || fuzz::CHIFFRE(C) || C == 'E' || C == 'e')) {
    if (MOT(T.substr(I), "inf")) A.GENRE = TGenre::INF;
    else if (MOT(T.substr(I), "nan")) A.GENRE = TGenre::NAN_;
    return A;
  }
  bool NON_NUL = false;
  while (I < N && fuzz::CHIFFRE(T[I])) NON_NUL |= T[I++] != '0';
  if (I < N && T[I] == '.') {
    ++I;
    while (I < N && fuzz::CHIFFRE(T[I])) NON_NUL |= T[I++] != '0';
  }
  if (I < N && (T[I] == 'E' || T[I] == 'e')) {
    ++I;
    if (I >= N) return A;  // "1e" is rejected, "1e+" is not
    if (T[I] == '+' || T[I] == '-') ++I;
    while (I < N && fuzz::CHIFFRE(T[I])) ++I;
  }
  if (I != N) return A;
  A.GENRE = NON_NUL ? TGenre::NOMBRE : TGenre::ZERO;
  return A;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* DONNEES, size_t TAILLE) {
  if (TAILLE > 255) TAILLE = 255;  // the conversion's texts are at most 255 bytes
  const std::string_view TEXTE(reinterpret_cast<const char*>(DONNEES), TAILLE);

  fuzz::EFFACER_CONDITIONS();
  const std::optional<double> V = Nombres::CONV_REEL(TEXTE);
  fuzz::VERIFIER_CONDITIONS(TEXTE, "CONV_REEL");

  // The same text behind a blank takes every step in their order: the
  // shorter paths give the very same bits.
  if (TAILLE < 255) {
    const std::string DERRIERE_BLANC = " " + std::string(TEXTE);
    const uint64_t B = Nombres::CONV_REEL_BITS(TEXTE), B_ETAPES = Nombres::CONV_REEL_BITS(DERRIERE_BLANC);
    FUZZ_EXIGER(B == B_ETAPES, TEXTE, "gives bits %016llX, behind a blank %016llX", static_cast<unsigned long long>(B),
                static_cast<unsigned long long>(B_ETAPES));
  }

  const uint64_t B_ENTREE = Nombres::CONV_REEL_BITS(TEXTE);
  for (const Nombres::TVoieConv& VOIE : Nombres::VOIES_CONV_REEL()) {
    const uint64_t B_VOIE = VOIE.CONV(TEXTE);
    FUZZ_EXIGER(B_VOIE == B_ENTREE, TEXTE, "the %s path gives bits %016llX, the entry %016llX", VOIE.NOM,
                static_cast<unsigned long long>(B_VOIE), static_cast<unsigned long long>(B_ENTREE));
  }

  const TAnalyse A = GRAMMAIRE(TEXTE);
  FUZZ_EXIGER(V.has_value() == (A.GENRE != TGenre::REJET), TEXTE, "CONV_REEL %s a text the grammar %s",
              V ? "accepts" : "rejects", A.GENRE != TGenre::REJET ? "accepts" : "rejects");
  if (!V) return 0;
  const uint64_t B = fuzz::BITS(*V);
  switch (A.GENRE) {
    case TGenre::REJET:
      break;
    case TGenre::NAN_:
      FUZZ_EXIGER(B == 0xFFF8000000000000ull, TEXTE, "Nan gives bits %016llX",
                  static_cast<unsigned long long>(B));
      return 0;
    case TGenre::INF:
      FUZZ_EXIGER(B == (A.NEGATIF ? 0xFFF0000000000000ull : 0x7FF0000000000000ull), TEXTE,
                  "Inf gives bits %016llX", static_cast<unsigned long long>(B));
      return 0;
    case TGenre::ZERO:
      FUZZ_EXIGER(B == (A.NEGATIF ? 0x8000000000000000ull : 0), TEXTE,
                  "a text without a non-zero digit gives bits %016llX", static_cast<unsigned long long>(B));
      return 0;
    case TGenre::NOMBRE:
      break;
  }
  FUZZ_EXIGER(!std::isnan(*V), TEXTE, "a number text gives NaN");
  FUZZ_EXIGER(std::signbit(*V) == A.NEGATIF, TEXTE, "sign of the result differs from the text's");

  // strtod reads the same digits (it stops before a bare exponent sign, which
  // means the exponent 0 here too).
  const std::string C(TEXTE);
  const double EXACT = std::strtod(C.c_str(), nullptr);
  const uint64_t D = fuzz::DISTANCE_ULP(*V, EXACT);
  FUZZ_EXIGER(D <= 1, TEXTE, "CONV_REEL gives %.17g (%016llX), correctly rounded %.17g (%016llX): %llu units apart",
              *V, static_cast<unsigned long long>(B), EXACT,
              static_cast<unsigned long long>(fuzz::BITS(EXACT)), static_cast<unsigned long long>(D));
  return 0;
}
