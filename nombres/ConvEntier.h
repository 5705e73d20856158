// Integer text conversion: a text (at most 255 bytes) to a 64-bit signed
// integer, or a rejection.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace Nombres {

std::optional<int64_t> CONV_ENTIER(std::string_view TEXTE);

}  // namespace Nombres
