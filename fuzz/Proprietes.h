// What the fuzz targets share: a failed property aborts with the input shown,
// so that libFuzzer keeps the input as a finding; distances between doubles;
// the floating-point conditions that no conversion may raise.
#pragma once
#include <bit>
#include <cfenv>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace fuzz {

// Prints the failed property and the text involved, then aborts.
[[noreturn]] inline void ECHEC(std::string_view TEXTE, const char* FORMAT, ...) {
  std::fprintf(stderr, "\nproperty failed: ");
  va_list A;
  va_start(A, FORMAT);
  std::vfprintf(stderr, FORMAT, A);
  va_end(A);
  std::fprintf(stderr, "\ninput (%zu bytes):", TEXTE.size());
  bool LISIBLE = true;
  for (unsigned char C : TEXTE) {
    std::fprintf(stderr, " %02X", C);
    LISIBLE = LISIBLE && C >= 32 && C < 127;
  }
  if (LISIBLE) std::fprintf(stderr, "\n  [%.*s]", static_cast<int>(TEXTE.size()), TEXTE.data());
  std::fprintf(stderr, "\n");
  std::abort();
}

#define FUZZ_EXIGER(COND, TEXTE, ...)                     \
  do {                                                    \
    if (!(COND)) ::fuzz::ECHEC((TEXTE), __VA_ARGS__);     \
  } while (0)

inline uint64_t BITS(double V) { return std::bit_cast<uint64_t>(V); }

// Position of a double on the line of all doubles, in units in the last place:
// neighbours differ by 1, +0 and -0 are the same point, the largest finite
// double and the infinity of its sign are neighbours. NaN has no position.
inline int64_t RANG(double V) {
  uint64_t B = BITS(V);
  int64_t M = static_cast<int64_t>(B & 0x7FFFFFFFFFFFFFFFull);
  return (B >> 63) ? -M : M;
}

inline uint64_t DISTANCE_ULP(double A, double B) {
  int64_t D = RANG(A) - RANG(B);
  return D < 0 ? static_cast<uint64_t>(-D) : static_cast<uint64_t>(D);
}

// The three conditions the programs treat as faults.
constexpr int CONDITIONS_INTERDITES = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline void EFFACER_CONDITIONS() { std::feclearexcept(FE_ALL_EXCEPT); }

inline void VERIFIER_CONDITIONS(std::string_view TEXTE, const char* QUOI) {
  int F = std::fetestexcept(CONDITIONS_INTERDITES);
  FUZZ_EXIGER(F == 0, TEXTE, "%s raised floating-point condition(s) 0x%X", QUOI, F);
}

inline bool CHIFFRE(unsigned char C) { return C >= '0' && C <= '9'; }

// The separator pairs of real locales: decimal "." or ",", grouping by ",",
// ".", a blank, an apostrophe, or the first byte of a UTF-8 no-break space.
struct TPaire {
  char DS, TS;
};
constexpr TPaire PAIRES[] = {
    {'.', ','}, {',', '.'}, {',', ' '}, {'.', ' '}, {'.', '\''}, {',', '\''},
    {',', '\xC2'}, {',', '\xE2'}, {'.', '\xC2'}, {'.', '.'}, {',', ','}, {'.', '\xE2'},
};
constexpr int NB_PAIRES = sizeof(PAIRES) / sizeof(PAIRES[0]);

}  // namespace fuzz
