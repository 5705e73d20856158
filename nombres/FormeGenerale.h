// General real form: the 15-digit text of a number in the twin-vector file.
//
// Its 15 digits are not always the nearest 15, on purpose: they are the 17
// digits of the console real form (FormesConsole.h), cut to 15 and rounded
// half up on the 16th, the 17th playing no part. So 686513.1309716875, whose
// double lies just below the half-way point, is written 686513.130971688
// where the nearest 15 digits end in 687, and 1000000000000005, a tie, is
// written 1.00000000000001E15 (not 1E15). Of 10 million doubles of random
// bit patterns, 0.51 % differ from the nearest 15 digits, always by one unit
// in the 15th. A file read back gives the double nearest its 15-digit text,
// or 1 ulp from it (ConvReel.h): 0.05 % of the same 10 million. Kept so that
// files match the earlier versions byte for byte.
#pragma once

namespace Nombres {

constexpr int MAX_FORME_GENERALE = 22;  // "-4.94065645841247E-324" and the like

// Writes at most 22 bytes; returns the length. DS is the decimal separator.
// SORTIE must hold 22 bytes: the text is built with copies of fixed size,
// and the bytes past the length that it returns hold no meaning.
int FORME_GENERALE(double V, char DS, char* SORTIE);

}  // namespace Nombres
