// General real form: the 15-digit text of a number in the twin-vector file.
#pragma once

namespace Nombres {

constexpr int MAX_FORME_GENERALE = 22;  // "-2.2250738585072E-308" and the like

// Writes at most 22 bytes; returns the length. DS is the decimal separator.
// SORTIE must hold 22 bytes: the text is built with copies of fixed size,
// and the bytes past the length that it returns hold no meaning.
int FORME_GENERALE(double V, char DS, char* SORTIE);

}  // namespace Nombres
