// Real text conversion: a text (at most 255 bytes) to a double, or a rejection.
// Integer arithmetic only: it never raises a floating-point condition.
#pragma once
#include <optional>
#include <string_view>

namespace UTableau {

std::optional<double> CONV_REEL(std::string_view TEXTE);

}  // namespace UTableau
