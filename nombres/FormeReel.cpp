// Console real form (24 bytes, built in place).
#include "nombres/FormesConsole.h"

#include <array>
#include <bit>
#include <cstring>

#include "nombres/Binaire64.h"
#include "nombres/Decimal.h"
#include "nombres/EcritureDecimale.h"
#include "nombres/Mots.h"
#include "nombres/SeizeAscii.h"
#include "nombres/Speciaux.h"

namespace Nombres {

namespace {

// "E-ddd" or "E+ddd" for every decimal exponent X from -324 to 308, in bytes
// 3..7 of one word in the order of memory, bytes 0..2 zero: one load and one
// store at the text's byte 16, whose first three bytes the digits then
// overwrite, in place of a sign test, an absolute value, two divisions and a
// store of the "E" alone.
constexpr auto EXPOSANTS = [] {
  std::array<uint64_t, X_MAX - X_MIN + 1> t{};
  for (int X = X_MIN; X <= X_MAX; ++X) {
    const uint64_t x = uint64_t(X < 0 ? -X : X);
    t[size_t(X - X_MIN)] = uint64_t('E') << 24 | uint64_t(X < 0 ? '-' : '+') << 32 | ('0' + x / 100) << 40 |
                           ('0' + x / 10 % 10) << 48 | ('0' + x % 10) << 56;
  }
  return t;
}();

// Zero, the infinities and NaN.
int FORME_REEL_FIXE(uint64_t bits, char* SORTIE) {
  const bool negatif = bits >> 63;
  const TSpecial special = SPECIAL(bits);
  if (special == TSpecial::ZERO) {
    std::memcpy(SORTIE, " 0.0000000000000000E+000", 24);
    SORTIE[0] = negatif ? '-' : ' ';
    return LONG_FORME_REEL;
  }
  std::memset(SORTIE, ' ', 24);
  if (special == TSpecial::PAS_UN_NOMBRE) {
    std::memcpy(SORTIE + 21, "Nan", 3);
  } else {
    SORTIE[20] = negatif ? '-' : '+';
    std::memcpy(SORTIE + 21, "Inf", 3);
  }
  return LONG_FORME_REEL;
}

// The text from the digits: sign, d1, ".", 16 digits, "E", the exponent's
// sign and 3 digits.
VEC_EN_LIGNE inline void ECRIRE_REEL(uint64_t bits, TDecimal d, char* SORTIE) {
  // d1, then two halves of eight digits; the head has 9 digits (< 2^32).
  const uint64_t tete9 = d.D / 100000000u;
  const uint32_t bas = uint32_t(d.D - tete9 * 100000000u);
  const uint32_t d1 = uint32_t(tete9) / 100000000u;
  const uint32_t haut = uint32_t(tete9) - d1 * 100000000u;
  // The exponent with its "E" from byte 16 to the end; sign, d1, "." and a
  // byte that the digits overwrite; then the 16 digits over bytes 3..18.
  RANGER_64(SORTIE + 16, EXPOSANTS[unsigned(d.X - X_MIN)]);
  const uint32_t debut = (bits >> 63 ? uint32_t('-') : uint32_t(' ')) | ('0' + d1) << 8 | uint32_t('.') << 16;
  RANGER_32(SORTIE, debut);
  RANGER_16(SORTIE + 3, CHIFFRES_16(haut, bas));
}

// The doubles of 17 to 20 integer digits once scaled (shifts below
// S_MIN<17>): a routine of their own, reached by a jump, so that the one
// below calls nothing and saves no register for the usual scaled numbers.
// The scaled integer comes in its three parts, which the caller holds in
// three registers: as one record, S and K would be packed into one first.
VEC_HORS_LIGNE int FORME_REEL_LONGUE(uint64_t bits, uint64_t F, int32_t S, int32_t K, char* SORTIE) {
  ECRIRE_REEL(bits, DECIMAL_GENERAL(TEchelonne{F, S, K}, 17), SORTIE);
  return LONG_FORME_REEL;
}

// Zero, the infinities, NaN, subnormals, scaled exponents and the unscaled
// doubles of 17 to 20 integer digits: the fixed texts and the whole digit
// generation.
VEC_HORS_LIGNE int FORME_REEL_GENERALE(double V, char* SORTIE) {
  const uint64_t bits = std::bit_cast<uint64_t>(V);
  if (SANS_CHIFFRES(bits)) return FORME_REEL_FIXE(bits, SORTIE);
  const TEchelonne x = ECHELONNER(V);
  if (x.S < S_MIN<17>) return FORME_REEL_LONGUE(bits, x.F, x.S, x.K, SORTIE);
  ECRIRE_REEL(bits, DECIMAL_RANGEE<17, true>(x), SORTIE);
  return LONG_FORME_REEL;
}

}  // namespace

int FORME_REEL(double V, char* SORTIE) {
  const uint64_t bits = std::bit_cast<uint64_t>(V);
  // One test keeps the usual numbers; zero, the infinities and NaN are not
  // among them.
  TEchelonne x;
  if (!SANS_ECHELLE<17>(bits, x)) return FORME_REEL_GENERALE(V, SORTIE);
  ECRIRE_REEL(bits, DECIMAL_RANGEE<17, false>(x), SORTIE);
  return LONG_FORME_REEL;
}

}  // namespace Nombres
