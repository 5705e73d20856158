// Real text conversion: a 19-digit decimal significand, one 64-bit product
// with the power of ten for its exponent (the product of two powers that the
// rules call for is made at compile time, PUISSANCES_T), then rounding to 53
// bits. Integer arithmetic only, so no floating-point condition can be raised.
// This file holds the entry; the scan that reads every text is in
// ConvGenerale.cpp, the sixteen-byte paths of the usual texts in ConvSse2.h.
#include "nombres/ConvReel.h"

#include "nombres/ConvVoies.h"

namespace Nombres {

uint64_t CONV_REEL_BITS(std::string_view TEXTE) { return Lecture::CONV_CIBLE(TEXTE); }

std::span<const TVoieConv> VOIES_CONV_REEL() { return Lecture::VOIES_CIBLE; }

}  // namespace Nombres
