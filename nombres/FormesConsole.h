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
int FORME_REEL(double V, char* SORTIE);

}  // namespace Nombres
