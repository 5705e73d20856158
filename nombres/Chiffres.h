// Decimal digit generation: a finite, non-zero double and a digit count P
// (17 or 15) to its digits d1..dm (m <= P, d1 != 0, trailing zeros may be
// missing) and the decimal exponent X, |x| ~ d1.d2..dm * 10^X.
#pragma once
#include <cstdint>

// DECIMAL, the same result as one integer, and MISE_A_ECHELLE, its step 2.
#include "nombres/Decimal.h"

namespace Nombres {

struct TChiffres {
  char D[20];  // ASCII digits '0'..'9', D[0] != '0'; not terminated
  int32_t M;   // digit count, 1..P (trailing zeros removed)
  int32_t X;   // decimal exponent, -324..308
};

TChiffres CHIFFRES(double V, int P);

}  // namespace Nombres
