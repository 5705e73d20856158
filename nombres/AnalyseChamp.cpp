// Number parser of the twin-vector file: separators first, then the real
// text conversion on the trimmed field.
#include "nombres/AnalyseChamp.h"

#include <cstdint>
#include <cstring>

#include "nombres/RechercheTroisOctets.h"
#include "nombres/ConvReel.h"

namespace Nombres {

// Every step, for the fields that the shortcut of ANALYSE_CHAMP_BITS leaves;
// out of line, so that the shortcut stays small where it is inlined.
VEC_HORS_LIGNE uint64_t ANALYSE_COMPLETE(std::string_view CHAMP, char DS, char TS) {
  // The text ends at its first byte 0; before that, a TS (when it differs
  // from DS) refuses it, and so does a "." (when DS is another byte). One
  // scan for the first of the three: a 0 found first cuts the text, which
  // then holds neither of the others; either found first refuses it. A test
  // that is off looks for 0 again.
  const uint8_t zero = 0;
  const uint8_t ts = TS != DS ? uint8_t(TS) : zero;
  const uint8_t point = DS != '.' ? uint8_t('.') : zero;
  const uint8_t* const debut = reinterpret_cast<const uint8_t*>(CHAMP.data());
  const uint8_t* const fin = debut + CHAMP.size();  // an empty view may have no storage: nothing is read then
  const uint8_t* const arret = Nombres::CHERCHER_DANS(debut, fin, zero, ts, point);
  if (arret != fin) {
    if (*arret != 0) return BITS_REJET;
    CHAMP = CHAMP.substr(0, size_t(arret - debut));
  }
  // The first DS stands for "."; it is never trimmed away, whatever byte it is.
  const size_t pos = DS != '.' ? CHAMP.find(DS) : std::string_view::npos;
  // Bytes 0 to 32 off both ends.
  size_t a = 0, b = CHAMP.size();
  while (a < b && a != pos && (unsigned char)CHAMP[a] <= 32) ++a;
  while (b > a && b - 1 != pos && (unsigned char)CHAMP[b - 1] <= 32) --b;
  // More than TEXTE_MAX bytes left refuse the field, even a valid number.
  if (b - a > size_t(TEXTE_MAX)) return BITS_REJET;
  // What is left goes to the real text conversion, the first DS as ".".
  if (pos == std::string_view::npos) return Nombres::CONV_REEL_BITS(CHAMP.substr(a, b - a));
  char tampon[TEXTE_MAX];
  std::memcpy(tampon, CHAMP.data() + a, b - a);
  tampon[pos - a] = '.';
  return Nombres::CONV_REEL_BITS(std::string_view(tampon, b - a));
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

}  // namespace Nombres
