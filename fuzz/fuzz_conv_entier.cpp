// Integer text conversion over arbitrary texts of up to 255 bytes. The result
// must equal a reading of the same rules as a grammar (not the conversion's
// own steps: the prefixes tried from a table, the range judged on the digits
// themselves, the value from the C library), survive the console integer form
// and back, and raise no floating-point condition.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "nombres/FormesConsole.h"
#include "nombres/ConvEntier.h"
#include "fuzz/Proprietes.h"

namespace {

struct TPrefixe {
  std::string_view TEXTE;
  int BASE;
  int BITS;  // per digit; 0 for radix 10
};
// At most one of them can lead to an accepted text: none of "$xX%&" is a
// digit, and a text that starts with "0x" fails in radix 10 on its "x".
constexpr TPrefixe PREFIXES[] = {{"", 10, 0},  {"$", 16, 4},  {"x", 16, 4}, {"X", 16, 4},
                                 {"0x", 16, 4}, {"0X", 16, 4}, {"%", 2, 1},  {"&", 8, 3}};

bool CHIFFRE_DE(char C, int BASE) {
  const std::string_view TOUS = "0123456789abcdef", MAJUSCULES = "0123456789ABCDEF";
  const size_t P = TOUS.find(C) != std::string_view::npos ? TOUS.find(C) : MAJUSCULES.find(C);
  return P != std::string_view::npos && int(P) < BASE;
}

// The body read in one radix: a non-empty run of its digits, within range.
std::optional<int64_t> LIRE(std::string_view CORPS, const TPrefixe& X, bool NEGATIF) {
  if (CORPS.empty()) return std::nullopt;
  for (char C : CORPS)
    if (!CHIFFRE_DE(C, X.BASE)) return std::nullopt;
  const size_t Z = CORPS.find_first_not_of('0');
  const std::string_view SIGNIFICATIFS = Z == std::string_view::npos ? "" : CORPS.substr(Z);
  if (X.BASE == 10) {
    const std::string_view LIMITE = NEGATIF ? "9223372036854775808" : "9223372036854775807";
    if (SIGNIFICATIFS.size() > LIMITE.size() || (SIGNIFICATIFS.size() == LIMITE.size() && SIGNIFICATIFS > LIMITE))
      return std::nullopt;
  } else if (!SIGNIFICATIFS.empty()) {
    // Significant bits: those of the first digit, then BITS per digit.
    int BITS_TETE = 0;
    for (int V = std::stoi(std::string(1, SIGNIFICATIFS[0]), nullptr, 16); V > 0; V >>= 1) ++BITS_TETE;
    if (BITS_TETE + X.BITS * int(SIGNIFICATIFS.size() - 1) > 64) return std::nullopt;
  }
  errno = 0;
  const std::string T(SIGNIFICATIFS.empty() ? "0" : SIGNIFICATIFS);
  const unsigned long long U = std::strtoull(T.c_str(), nullptr, X.BASE);
  if (errno != 0) return std::nullopt;
  return static_cast<int64_t>(NEGATIF ? 0 - static_cast<uint64_t>(U) : static_cast<uint64_t>(U));
}

std::optional<int64_t> REFERENCE(std::string_view T) {
  const size_t D = T.find_first_not_of(" \t");
  T = D == std::string_view::npos ? "" : T.substr(D);
  const bool NEGATIF = !T.empty() && T[0] == '-';
  if (!T.empty() && (T[0] == '+' || T[0] == '-')) T.remove_prefix(1);
  for (const TPrefixe& X : PREFIXES) {
    if (T.substr(0, X.TEXTE.size()) != X.TEXTE) continue;
    if (const std::optional<int64_t> V = LIRE(T.substr(X.TEXTE.size()), X, NEGATIF)) return V;
  }
  return std::nullopt;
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
