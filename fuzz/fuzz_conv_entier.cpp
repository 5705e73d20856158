// Integer text conversion over arbitrary texts of up to 255 bytes. The result
// must equal a plain, slow reading of the same rules (wide arithmetic, one
// character at a time), survive the console integer form and back, and raise
// no floating-point condition.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "nombres/FormesConsole.h"
#include "nombres/ConvEntier.h"
#include "fuzz/Proprietes.h"

namespace {

int VALEUR_CHIFFRE(unsigned char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return 99;
}

std::optional<int64_t> REFERENCE(std::string_view T) {
  size_t I = 0, N = T.size();
  while (I < N && (T[I] == ' ' || T[I] == '\t')) ++I;
  bool NEGATIF = false;
  if (I < N && (T[I] == '+' || T[I] == '-')) NEGATIF = T[I++] == '-';
  int BASE = 10;
  if (I < N) {
    char C = T[I];
    if (C == '$' || C == 'x' || C == 'X') {
      BASE = 16;
      ++I;
    } else if (C == '0' && I + 1 < N && (T[I + 1] == 'x' || T[I + 1] == 'X')) {
      BASE = 16;
      I += 2;
    } else if (C == '%') {
      BASE = 2;
      ++I;
    } else if (C == '&') {
      BASE = 8;
      ++I;
    }
  }
  while (I + 1 < N && T[I] == '0') ++I;  // never the last character
  if (I >= N) return std::nullopt;
  unsigned __int128 V = 0;
  const unsigned __int128 MAX64 = ~static_cast<uint64_t>(0);
  for (; I < N; ++I) {
    int D = VALEUR_CHIFFRE(static_cast<unsigned char>(T[I]));
    if (D >= BASE) return std::nullopt;
    V = V * BASE + D;
    if (V > MAX64) return std::nullopt;
  }
  if (BASE == 10) {
    const unsigned __int128 LIMITE = NEGATIF ? (static_cast<unsigned __int128>(1) << 63)
                                             : (static_cast<unsigned __int128>(1) << 63) - 1;
    if (V > LIMITE) return std::nullopt;
  }
  uint64_t U = static_cast<uint64_t>(V);
  if (NEGATIF) U = ~U + 1;
  return static_cast<int64_t>(U);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* DONNEES, size_t TAILLE) {
  if (TAILLE > 255) TAILLE = 255;  // the conversion's texts are at most 255 bytes
  const std::string_view TEXTE(reinterpret_cast<const char*>(DONNEES), TAILLE);

  fuzz::EFFACER_CONDITIONS();
  const std::optional<int64_t> V = Nombres::CONV_ENTIER(TEXTE);
  fuzz::VERIFIER_CONDITIONS(TEXTE, "CONV_ENTIER");

  const std::optional<int64_t> R = REFERENCE(TEXTE);
  FUZZ_EXIGER(V.has_value() == R.has_value(), TEXTE, "CONV_ENTIER %s the text, the rules %s it",
              V ? "accepts" : "rejects", R ? "accept" : "reject");
  if (!V) return 0;
  FUZZ_EXIGER(*V == *R, TEXTE, "CONV_ENTIER gives %lld, the rules give %lld",
              static_cast<long long>(*V), static_cast<long long>(*R));

  // The console integer form of the value reads back as the same value.
  char FORME[Nombres::MAX_FORME_ENTIER];
  const int L = Nombres::FORME_ENTIER(*V, FORME);
  FUZZ_EXIGER(L >= 1 && L <= Nombres::MAX_FORME_ENTIER, TEXTE, "FORME_ENTIER length %d", L);
  const std::string_view F(FORME, static_cast<size_t>(L));
  const std::optional<int64_t> RETOUR = Nombres::CONV_ENTIER(F);
  FUZZ_EXIGER(RETOUR && *RETOUR == *V, TEXTE, "FORME_ENTIER text %.*s does not read back", L, FORME);
  return 0;
}
