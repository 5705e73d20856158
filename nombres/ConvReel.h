// Real text conversion: a text (at most 255 bytes) to a double, or a rejection.
// Integer arithmetic only: it never raises a floating-point condition.
//
// Not always the nearest double, on purpose. The first 19 significant digits
// are kept, rounded half to even on the 20th (later digits only count as not
// zero); that integer is multiplied by a 64-bit power of ten (itself a
// rounded product of two, for most exponents), and the 64-bit result is
// rounded to 53 bits. Near a half-way point between two doubles the result
// can be the nearest double's neighbour: of 10 million random texts for each
// count of digits from 15 to 19, exponents from -307 to 306, about 0.04 % read
// 1 ulp away, none further (0.06 % for 20 and 25 digits; 0.76 % between
// 1e-324 and 1e-307, where 1 ulp is the subnormal step). So
// 9.25611131711382e-100 reads 1 ulp above the nearest double, and
// 2.4703282292062328e-324 reads as 0 though the smallest subnormal is nearer.
// A whole number of at most 19 digits reads exactly.
// Kept as it is because typed numbers and the files read back must give the
// very doubles that the earlier versions gave, bit for bit.
//
// A text whose first byte is above 32 is refused if any later byte is 32 or
// less: blanks are skipped only at the start, and no other byte below 33
// belongs to a number. So when a caller hands it the bytes from a token's
// first to the end of a line or a field, a text it takes is that one token
// whole: the console's line path and the field parser rely on this, on every
// path of this build.
#pragma once
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "nombres/Cible.h"

namespace Nombres {

// The longest text that the conversions are given, here and in ConvEntier.h:
// a longer token or field is refused before them.
constexpr int TEXTE_MAX = 255;

// The bits of the quiet NaN that the text Nan gives, sign bit set: the
// target's own (nombres/Cible.h).
constexpr uint64_t BITS_NAN = NOMBRES_BITS_NAN;

// The same conversion as the bits of the double, or BITS_REJET for a
// rejection (a NaN pattern that no text converts to). CONV_REEL is this
// wrapped in the optional, inline, so that the value comes back in a register
// and not through a byte-wise copy in memory.
constexpr uint64_t BITS_REJET = 0x7FF0DEAD0000DEADull;
uint64_t CONV_REEL_BITS(std::string_view TEXTE);

// The conversion itself.
inline std::optional<double> CONV_REEL(std::string_view TEXTE) {
  const uint64_t b = CONV_REEL_BITS(TEXTE);
  if (b == BITS_REJET) return std::nullopt;
  return std::bit_cast<double>(b);
}

// Every path of the conversion that this build holds, each the whole
// conversion on its own: the plain C++ path first ("portable"), then the
// target's quicker one, if any ("sse2"). CONV_REEL_BITS takes the last; the
// tests hold them all against each other.
struct TVoieConv {
  const char* NOM;
  uint64_t (*CONV)(std::string_view TEXTE);
};
std::span<const TVoieConv> VOIES_CONV_REEL();

}  // namespace Nombres
