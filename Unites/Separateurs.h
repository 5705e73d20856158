// The regional decimal and thousands separators, read once at start-up.
#pragma once

namespace UFichierTexte {

extern char SEPARATEUR_DECIMAL;   // "." unless the locale says otherwise
extern char SEPARATEUR_MILLIERS;  // ","

void LIRE_SEPARATEURS();

}  // namespace UFichierTexte
