// Number parser of the twin-vector file: one field text and the regional
// separators to a double, or a rejection. The caller raises the failure.
#pragma once
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "nombres/ConvReel.h"

namespace Nombres {

// Whether byte C can stand inside a number that the real text conversion
// accepts: the digits, ".", the signs, "E" and the letters of Inf and Nan, in
// either case. Not the blank, which it only skips in front, where a field's
// trimming has already taken it off.
constexpr bool DANS_UN_NOMBRE(char C) {
  const unsigned c = (unsigned char)C;
  const unsigned m = c | 0x20u;  // folds exactly the ASCII capitals onto the small letters
  return c - '0' < 10u || c == '.' || c == '+' || c == '-' || m == 'e' || m == 'i' || m == 'n' || m == 'f' ||
         m == 'a';
}

// Whether the conversion accepts byte C somewhere: those, and the blank.
constexpr bool ADMIS_PAR_CONVERSION(char C) { return C == ' ' || DANS_UN_NOMBRE(C); }

// For each byte as thousands separator, whether a field with "." as decimal
// separator may go straight to the conversion (see ANALYSE_CHAMP_BITS): one
// look-up per field in place of the tests of ADMIS_PAR_CONVERSION.
struct TMilliersUsuels {
  bool V[256];
};
constexpr TMilliersUsuels FAIRE_MILLIERS_USUELS() {
  TMilliersUsuels t{};
  for (int c = 0; c < 256; ++c) t.V[c] = c == ',' || c == '.' || !ADMIS_PAR_CONVERSION(char(c));
  return t;
}
inline constexpr TMilliersUsuels MILLIERS_USUELS = FAIRE_MILLIERS_USUELS();

// Every step of the parser, as bits (BITS_REJET for a rejection).
uint64_t ANALYSE_COMPLETE(std::string_view CHAMP, char DS, char TS);

// The parser's result as the bits of the double, or BITS_REJET for a
// rejection. Inline, with ANALYSE_CHAMP around it, so that the usual field
// goes straight to the conversion and the value comes back in a register.
//
// The usual field: "." as decimal separator and a thousands separator that
// the conversion never accepts (or that is "." too, and then not looked
// for). A byte 0, the thousands separator, and any byte up to 32 but a
// leading blank make the conversion refuse the text; leading blanks it
// skips as the trimming would. So a text it accepts is one that the full
// steps would hand it unchanged, but for those blanks. A refusal goes the
// whole way, where a byte 0 may still end the field before the refused part.
inline uint64_t ANALYSE_CHAMP_BITS(std::string_view CHAMP, char DS, char TS) {
  if (DS == '.' && CHAMP.size() <= size_t(TEXTE_MAX) && MILLIERS_USUELS.V[(unsigned char)TS]) {
    const uint64_t b = CONV_REEL_BITS(CHAMP);
    if (b != BITS_REJET) return b;
  }
  return ANALYSE_COMPLETE(CHAMP, DS, TS);
}

inline std::optional<double> ANALYSE_CHAMP(std::string_view CHAMP, char DS, char TS) {
  const uint64_t b = ANALYSE_CHAMP_BITS(CHAMP, DS, TS);
  if (b == BITS_REJET) return std::nullopt;
  return std::bit_cast<double>(b);
}

// The rejection message: "\"" + field + "\" is an invalid float".
std::string MESSAGE_CHAMP(std::string_view CHAMP);

}  // namespace Nombres
