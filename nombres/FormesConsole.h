// Console number forms. Formatters write into the caller's buffer and return
// the length; they never allocate.
#pragma once
#include <cstdint>

namespace Nombres {

constexpr int LONG_FORME_REEL = 24;    // console real form: always 24 bytes
constexpr int MAX_FORME_ENTIER = 20;   // "-9223372036854775808"

// Console integer form: decimal digits, "-" when negative.
int FORME_ENTIER(int64_t V, char* SORTIE);
// Console real form: 24 bytes, " 1.5000000000000000E+000" and the fixed texts.
//
// Its 17 digits are not always the nearest 17, on purpose. Outside 4 <= |V| <
// 2^64 the double is first multiplied by a 64-bit power of ten, the product
// rounded to 64 bits; the 17 digits are those of that product, rounded half to
// even on the 18th. Near a half-way point they come out one unit off in the
// 17th digit, above or below: -2.325115841832836 gives -2.3251158418328362E+000
// where the nearest 17 digits end in 61. Of 10 million doubles of random bit
// patterns, 0.13 % differ so, by one unit each time, and every one of the 10
// million texts reads back as its own double. Within 4 <= |V| < 2^64 the
// digits are exact and rounded correctly. Kept so that screens match the
// earlier versions byte for byte.
int FORME_REEL(double V, char* SORTIE);

}  // namespace Nombres
