// A file name asked for at the console, the one way both programs ask for it.
#pragma once
#include <string>
#include <string_view>

namespace Flux {

// The prompt INVITE as one write statement, then the line typed at it into
// NOM as it stands (blanks at either end included, nothing trimmed), its line
// end skipped. A failure in any of the three leaves at once, reported here
// with the asking dialogue as the caller. NOM is filled in place, as the
// units fill their vectors: a routine that returned a text would carry the
// library's ABI tag into the report's routine name.
void DEMANDER_NOM(std::string_view INVITE, std::string& NOM);

}  // namespace Flux
