// The regional separators of the locale that the environment selects, read
// without touching the C library's global locale.
#pragma once

struct PF_SEPARATEURS {
  char DECIMAL;   // "." when unreadable
  char MILLIERS;  // "," when unreadable (empty or longer than 3 bytes)
};

PF_SEPARATEURS PF_LIRE_SEPARATEURS();
