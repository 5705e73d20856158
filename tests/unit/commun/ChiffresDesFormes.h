// The digits that the programs show, read back from the texts of the two real
// forms: the 17 of the console real form and the 15 of the general real form.
// The tests of the digit generation go through the forms, so that they cover
// the paths the programs take (with and without a scaling, table row or not).
#pragma once
#include <cstddef>
#include <string>

#include "nombres/FormeGenerale.h"
#include "nombres/FormesConsole.h"

// Significant digits without trailing zeros, the first not 0, and the decimal
// exponent X: |x| ~ d1.d2d3... * 10^X.
struct TChiffresLus {
  std::string CHIFFRES;
  int X;
};

inline void SANS_ZEROS_FINAUX(std::string& S) {
  while (S.size() > 1 && S.back() == '0') S.pop_back();
}

// " d.dddddddddddddddddE+xxx": the digit before the point, the 16 after it,
// the exponent's sign and 3 digits. Only for a finite, non-zero double.
inline TChiffresLus CHIFFRES_CONSOLE(double V) {
  char T[Nombres::LONG_FORME_REEL];
  Nombres::FORME_REEL(V, T);
  const std::string S(T, sizeof T);
  TChiffresLus R{S.substr(1, 1) + S.substr(3, 16), std::stoi(S.substr(21, 3))};
  if (S[20] == '-') R.X = -R.X;
  SANS_ZEROS_FINAUX(R.CHIFFRES);
  return R;
}

// "-" or nothing, then "ddd", "ddd.ddd" or "0.000ddd", then "E", an optional
// "-" and 1 to 3 digits, or nothing. Only for a finite, non-zero double.
inline TChiffresLus CHIFFRES_GENERALE(double V) {
  char T[Nombres::MAX_FORME_GENERALE];
  const std::string S(T, size_t(Nombres::FORME_GENERALE(V, '.', T)));
  const size_t DEBUT = S[0] == '-' ? 1 : 0, E = S.find('E');
  const std::string MANTISSE = S.substr(DEBUT, E == std::string::npos ? std::string::npos : E - DEBUT);
  const int EXPOSANT = E == std::string::npos ? 0 : std::stoi(S.substr(E + 1));
  const size_t POINT = MANTISSE.find('.');
  const std::string ENTIERS = MANTISSE.substr(0, POINT);
  const std::string FRACTION = POINT == std::string::npos ? "" : MANTISSE.substr(POINT + 1);
  TChiffresLus R;
  if (ENTIERS == "0") {
    const size_t ZEROS = FRACTION.find_first_not_of('0');
    R = {FRACTION.substr(ZEROS), EXPOSANT - int(ZEROS) - 1};
  } else {
    R = {ENTIERS + FRACTION, EXPOSANT + int(ENTIERS.size()) - 1};
  }
  SANS_ZEROS_FINAUX(R.CHIFFRES);
  return R;
}
