// Integer text conversion: sign, radix prefix, digits, range check.
#include "nombres/ConvEntier.h"

namespace Nombres {

std::optional<int64_t> CONV_ENTIER(std::string_view TEXTE) {
  const char* p = TEXTE.data();
  const char* const fin = p + TEXTE.size();

  while (p < fin && (*p == ' ' || *p == '\t')) ++p;
  bool negatif = false;
  if (p < fin && (*p == '+' || *p == '-')) {
    negatif = *p == '-';
    ++p;
  }
  unsigned base = 10;
  if (p < fin) {
    const char c = *p;
    if (c == '$' || c == 'x' || c == 'X') {
      base = 16;
      ++p;
    } else if (c == '0' && fin - p >= 2 && (p[1] == 'x' || p[1] == 'X')) {
      base = 16;
      p += 2;
    } else if (c == '%') {
      base = 2;
      ++p;
    } else if (c == '&') {
      base = 8;
      ++p;
    }
  }
  while (fin - p > 1 && *p == '0') ++p;  // never the last character
  if (p == fin) return std::nullopt;

  // v * base + d stays within 64 bits exactly when v < limite, or v = limite
  // and d <= reste.
  const uint64_t limite = ~0ull / base, reste = ~0ull % base;
  uint64_t v = 0;
  for (; p < fin; ++p) {
    const unsigned c = (unsigned char)*p;
    unsigned d;
    if (c - '0' < 10u)
      d = c - '0';
    else if (base == 16 && (c | 0x20u) - 'a' < 6u)
      d = (c | 0x20u) - 'a' + 10;
    else
      return std::nullopt;
    if (d >= base) return std::nullopt;
    // Beyond 2^64 - 1 in any radix is a rejection.
    if (v > limite || (v == limite && d > reste)) return std::nullopt;
    v = v * base + d;
  }
  // Radix 10 is signed; the other radixes give the 64 bits as they stand.
  if (base == 10 && v > (negatif ? 1ull << 63 : (1ull << 63) - 1)) return std::nullopt;
  return int64_t(negatif ? 0 - v : v);  // two's complement, modulo 2^64
}

}  // namespace Nombres
