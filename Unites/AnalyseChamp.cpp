// Number parser of the twin-vector file: separators first, then the real
// text conversion on the trimmed field.
#include "Unites/AnalyseChamp.h"

#include <cstring>

#include "Unites/nombres/ConvReel.h"

namespace UFichierTexte {

std::optional<double> ANALYSE_CHAMP(std::string_view CHAMP, char DS, char TS) {
  // Step 1: a byte 0 ends the text.
  // (An empty view may have no storage at all: memchr must not see it.)
  if (const void* z = CHAMP.empty() ? nullptr : std::memchr(CHAMP.data(), 0, CHAMP.size()))
    CHAMP = CHAMP.substr(0, size_t(static_cast<const char*>(z) - CHAMP.data()));
  // Steps 2 and 3, before any trimming.
  if (TS != DS && CHAMP.find(TS) != std::string_view::npos) return std::nullopt;
  if (DS != '.' && CHAMP.find('.') != std::string_view::npos) return std::nullopt;
  // Step 4: the first DS stands for "."; it is never trimmed away, whatever byte it is.
  const size_t pos = DS != '.' ? CHAMP.find(DS) : std::string_view::npos;
  // Step 5: bytes 0 to 32 off both ends.
  size_t a = 0, b = CHAMP.size();
  while (a < b && a != pos && (unsigned char)CHAMP[a] <= 32) ++a;
  while (b > a && b - 1 != pos && (unsigned char)CHAMP[b - 1] <= 32) --b;
  // Step 6.
  if (b - a > 255) return std::nullopt;
  // Step 7.
  if (pos == std::string_view::npos) return UTableau::CONV_REEL(CHAMP.substr(a, b - a));
  char tampon[255];
  std::memcpy(tampon, CHAMP.data() + a, b - a);
  tampon[pos - a] = '.';
  return UTableau::CONV_REEL(std::string_view(tampon, b - a));
}

std::string MESSAGE_CHAMP(std::string_view CHAMP) {
  static constexpr std::string_view SUITE = "\" is an invalid float";
  std::string m;
  m.reserve(CHAMP.size() + 1 + SUITE.size());
  m += '"';
  m += CHAMP;
  m += SUITE;
  return m;
}

}  // namespace UFichierTexte
