// The double's format (IEEE 754 binary64) as the cores take it apart: its
// fields' widths, and the biases that they give, each derived from them.
#pragma once
#include <cstdint>

namespace Nombres {

constexpr int BITS_FRACTION = 52;
constexpr int BITS_EXPOSANT = 11;

// The biased exponent q of a finite double is 0 (zero and the subnormals) to
// Q_MAX_FINI; all ones is an infinity or a NaN.
constexpr int BIAIS = (1 << (BITS_EXPOSANT - 1)) - 1;
constexpr int Q_MAX_FINI = (1 << BITS_EXPOSANT) - 2;
constexpr uint64_t BITS_INF = uint64_t(Q_MAX_FINI + 1) << BITS_FRACTION;

// A double as f * 2^e with bit 63 of f set: a normal one of biased exponent q
// has e = q - BIAIS_63 (its 53 bits moved up by 11); a subnormal, of fraction
// m with z leading zeros, has e = -(BIAIS_SOUS_NORMAL + z) (m * 2^-1074,
// m moved up by z).
constexpr int BIAIS_63 = BIAIS + 63;
constexpr int BIAIS_SOUS_NORMAL = BIAIS + BITS_FRACTION - 1;

static_assert(BIAIS == 1023 && Q_MAX_FINI == 2046 && BITS_INF == 0x7FF0000000000000ull);
static_assert(BIAIS_63 == 1086 && BIAIS_SOUS_NORMAL == 1074);

}  // namespace Nombres
