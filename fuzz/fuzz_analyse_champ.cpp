// Number parser of the twin-vector file over arbitrary fields (any length,
// any byte, a byte 0 included), under separator pairs of real locales chosen
// by the first input byte. The parser must give exactly what its steps give
// when they are followed one by one (cut at a byte 0, the grouping and point
// tests, the first decimal separator to ".", trimming, the 255-byte limit,
// then the real text conversion, whose own properties have their own target);
// the rejection message is the field between double quotes; no
// floating-point condition is raised.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "nombres/AnalyseChamp.h"
#include "nombres/ConvReel.h"
#include "fuzz/Proprietes.h"

namespace {

std::optional<double> ETAPES(std::string_view CHAMP, char DS, char TS) {
  const size_t ZERO = CHAMP.find('\0');
  if (ZERO != std::string_view::npos) CHAMP = CHAMP.substr(0, ZERO);
  if (TS != DS && CHAMP.find(TS) != std::string_view::npos) return std::nullopt;
  if (DS != '.' && CHAMP.find('.') != std::string_view::npos) return std::nullopt;
  std::string S(CHAMP);
  const size_t P = S.find(DS);
  if (P != std::string::npos) S[P] = '.';
  size_t A = 0, B = S.size();
  while (A < B && static_cast<unsigned char>(S[A]) <= 32) ++A;
  while (B > A && static_cast<unsigned char>(S[B - 1]) <= 32) --B;
  if (B - A > 255) return std::nullopt;
  return Nombres::CONV_REEL(std::string_view(S).substr(A, B - A));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* DONNEES, size_t TAILLE) {
  if (TAILLE == 0) return 0;
  const fuzz::TPaire SEP = fuzz::PAIRES[DONNEES[0] % fuzz::NB_PAIRES];
  const std::string_view CHAMP(reinterpret_cast<const char*>(DONNEES + 1), TAILLE - 1);

  fuzz::EFFACER_CONDITIONS();
  const std::optional<double> V = Nombres::ANALYSE_CHAMP(CHAMP, SEP.DS, SEP.TS);
  fuzz::VERIFIER_CONDITIONS(CHAMP, "ANALYSE_CHAMP");

  const std::optional<double> R = ETAPES(CHAMP, SEP.DS, SEP.TS);
  FUZZ_EXIGER(V.has_value() == R.has_value(), CHAMP, "DS '%c' TS 0x%02X: ANALYSE_CHAMP %s, the steps %s",
              SEP.DS, static_cast<unsigned char>(SEP.TS), V ? "accepts" : "rejects", R ? "accept" : "reject");
  if (V) {
    FUZZ_EXIGER(fuzz::BITS(*V) == fuzz::BITS(*R), CHAMP, "DS '%c' TS 0x%02X: ANALYSE_CHAMP gives %016llX, the steps %016llX",
                SEP.DS, static_cast<unsigned char>(SEP.TS), static_cast<unsigned long long>(fuzz::BITS(*V)),
                static_cast<unsigned long long>(fuzz::BITS(*R)));
    return 0;
  }
  const std::string M = Nombres::MESSAGE_CHAMP(CHAMP);
  const std::string ATTENDU = "\"" + std::string(CHAMP) + "\" is an invalid float";
  FUZZ_EXIGER(M == ATTENDU, CHAMP, "MESSAGE_CHAMP gives \"%s\"", M.c_str());
  return 0;
}
