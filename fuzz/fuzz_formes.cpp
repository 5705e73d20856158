// The decimal digit generation under both real forms, for arbitrary 64-bit
// patterns (8 input bytes; a ninth byte picks the separator pair).
// Console real form: always 24 bytes of the fixed shape; its 17 digits are the
// correctly rounded ones (the C library's "%.16e") where the generation is
// exact, for magnitudes from 4 to 2^64, and at most one unit of the 17th digit
// away elsewhere; read back it is within one unit in the last place of the
// double, and equal to it where the generation is exact.
// General real form: at most 22 bytes, exactly the 17 digits cut to 15 by the
// 16th digit, in positional notation for exponents -5 to 14; the file parser
// reads it back to within 15-digit precision and within one unit in the last
// place of the correctly rounded value of the text.
// Neither form raises a floating-point condition.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "nombres/AnalyseChamp.h"
#include "nombres/FormeGenerale.h"
#include "nombres/FormesConsole.h"
#include "nombres/Decimal.h"
#include "nombres/ConvReel.h"
#include "fuzz/Proprietes.h"

namespace {

using fuzz::CHIFFRE;

constexpr uint64_t P10_16 = 10000000000000000ull;
constexpr uint64_t P10_14 = 100000000000000ull;
constexpr uint64_t P10_15 = 1000000000000000ull;

struct TDix7 {
  uint64_t D;  // 17 digits: 10^16 <= D < 10^17
  int X;
};

// The 17 digits and exponent of a "d.ddddddddddddddddE..." text.
bool LIRE_17(const char* T, size_t L, TDix7& R) {
  if (L < 20 || !CHIFFRE(T[0]) || T[1] != '.') return false;
  uint64_t D = static_cast<uint64_t>(T[0] - '0');
  for (int I = 2; I < 18; ++I) {
    if (!CHIFFRE(T[I])) return false;
    D = D * 10 + static_cast<uint64_t>(T[I] - '0');
  }
  if (T[18] != 'E' && T[18] != 'e') return false;
  size_t I = 19;
  bool NEG = false;
  if (T[I] == '+' || T[I] == '-') NEG = T[I++] == '-';
  if (I >= L) return false;
  int X = 0;
  for (; I < L; ++I) {
    if (!CHIFFRE(T[I])) return false;
    X = X * 10 + (T[I] - '0');
  }
  R.D = D;
  R.X = NEG ? -X : X;
  return D >= P10_16;
}

// Distance of two 17-digit decimals in units of the 17th digit of the smaller
// exponent (so 9.9999999999999999E0 and 1.0000000000000000E1 are 1 apart).
uint64_t ECART_17(TDix7 A, TDix7 B) {
  if (A.X < B.X) std::swap(A, B);
  if (A.X - B.X > 1) return ~0ull;
  uint64_t GA = A.D, GB = B.D;  // below 10^17: ten times fits
  if (A.X != B.X) GA *= 10;
  return static_cast<uint64_t>(GA > GB ? GA - GB : GB - GA);
}

// The general real form as its rules build it from the 17 digits.
std::string GENERALE_ATTENDUE(bool NEGATIF, TDix7 R, char DS) {
  uint64_t D = R.D / 100;
  int X = R.X;
  if ((R.D / 10) % 10 >= 5) ++D;  // the 16th digit decides; the 17th plays no part
  if (D == P10_15) {
    D = P10_14;
    ++X;
  }
  std::string CH = std::to_string(D);  // 15 digits
  while (CH.size() > 1 && CH.back() == '0') CH.pop_back();
  std::string S = NEGATIF ? "-" : "";
  const int M = static_cast<int>(CH.size());
  if (X >= 0 && X <= 14) {
    if (M <= X + 1) {
      S += CH + std::string(static_cast<size_t>(X + 1 - M), '0');
    } else {
      S += CH.substr(0, static_cast<size_t>(X + 1)) + DS + CH.substr(static_cast<size_t>(X + 1));
    }
  } else if (X < 0 && X >= -5) {
    S += std::string("0") + DS + std::string(static_cast<size_t>(-X - 1), '0') + CH;
  } else {
    S += CH[0];
    if (M > 1) S += DS + CH.substr(1);
    S += 'E';
    if (X < 0) S += '-';
    S += std::to_string(X < 0 ? -X : X);
  }
  return S;
}

void CONSOLE(double V, std::string_view ENTREE, TDix7& R17) {
  const uint64_t B = fuzz::BITS(V);
  std::unique_ptr<char[]> TAMPON(new char[Nombres::LONG_FORME_REEL]);  // exact size: an overrun is caught
  char* T = TAMPON.get();
  fuzz::EFFACER_CONDITIONS();
  const int L = Nombres::FORME_REEL(V, T);
  fuzz::VERIFIER_CONDITIONS(ENTREE, "FORME_REEL");
  FUZZ_EXIGER(L == 24, ENTREE, "FORME_REEL length %d", L);
  const std::string_view F(T, 24);

  if (std::isnan(V)) {
    FUZZ_EXIGER(F == "                     Nan", ENTREE, "FORME_REEL of NaN: [%.24s]", T);
    return;
  }
  if (std::isinf(V)) {
    FUZZ_EXIGER(F == (V > 0 ? "                    +Inf" : "                    -Inf"), ENTREE,
                "FORME_REEL of an infinity: [%.24s]", T);
    return;
  }
  if (V == 0) {
    FUZZ_EXIGER(F == (std::signbit(V) ? "-0.0000000000000000E+000" : " 0.0000000000000000E+000"), ENTREE,
                "FORME_REEL of a zero: [%.24s]", T);
    return;
  }
  FUZZ_EXIGER(T[0] == (std::signbit(V) ? '-' : ' '), ENTREE, "FORME_REEL sign: [%.24s]", T);
  FUZZ_EXIGER(T[1] >= '1' && T[1] <= '9' && (T[20] == '+' || T[20] == '-') && CHIFFRE(T[21]) &&
                  CHIFFRE(T[22]) && CHIFFRE(T[23]),
              ENTREE, "FORME_REEL shape: [%.24s]", T);
  FUZZ_EXIGER(LIRE_17(T + 1, 23, R17), ENTREE, "FORME_REEL shape: [%.24s]", T);

  // The whole digit generation gives the digits of the form's own path.
  const Nombres::TDecimal DEC = Nombres::DECIMAL(V, 17);
  FUZZ_EXIGER(DEC.D == R17.D && DEC.X == R17.X, ENTREE, "DECIMAL(17) %llu E%d, FORME_REEL [%.24s]",
              static_cast<unsigned long long>(DEC.D), DEC.X, T);

  // Against the correctly rounded 17 digits.
  char EXACT[40];
  const int LE = std::snprintf(EXACT, sizeof EXACT, "%.16e", std::fabs(V));
  TDix7 RE;
  FUZZ_EXIGER(LE > 0 && LIRE_17(EXACT, static_cast<size_t>(LE), RE), ENTREE, "snprintf gave %s", EXACT);
  const unsigned Q = static_cast<unsigned>((B >> 52) & 0x7FF);
  const bool EXACTE = Q >= 1025 && Q <= 1086;  // no scaling by a power of ten
  const uint64_t E17 = ECART_17(R17, RE);
  FUZZ_EXIGER(EXACTE ? E17 == 0 : E17 <= 1, ENTREE, "FORME_REEL [%.24s], correctly rounded %s (%s range)", T, EXACT,
              EXACTE ? "exact" : "scaled");

  std::string C(T, 24);
  const double RETOUR = std::strtod(C.c_str(), nullptr);
  const uint64_t D = fuzz::DISTANCE_ULP(RETOUR, V);
  FUZZ_EXIGER(EXACTE ? D == 0 : D <= 1, ENTREE, "FORME_REEL [%.24s] reads back %llu units away", T,
              static_cast<unsigned long long>(D));
}

void GENERALE(double V, std::string_view ENTREE, const TDix7& R17, fuzz::TPaire SEP) {
  std::unique_ptr<char[]> TAMPON(new char[Nombres::MAX_FORME_GENERALE]);
  char* T = TAMPON.get();
  fuzz::EFFACER_CONDITIONS();
  const int L = Nombres::FORME_GENERALE(V, SEP.DS, T);
  fuzz::VERIFIER_CONDITIONS(ENTREE, "FORME_GENERALE");
  FUZZ_EXIGER(L >= 1 && L <= Nombres::MAX_FORME_GENERALE, ENTREE, "FORME_GENERALE length %d", L);
  const std::string_view F(T, static_cast<size_t>(L));

  std::string ATTENDU;
  if (std::isnan(V)) ATTENDU = "Nan";
  else if (std::isinf(V)) ATTENDU = V > 0 ? "+Inf" : "-Inf";
  else if (V == 0) ATTENDU = "0";
  else ATTENDU = GENERALE_ATTENDUE(std::signbit(V), R17, SEP.DS);
  FUZZ_EXIGER(F == ATTENDU, ENTREE, "FORME_GENERALE [%.*s], its rules give [%s] (DS '%c')", L, T, ATTENDU.c_str(),
              SEP.DS);

  // Read back by the file parser of a reader with the same separators.
  fuzz::EFFACER_CONDITIONS();
  const std::optional<double> LU = Nombres::ANALYSE_CHAMP(F, SEP.DS, SEP.TS);
  fuzz::VERIFIER_CONDITIONS(ENTREE, "ANALYSE_CHAMP");
  FUZZ_EXIGER(LU.has_value(), ENTREE, "ANALYSE_CHAMP rejects [%.*s] (DS '%c' TS 0x%02X)", L, T, SEP.DS,
              static_cast<unsigned char>(SEP.TS));
  if (std::isnan(V)) {
    FUZZ_EXIGER(std::isnan(*LU), ENTREE, "Nan does not read back as NaN");
    return;
  }
  if (V == 0 || std::isinf(V)) {
    FUZZ_EXIGER(fuzz::BITS(*LU) == fuzz::BITS(std::fabs(V) == 0 ? 0.0 : V), ENTREE, "[%.*s] reads back as %g", L, T,
                *LU);
    return;
  }
  std::string POINT(F);
  for (char& C : POINT)
    if (C == SEP.DS) C = '.';
  FUZZ_EXIGER(fuzz::BITS(*LU) == fuzz::BITS(Nombres::CONV_REEL(POINT).value_or(0.5)), ENTREE,
              "ANALYSE_CHAMP and CONV_REEL differ on [%.*s]", L, T);
  const long double TEXTE = std::strtold(POINT.c_str(), nullptr);
  const long double ECART = std::fabs(TEXTE - static_cast<long double>(V));
  FUZZ_EXIGER(ECART <= 5.2e-15L * std::fabs(static_cast<long double>(V)), ENTREE,
              "[%.*s] is %Lg away from %.17g: more than 15 digits allow", L, T, ECART, V);
  const double PROCHE = std::strtod(POINT.c_str(), nullptr);
  FUZZ_EXIGER(fuzz::DISTANCE_ULP(*LU, PROCHE) <= 1, ENTREE, "[%.*s] reads back as %.17g, nearest %.17g", L, T, *LU,
              PROCHE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* DONNEES, size_t TAILLE) {
  uint64_t B = 0;
  std::memcpy(&B, DONNEES, TAILLE < 8 ? TAILLE : 8);
  const double V = std::bit_cast<double>(B);
  char HEX[17];
  std::snprintf(HEX, sizeof HEX, "%016llX", static_cast<unsigned long long>(B));
  const std::string_view ENTREE(HEX, 16);  // shown in a finding as the double's bits
  const fuzz::TPaire SEP = fuzz::PAIRES[(TAILLE > 8 ? DONNEES[8] : 0) % fuzz::NB_PAIRES];

  TDix7 R17{0, 0};
  CONSOLE(V, ENTREE, R17);
  GENERALE(V, ENTREE, R17, SEP);
  return 0;
}
