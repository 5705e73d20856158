// Decimal digit generation: a finite, non-zero double and a digit count P
// (17 or 15) to its digits d1..dm (m <= P, d1 != 0, trailing zeros may be
// missing) and the decimal exponent X, |x| ~ d1.d2..dm * 10^X.
#pragma once
#include <cstdint>

namespace UTableau {

struct TChiffres {
  char D[20];  // ASCII digits '0'..'9', D[0] != '0'; not terminated
  int32_t M;   // digit count, 1..P
  int32_t X;   // decimal exponent, -324..308
};

TChiffres CHIFFRES(double V, int P);

// The same result as one integer, for the forms that write the digits in
// place: 10^(P-1) <= D < 10^P holds the P digits, trailing zeros included.
struct TDecimal {
  uint64_t D;
  int32_t X;
};

TDecimal DECIMAL(double V, int P);

// Step 2 alone: the scaled integer (f, e), bit 63 of f set, e in [-1137, 960],
// times 10^K as (F, E) with E in [-61, 0] and F >= 2^62; K = 0 when e is
// already in [-61, 0].
struct TMiseAEchelle {
  uint64_t F;
  int32_t E;
  int32_t K;
};

TMiseAEchelle MISE_A_ECHELLE(uint64_t f, int e);

}  // namespace UTableau
