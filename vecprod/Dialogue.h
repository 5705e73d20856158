// The dialogue of vecprod and the program's variables: run by the program's
// top, and by the tests that run the whole dialogue on a fake platform.
#pragma once

namespace Vecprod {

// "n = ", the count, both vectors, the mean product, the file name, the
// save and the wait for Enter. Every failure leaves it at once.
void DIALOGUE();

}  // namespace Vecprod
