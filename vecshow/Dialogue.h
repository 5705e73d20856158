// The dialogue of vecshow and the program's variables: run by the program's
// top, and by the tests that run the whole dialogue on a fake platform.
#pragma once

namespace Vecshow {

// The file name, the load, both listings and the wait for Enter. Every
// failure leaves it at once.
void DIALOGUE();

}  // namespace Vecshow
