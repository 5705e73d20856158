// General real form: 15 digits, trailing zeros removed, positional notation
// for exponents -5 to 14, scientific notation otherwise.
#include "nombres/FormeGenerale.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "nombres/Binaire64.h"
#include "nombres/Decimal.h"
#include "nombres/EcritureDecimale.h"
#include "nombres/Mots.h"
#include "nombres/SeizeAscii.h"
#include "nombres/Speciaux.h"

namespace Nombres {
namespace {

// For every decimal exponent X from -324 to 308: "E", "-" when X < 0, the
// digits of |X| without leading zeros, in the order of memory in bytes 0..4,
// and the count of those bytes in byte 7. One load in place of a sign test,
// an absolute value and a division.
constexpr auto EXPOSANTS = [] {
  std::array<uint64_t, X_MAX - X_MIN + 1> t{};
  for (int X = X_MIN; X <= X_MAX; ++X) {
    char texte[5] = {'E'};
    int n = 1;
    if (X < 0) texte[n++] = '-';
    const int x = X < 0 ? -X : X;
    if (x >= 100) texte[n++] = char('0' + x / 100);
    if (x >= 10) texte[n++] = char('0' + x / 10 % 10);
    texte[n++] = char('0' + x % 10);
    uint64_t mot = uint64_t(n) << 56;
    for (int i = 0; i < n; ++i) mot |= uint64_t(uint8_t(texte[i])) << (8 * i);
    t[size_t(X - X_MIN)] = mot;
  }
  return t;
}();

// The text from the digits.
VEC_EN_LIGNE inline int ECRIRE_GENERALE(uint64_t bits, TDecimal d, char DS, char* SORTIE) {
  // The 15 digits and a "0", first digit lowest, as the target computes
  // them and as two words: A holds d1..d8, B d9..d15 and the "0". Stored
  // whole from the first where the layout allows, by parts from the words.
  const uint64_t h = d.D / 10000000u;
  const TChiffres16 chiffres = CHIFFRES_16(uint32_t(h), uint32_t(d.D - h * 10000000u) * 10);
  const TSeize mots = MOTS_16(chiffres);
  const uint64_t A = mots.A, B = mots.B;
  // m: the digit count without trailing zeros (d1 is not '0'). 1 <= m <= 15.
  const unsigned m = SIGNIFICATIFS_16(chiffres);

  // The text is laid out with stores of fixed size, later ones over earlier
  // ones, which may write past its end but never past the 22 bytes: no loop
  // over a variable count of bytes. q is where the text starts after a sign.
  SORTIE[0] = '-';
  char* const q = SORTIE + (bits >> 63);  // q <= SORTIE + 1
  const int X = d.X;
  char* fin;
  if (unsigned(X) <= 14) {
    const unsigned entiers = unsigned(X) + 1;
    if (m <= entiers) {
      // Digits, then the zeros that follow them: up to SORTIE + 16.
      RANGER_16(q, chiffres);
      fin = q + entiers;
    } else if (entiers <= 7) {
      // All digits in place for an integer; the separator; the digits after
      // it moved up by one byte: A's from d(entiers + 1) on, then d9..d15,
      // which start at q + 9 (over the top bytes of the shifted A, zeros).
      // Up to SORTIE + 17.
      RANGER_64(q, A);
      q[entiers] = DS;
      RANGER_64(q + entiers + 1, A >> (8 * entiers));
      RANGER_64(q + 9, B);
      fin = q + m + 1;
    } else {
      // The separator opens d9..d15 after their first entiers - 8 digits,
      // and the "0" after them drops out (8 <= entiers < m <= 15). Up to
      // SORTIE + 16.
      const unsigned e = entiers - 8;  // 0..6
      const uint64_t bas = (1ull << (8 * e)) - 1;
      const uint64_t T = (B & bas) | (uint64_t((unsigned char)DS) << (8 * e)) | ((B & ~bas) << 8);
      RANGER_64(q, A);
      RANGER_64(q + 8, T);
      fin = q + m + 1;
    }
  } else if (unsigned(X + 5) <= 4) {  // -5 <= X <= -1
    // "0", the separator, -X - 1 zeros, the digits; d8..d15 as one word so
    // that nothing goes past SORTIE + 22.
    const uint64_t zeros_tete = 0x3030303030300030ull | (uint64_t((unsigned char)DS) << 8);
    RANGER_64(q, zeros_tete);
    RANGER_64(q + 1 - X, A);
    RANGER_64(q + 8 - X, (A >> 56) | (B << 8));
    fin = q + 1 - X + int(m);
  } else {
    // d1, the separator and the other digits when there are any, then "E",
    // "-" for a negative exponent, 1 to 3 exponent digits. The digits go one
    // byte up, then d1 and the separator over the first two: up to
    // SORTIE + 17; the exponent's 5 bytes from at most SORTIE + 17.
    RANGER_16(q + 1, chiffres);
    q[0] = char(A);
    q[1] = DS;
    char* const e = q + m + (m > 1);
    const uint64_t mot = EXPOSANTS[size_t(X - X_MIN)];
    RANGER_32(e, uint32_t(mot));
    e[4] = char(mot >> 32);
    fin = e + (mot >> 56);
  }
  return int(fin - SORTIE);
}

// Zero, the infinities and NaN: "0" whatever its sign, "+Inf", "-Inf", "Nan".
int FORME_GENERALE_FIXE(uint64_t bits, char* SORTIE) {
  const TSpecial special = SPECIAL(bits);
  if (special == TSpecial::ZERO) {
    SORTIE[0] = '0';
    return 1;
  }
  if (special == TSpecial::PAS_UN_NOMBRE) {
    std::memcpy(SORTIE, "Nan", 3);
    return 3;
  }
  std::memcpy(SORTIE, bits >> 63 ? "-Inf" : "+Inf", 4);
  return 4;
}

// The doubles of 17 to 20 integer digits once scaled (shifts below
// S_MIN<17>): a routine of their own, reached by a jump, so that the one
// below calls nothing and saves no register for the usual scaled numbers.
// The scaled integer comes in its three parts, which the caller holds in
// three registers: as one record, S and K would be packed into one first.
VEC_HORS_LIGNE int FORME_GENERALE_LONGUE(uint64_t bits, uint64_t F, int32_t S, int32_t K, char DS, char* SORTIE) {
  return ECRIRE_GENERALE(bits, DECIMAL_GENERAL(TEchelonne{F, S, K}, 15), DS, SORTIE);
}

// Zero, the infinities, NaN, subnormals, scaled exponents and the unscaled
// doubles of 15 to 20 integer digits: the fixed texts and the whole digit
// generation, by the 17 digits wherever they have a table row.
VEC_HORS_LIGNE int FORME_GENERALE_GENERALE(double V, char DS, char* SORTIE) {
  const uint64_t bits = std::bit_cast<uint64_t>(V);
  if (SANS_CHIFFRES(bits)) return FORME_GENERALE_FIXE(bits, SORTIE);
  const TEchelonne x = ECHELONNER(V);
  if (x.S < S_MIN<17>) return FORME_GENERALE_LONGUE(bits, x.F, x.S, x.K, DS, SORTIE);
  return ECRIRE_GENERALE(bits, DECIMAL_15_PAR_17<true>(x), DS, SORTIE);
}

}  // namespace

int FORME_GENERALE(double V, char DS, char* SORTIE) {
  const uint64_t bits = std::bit_cast<uint64_t>(V);
  // One test keeps the usual numbers; zero, the infinities and NaN are not
  // among them.
  TEchelonne x;
  if (!SANS_ECHELLE<15>(bits, x)) return FORME_GENERALE_GENERALE(V, DS, SORTIE);
  return ECRIRE_GENERALE(bits, DECIMAL_RANGEE<15, false>(x), DS, SORTIE);
}

}  // namespace Nombres
