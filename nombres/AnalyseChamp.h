// Number parser of the twin-vector file: one field text and the regional
// separators to a double, or a rejection. The caller raises the failure.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Nombres {

std::optional<double> ANALYSE_CHAMP(std::string_view CHAMP, char DS, char TS);

// The rejection message: "\"" + field + "\" is an invalid float".
std::string MESSAGE_CHAMP(std::string_view CHAMP);

}  // namespace Nombres
