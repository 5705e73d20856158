// Every worked example and edge case of the number cores and the number forms,
// as tables: digit generation, console forms, general real form, integer and
// real text conversions, the number parser of the twin-vector file.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "nombres/AnalyseChamp.h"
#include "nombres/FormeGenerale.h"
#include "nombres/FormesConsole.h"
#include "nombres/Decimal.h"
#include "nombres/ConvEntier.h"
#include "nombres/ConvReel.h"
#include "nombres/EcritureDecimale.h"
#include "nombres/Mots.h"
#include "nombres/SeizeAscii.h"
#include "nombres/SeizePortable.h"
#include "nombres/Puissances10.h"
#include "tests/unit/commun/ChiffresDesFormes.h"

using namespace Nombres;

namespace {

uint64_t B(double v) { return std::bit_cast<uint64_t>(v); }
double D(uint64_t b) { return std::bit_cast<double>(b); }

constexpr uint64_t NAN_LU = BITS_NAN;  // the NaN that every read gives
constexpr uint64_t PLUS_INF = 0x7FF0000000000000ull;
constexpr uint64_t MOINS_INF = 0xFFF0000000000000ull;
constexpr uint64_t MOINS_ZERO = 0x8000000000000000ull;

// The digits as the programs show them: the console real form's 17, the
// general real form's 15.
std::string chiffres(double v, int p, int* x) {
  const TChiffresLus c = p == 17 ? CHIFFRES_CONSOLE(v) : CHIFFRES_GENERALE(v);
  *x = c.X;
  return c.CHIFFRES;
}

// The digit generation's own result as digits without trailing zeros.
TChiffresLus chiffres_du_decimal(double v, int p) {
  const TDecimal d = DECIMAL(v, p);
  TChiffresLus c{std::to_string(d.D), d.X};
  EXPECT_EQ(c.CHIFFRES.size(), size_t(p)) << std::hex << B(v);
  SANS_ZEROS_FINAUX(c.CHIFFRES);
  return c;
}

std::string reel(double v) {
  char s[64];
  std::memset(s, '#', sizeof s);
  int n = FORME_REEL(v, s);
  EXPECT_EQ(n, 24);
  EXPECT_EQ(s[24], '#') << "wrote past 24 bytes";
  return std::string(s, size_t(n));
}

std::string generale(double v, char ds) {
  char s[64];
  std::memset(s, '#', sizeof s);
  int n = FORME_GENERALE(v, ds, s);
  EXPECT_LE(n, 22);
  EXPECT_EQ(s[22], '#') << "wrote past 22 bytes";
  return std::string(s, size_t(n));
}

// The general real form as its rules lay it out from the 15 digits.
std::string generale_selon_les_regles(double v, char ds) {
  const TChiffresLus c = chiffres_du_decimal(v, 15);
  const std::string& ch = c.CHIFFRES;
  const int X = c.X, m = int(ch.size());
  std::string t = std::signbit(v) ? "-" : "";
  if (X >= 0 && X <= 14) {
    if (m <= X + 1) return t + ch + std::string(size_t(X + 1 - m), '0');
    return t + ch.substr(0, size_t(X + 1)) + ds + ch.substr(size_t(X + 1));
  }
  if (X < 0 && X >= -5) return t + "0" + ds + std::string(size_t(-X - 1), '0') + ch;
  t += ch[0];
  if (m > 1) t += ds + ch.substr(1);
  return t + "E" + (X < 0 ? "-" : "") + std::to_string(X < 0 ? -X : X);
}

// The console real form as its rules lay it out from the 17 digits.
std::string reel_selon_les_regles(double v) {
  const TChiffresLus c = chiffres_du_decimal(v, 17);
  std::string ch = c.CHIFFRES;
  ch.resize(17, '0');
  char exposant[16];
  std::snprintf(exposant, sizeof exposant, "%c%03d", c.X < 0 ? '-' : '+', c.X < 0 ? -c.X : c.X);
  return std::string(std::signbit(v) ? "-" : " ") + ch[0] + "." + ch.substr(1) + "E" + exposant;
}

// Doubles of every decimal exponent X from -324 to 308 with every count of
// significant digits from 1 to 17, the last digit not 0, both signs: the
// number forms at each of their layouts' edges.
std::vector<double> chaque_exposant_et_longueur() {
  std::mt19937_64 g(308);
  std::vector<double> v;
  for (int X = -324; X <= 308; ++X) {
    for (int m = 1; m <= 17; ++m) {
      std::string t(1, char('1' + g() % 9));
      for (int i = 1; i < m; ++i) t += char('0' + g() % 10);
      if (m > 1) t.back() = char('1' + g() % 9);
      t.insert(1, ".");
      t = (m % 2 ? "-" : "") + t + "E" + std::to_string(X);
      const std::optional<double> x = CONV_REEL(t);
      if (x && std::isfinite(*x) && *x != 0) v.push_back(*x);
    }
  }
  return v;
}

// The bits of a read, or a marker for a rejection.
constexpr uint64_t REJET = 0x7FF4DEADBEEF0001ull;  // a signalling NaN no read makes
uint64_t lu(std::optional<double> r) { return r ? B(*r) : REJET; }

}  // namespace

// ---------------------------------------------------------------- digits

struct CasChiffres {
  uint64_t bits;
  int p;
  const char* chiffres;  // without trailing zeros
  int x;
};

TEST(NombresChiffres, ExemplesDuTexte) {
  const CasChiffres cas[] = {
      {B(0.1), 17, "10000000000000001", -1},
      {B(1.5), 17, "15", 0},
      {B(1e23), 17, "99999999999999992", 22},
      {B(std::numeric_limits<double>::denorm_min()), 17, "49406564584124654", -324},
      // Outside the exact range: scaled first, so the 17th digit is 9 where
      // the exactly rounded digits end in 8.
      {0xA521DADD8B03EE7Cull, 17, "80495266963296939", -130},
      // Two roundings: 17 digits end in 50, so 15 digits round up although
      // the value is below the half-way point.
      {B(686513.1309716875), 17, "6865131309716875", 5},
      {B(686513.1309716875), 15, "686513130971688", 5},
      {B(1000000000000005.0), 15, "100000000000001", 15},
      {B(DBL_MIN), 17, "22250738585072014", -308},
      {B(DBL_MAX), 17, "17976931348623157", 308},
      {B(DBL_MAX), 15, "179769313486232", 308},
      // 1e-310 is subnormal: fewer significant bits, and the digits show it.
      {B(1e-310), 17, "99999999999999694", -311},
      // Carry past the first digit in the rounding to 15: 99999.99999999999 -> 1E5.
      {B(99999.99999999999), 15, "1", 5},
      {B(999999999999999.5), 15, "1", 15},
  };
  for (const auto& c : cas) {
    int x;
    EXPECT_EQ(chiffres(D(c.bits), c.p, &x), c.chiffres) << std::hex << c.bits << " P=" << std::dec << c.p;
    EXPECT_EQ(x, c.x) << std::hex << c.bits << " P=" << std::dec << c.p;
    // The sign plays no part in the digits.
    int xm;
    EXPECT_EQ(chiffres(-D(c.bits), c.p, &xm), c.chiffres);
    EXPECT_EQ(xm, c.x);
  }
}

// The forms' own path for the usual numbers (no scaling, a table row) gives
// the digits of the whole digit generation, for both counts: random bit
// patterns, and doubles of every unscaled binade.
TEST(NombresChiffres, FormesEgalesAuDecimal) {
  std::mt19937_64 g(7);
  for (int i = 0; i < 40000; ++i) {
    const uint64_t b = i % 2 ? g() : (g() & 0x800FFFFFFFFFFFFFull) | uint64_t(1025 + g() % 62) << 52;
    const double v = D(b);
    if (!std::isfinite(v) || v == 0) continue;
    for (int p : {15, 17}) {
      int x;
      const std::string ch = chiffres(v, p, &x);
      const TChiffresLus d = chiffres_du_decimal(v, p);
      ASSERT_EQ(ch, d.CHIFFRES) << std::hex << b << " P=" << std::dec << p;
      ASSERT_EQ(x, d.X) << std::hex << b << " P=" << std::dec << p;
      ASSERT_NE(ch[0], '0');
    }
  }
}

// The scaling brings every exponent of a double into [-61, 0], with F >= 2^62:
// the digit loop's shifts and its 128-bit product rely on both.
TEST(NombresChiffres, MiseAEchelleSurTousLesExposants) {
  for (int e = -1137; e <= 960; ++e) {
    for (uint64_t f : {1ull << 63, ~0ull, 0x8000000000000800ull, 0xFFFFFFFFFFFFF800ull}) {
      TMiseAEchelle x = MISE_A_ECHELLE(f, e);
      ASSERT_GE(x.E, -61) << e;
      ASSERT_LE(x.E, 0) << e;
      ASSERT_GE(x.F, 1ull << 62) << e;
      if (e >= -61 && e <= 0) {
        ASSERT_EQ(x.K, 0);
        ASSERT_EQ(x.F, f);
        ASSERT_EQ(x.E, e);
      } else {
        ASSERT_NE(x.K, 0) << e;  // the grid value 0 would lose a bit
      }
    }
  }
}

// The scaling's power of ten comes from a table made at compile time; here k
// is computed at run time by the double multiplication of the rule itself.
TEST(NombresChiffres, IndiceDeGrilleCommeLaMultiplication) {
  volatile double constante = 0.30102999566398120;  // volatile: a multiplication at run time
  for (int e = -1137; e <= 960; ++e) {
    if (e >= -61 && e <= 0) continue;
    const double produit = double(-61 - e) * constante;
    int k = int(produit);
    if (produit > 0 && double(k) != produit) ++k;
    ASSERT_EQ(MISE_A_ECHELLE(1ull << 63, e).K, GRILLE(k)) << e;
  }
}

// Sixteen digits in two words: every value of eight digits in each half,
// the other half running through the values in another order, against two
// decimal counters; the plain C++ path and the one this target picks.
TEST(NombresChiffres, SeizeChiffresEnRegistre) {
  char haut[8], bas[8];
  std::memset(haut, '0', 8);
  std::memset(bas, '0', 8);
  uint32_t b = 0;
  for (uint32_t h = 0; h < 100000000u; ++h) {
    char attendu[16];
    std::memcpy(attendu, haut, 8);
    std::memcpy(attendu + 8, bas, 8);
    const TChiffres16 c = CHIFFRES_16(h, b);
    for (const TSeize s : {SEIZE_ASCII_PORTABLE(h, b), MOTS_16(c)}) {
      char obtenu[16];
      RANGER_64(obtenu, s.A);
      RANGER_64(obtenu + 8, s.B);
      if (std::memcmp(obtenu, attendu, 16) != 0) FAIL() << h << " " << b;
    }
    char range[16];
    RANGER_16(range, c);
    if (std::memcmp(range, attendu, 16) != 0) FAIL() << h << " " << b << " stored whole";
    for (int i = 7; i >= 0 && ++haut[i] > '9'; --i) haut[i] = '0';
    // b runs down from 99999999 once h has passed 0: each half meets every value.
    b = b == 0 ? 99999999u : b - 1;
    for (int i = 7; i >= 0 && --bas[i] < '0'; --i) bas[i] = '9';
  }
}

// The count without trailing '0's, on every pattern of '0' and other digits
// over the fifteen bytes after a first that is not '0' (the forms' case),
// against a loop over the bytes; the plain count and the one this target picks.
TEST(NombresChiffres, SignificatifsSansZerosDeQueue) {
  for (uint32_t motif = 0; motif < (1u << 15); ++motif) {
    // Byte i (1..15) is '0' where bit i - 1 of the pattern is clear; the
    // others run through 1..9 so that every digit value meets each place.
    char texte[16] = {char('1' + motif % 9)};
    for (int i = 1; i < 16; ++i) texte[i] = motif >> (i - 1) & 1 ? char('1' + (motif + unsigned(i)) % 9) : '0';
    uint32_t haut = 0, bas = 0;
    for (int i = 0; i < 8; ++i) haut = haut * 10 + uint32_t(texte[i] - '0');
    for (int i = 8; i < 16; ++i) bas = bas * 10 + uint32_t(texte[i] - '0');
    unsigned attendu = 16;
    while (texte[attendu - 1] == '0') --attendu;
    const TChiffres16 c = CHIFFRES_16(haut, bas);
    ASSERT_EQ(SIGNIFICATIFS_PORTABLE(SEIZE_ASCII_PORTABLE(haut, bas)), attendu) << motif;
    ASSERT_EQ(SIGNIFICATIFS_16(c), attendu) << motif;
  }
}

// The byte swap of the words of text, which only a target that stores the
// most significant byte first runs: it is plain C++, so this one checks it
// too. Every byte alone goes to its mirror place, and the loads and stores of
// this target put the text's first byte lowest.
TEST(NombresMots, InversionDesOctets) {
  EXPECT_EQ(INVERSER_64(0x0102030405060708ull), 0x0807060504030201ull);
  EXPECT_EQ(INVERSER_32(0x01020304u), 0x04030201u);
  for (const uint64_t octet : {0x01ull, 0x80ull, 0xFFull}) {
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(INVERSER_64(octet << (8 * i)), octet << (8 * (7 - i))) << octet << " at byte " << i;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(INVERSER_32(uint32_t(octet << (8 * i))), uint32_t(octet << (8 * (3 - i)))) << octet << " at byte " << i;
  }
  const unsigned char texte[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(CHARGER_64(texte), 0x0807060504030201ull);
  EXPECT_EQ(CHARGER_32(texte), 0x04030201u);
  unsigned char rangee[8] = {};
  RANGER_64(rangee, 0x0807060504030201ull);
  EXPECT_EQ(std::memcmp(rangee, texte, 8), 0);
  RANGER_32(rangee, 0x08070605u);
  EXPECT_EQ(std::memcmp(rangee, texte + 4, 4), 0);
}

// At each power of ten and just below it, the powers made by multiplying
// (not read from the cores' own table, which is checked against them too).
TEST(NombresChiffres, NombreDeChiffres) {
  EXPECT_EQ(NB_CHIFFRES(1), 1);
  EXPECT_EQ(NB_CHIFFRES(~0ull), 20);
  uint64_t p = 1;
  for (int n = 1; n < 20; ++n) {
    p *= 10;
    EXPECT_EQ(P10[n], p) << n;
    EXPECT_EQ(NB_CHIFFRES(p - 1), n) << n;
    EXPECT_EQ(NB_CHIFFRES(p), n + 1) << n;
    EXPECT_EQ(NB_CHIFFRES(p + 1), n + 1) << n;
  }
}

// ---------------------------------------------------------------- console forms

TEST(FormeReel, TableDuTexte) {
  const struct {
    double v;
    const char* texte;
  } cas[] = {
      {1.5, " 1.5000000000000000E+000"},
      {6.25, " 6.2500000000000000E+000"},
      {-2, "-2.0000000000000000E+000"},
      {100, " 1.0000000000000000E+002"},
      {0.1, " 1.0000000000000001E-001"},
      {0.5, " 5.0000000000000000E-001"},
      {1.0 / 3, " 3.3333333333333331E-001"},
      {2.0 / 3, " 6.6666666666666663E-001"},
      {0.95, " 9.4999999999999996E-001"},
      {1e23, " 9.9999999999999992E+022"},
      {1e300, " 1.0000000000000001E+300"},
      {DBL_MAX, " 1.7976931348623157E+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.9406564584124654E-324"},
      {D(0xA521DADD8B03EE7Cull), "-8.0495266963296939E-130"},
      {DBL_MIN, " 2.2250738585072014E-308"},
      {1e-310, " 9.9999999999999694E-311"},
      {0.0, " 0.0000000000000000E+000"},
      {-0.0, "-0.0000000000000000E+000"},
      {D(PLUS_INF), "                    +Inf"},
      {D(MOINS_INF), "                    -Inf"},
      {D(NAN_LU), "                     Nan"},
      {D(0x7FF8000000000000ull), "                     Nan"},
      {D(0x7FF0000000000001ull), "                     Nan"},
      {-1e-100, "-1.0000000000000000E-100"},
      {1e10, " 1.0000000000000000E+010"},
  };
  for (const auto& c : cas) EXPECT_EQ(reel(c.v), c.texte) << std::hex << B(c.v);
}

TEST(FormeEntier, Table) {
  const struct {
    int64_t v;
    const char* texte;
  } cas[] = {
      {0, "0"},
      {7, "7"},
      {-7, "-7"},
      {10, "10"},
      {1234567890, "1234567890"},
      {4294967298, "4294967298"},
      {10000000000000000, "10000000000000000"},
      {INT64_MAX, "9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& c : cas) {
    char s[MAX_FORME_ENTIER + 4];
    std::memset(s, '#', sizeof s);
    int n = FORME_ENTIER(c.v, s);
    EXPECT_EQ(std::string(s, size_t(n)), c.texte);
    EXPECT_EQ(s[n], '#');
  }
}

// The integer form writes its digits two at a time: every pair 00..99 at every
// one of the ten places a pair can take, with 99 in each place below it and
// both signs, against the digits taken one by one by division.
TEST(FormeEntier, ChaquePaireAChaquePlace) {
  const auto un_par_un = [](int64_t v) {
    uint64_t u = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
    std::string t;
    do t.insert(t.begin(), char('0' + u % 10)); while ((u /= 10) != 0);
    return v < 0 ? "-" + t : t;
  };
  for (int place = 0; place < 10; ++place) {
    const uint64_t unite = P10[2 * place];
    for (uint64_t paire = 0; paire < 100; ++paire) {
      if (paire > uint64_t(INT64_MAX) / unite) break;
      const uint64_t v = paire * unite + (unite - 1);
      if (v > uint64_t(INT64_MAX)) break;
      for (const int64_t x : {int64_t(v), -int64_t(v)}) {
        char s[MAX_FORME_ENTIER];
        const int n = FORME_ENTIER(x, s);
        ASSERT_EQ(std::string(s, size_t(n)), un_par_un(x)) << "pair " << paire << " at place " << place;
      }
    }
  }
}

// A high half with low digits that are all zero: each power of ten and its
// multiples by 2..9, both signs, against the digits written by the C library.
// (Low digits of 9 only, as above, leave a quotient off by one unseen.)
TEST(FormeEntier, PuissancesDeDixEtLeursMultiples) {
  for (int k = 0; k <= 18; ++k) {
    for (uint64_t d = 1; d <= 9; ++d) {
      if (d > uint64_t(INT64_MAX) / P10[k]) break;
      for (const int64_t x : {int64_t(d * P10[k]), -int64_t(d * P10[k])}) {
        char attendu[24];
        std::snprintf(attendu, sizeof attendu, "%lld", static_cast<long long>(x));
        char s[MAX_FORME_ENTIER];
        const int n = FORME_ENTIER(x, s);
        ASSERT_EQ(std::string(s, size_t(n)), attendu) << d << "E" << k;
      }
    }
  }
}

// ---------------------------------------------------------------- general form

TEST(FormeGenerale, TableDuTexte) {
  const struct {
    double v;
    const char* point;
    const char* virgule;
  } cas[] = {
      {0.0, "0", "0"},
      {-0.0, "0", "0"},
      {1, "1", "1"},
      {-2.5, "-2.5", "-2,5"},
      {0.1, "0.1", "0,1"},
      {0.1 + 0.2, "0.3", "0,3"},
      {1.0 / 3, "0.333333333333333", "0,333333333333333"},
      {2.0 / 3, "0.666666666666667", "0,666666666666667"},
      {123.456, "123.456", "123,456"},
      {0.00001, "0.00001", "0,00001"},
      {0.000015, "0.000015", "0,000015"},
      {0.000001, "1E-6", "1E-6"},
      {1.234e-7, "1.234E-7", "1,234E-7"},
      {1.23456789012345e-5, "0.0000123456789012345", "0,0000123456789012345"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {99999.99999999999, "100000", "100000"},
      {999999999999999.5, "1E15", "1E15"},
      {1e15, "1E15", "1E15"},
      {1234567890123456.0, "1.23456789012346E15", "1,23456789012346E15"},
      {1000000000000005.0, "1.00000000000001E15", "1,00000000000001E15"},
      {1.5e20, "1.5E20", "1,5E20"},
      {-1e100, "-1E100", "-1E100"},
      {DBL_MAX, "1.79769313486232E308", "1,79769313486232E308"},
      {DBL_MIN, "2.2250738585072E-308", "2,2250738585072E-308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324", "4,94065645841247E-324"},
      {D(PLUS_INF), "+Inf", "+Inf"},
      {D(MOINS_INF), "-Inf", "-Inf"},
      {D(NAN_LU), "Nan", "Nan"},
      {D(0x7FF8000000000000ull), "Nan", "Nan"},
      // The two-step rounding.
      {686513.1309716875, "686513.130971688", "686513,130971688"},
      // The switch points.
      {999999999999999.0, "999999999999999", "999999999999999"},
      {1.5, "1.5", "1,5"},
      {-1.5e-300, "-1.5E-300", "-1,5E-300"},
      // The longest texts: 22 bytes.
      {-1.23456789012345e-5, "-0.0000123456789012345", "-0,0000123456789012345"},
      {-1.23456789012345e-100, "-1.23456789012345E-100", "-1,23456789012345E-100"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(generale(c.v, '.'), c.point) << std::hex << B(c.v);
    EXPECT_EQ(generale(c.v, ','), c.virgule) << std::hex << B(c.v);
  }
}

// Both forms at the edges of their one test for the doubles without digits:
// the least and the greatest magnitudes on either side of it, both signs,
// every kind of NaN, on the paths of both forms (the greatest finite and the
// least subnormal on their general path, the others on their fixed texts).
TEST(FormesSansChiffres, BordsDuTest) {
  const struct {
    uint64_t bits;
    const char* console;
    const char* generale;
  } cas[] = {
      {0x0000000000000000ull, " 0.0000000000000000E+000", "0"},
      {0x8000000000000000ull, "-0.0000000000000000E+000", "0"},
      {0x0000000000000001ull, " 4.9406564584124654E-324", "4.94065645841247E-324"},
      {0x8000000000000001ull, "-4.9406564584124654E-324", "-4.94065645841247E-324"},
      {0x7FEFFFFFFFFFFFFFull, " 1.7976931348623157E+308", "1.79769313486232E308"},
      {0xFFEFFFFFFFFFFFFFull, "-1.7976931348623157E+308", "-1.79769313486232E308"},
      {0x7FF0000000000000ull, "                    +Inf", "+Inf"},
      {0xFFF0000000000000ull, "                    -Inf", "-Inf"},
      {0x7FF0000000000001ull, "                     Nan", "Nan"},
      {0xFFF0000000000001ull, "                     Nan", "Nan"},
      {0x7FF8000000000000ull, "                     Nan", "Nan"},
      {0x7FFFFFFFFFFFFFFFull, "                     Nan", "Nan"},
      {0xFFFFFFFFFFFFFFFFull, "                     Nan", "Nan"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(reel(D(c.bits)), c.console) << std::hex << c.bits;
    EXPECT_EQ(generale(D(c.bits), '.'), c.generale) << std::hex << c.bits;
  }
}

// Every layout at every exponent and length, against the rules applied to
// the digit generation's own digits, with either separator.
TEST(FormeGenerale, DispositionSelonLesRegles) {
  int longueurs[16] = {};
  for (double v : chaque_exposant_et_longueur()) {
    for (char ds : {'.', ','}) ASSERT_EQ(generale(v, ds), generale_selon_les_regles(v, ds)) << std::hex << B(v);
    ++longueurs[chiffres_du_decimal(v, 15).CHIFFRES.size()];
  }
  for (int m = 1; m <= 15; ++m) EXPECT_GT(longueurs[m], 600) << m;  // every exponent with every length
}

TEST(FormeReel, DispositionSelonLesRegles) {
  for (double v : chaque_exposant_et_longueur()) ASSERT_EQ(reel(v), reel_selon_les_regles(v)) << std::hex << B(v);
}

// The general form of the twin-vector file reads back through the file's
// parser to the double that the text itself gives.
// Into buffers of exactly the announced size, on the heap, so that a write
// past them shows under the address sanitizer.
TEST(FormeGenerale, TamponsExacts) {
  std::mt19937_64 g(5);
  auto r = std::make_unique<char[]>(LONG_FORME_REEL);
  auto t = std::make_unique<char[]>(Nombres::MAX_FORME_GENERALE);
  for (int i = 0; i < 200000; ++i) {
    // Uniform bit patterns, then values of every decimal size with few digits.
    double v = i % 2 ? D(g()) : std::ldexp(double(g() % 1000), int(g() % 120) - 60) * (g() % 2 ? 1 : -1);
    ASSERT_EQ(FORME_REEL(v, r.get()), 24);
    for (char ds : {'.', ','}) {
      int n = FORME_GENERALE(v, ds, t.get());
      ASSERT_TRUE(n >= 1 && n <= 22);
    }
  }
}

TEST(FormeGenerale, RelueParLAnalyseur) {
  std::mt19937_64 g(99);
  for (int i = 0; i < 20000; ++i) {
    double v = D(g());
    if (std::isnan(v)) continue;
    for (char ds : {'.', ','}) {
      std::string t = generale(v, ds);
      std::optional<double> r = ANALYSE_CHAMP(t, ds, ds == '.' ? ',' : '.');
      ASSERT_TRUE(r) << t;
      std::string u = t;
      for (char& ch : u)
        if (ch == ',') ch = '.';
      ASSERT_EQ(B(*r), B(*CONV_REEL(u))) << t;
      if (v != 0) {
        ASSERT_TRUE(std::signbit(*r) == std::signbit(v)) << t;
      }
    }
  }
}

// ---------------------------------------------------------------- integer conversion

TEST(ConvEntier, AcceptesDuTexte) {
  const struct {
    const char* texte;
    int64_t v;
  } cas[] = {
      {"42", 42},
      {"+42", 42},
      {"0042", 42},
      {"-7", -7},
      {"$1F", 31},
      {"x1f", 31},
      {"X1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"%101", 5},
      {"&17", 15},
      {"-$10", -16},
      {"$FFFFFFFFFFFFFFFF", -1},
      {"$8000000000000000", INT64_MIN},
      {"-$FFFFFFFFFFFFFFFF", 1},
      {"%1111111111111111111111111111111111111111111111111111111111111111", -1},
      {"&1777777777777777777777", -1},
      {"4294967298", 4294967298},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"0", 0},
      {"-0", 0},
      {"000", 0},
      {"$0", 0},
      {"$000000000000000000000000001", 1},
      {"00000000000000000000000000009223372036854775807", INT64_MAX},
      {" \t 12", 12},
      {"\t-12", -12},
  };
  for (const auto& c : cas) {
    std::optional<int64_t> r = CONV_ENTIER(c.texte);
    ASSERT_TRUE(r.has_value()) << c.texte;
    EXPECT_EQ(*r, c.v) << c.texte;
  }
}

TEST(ConvEntier, RejetesDuTexte) {
  const char* cas[] = {
      "4.0", "1e3", "12abc", "-", "+", "$", "0x", "%", "&", "%2", "&8", "9223372036854775808",
      "-9223372036854775809", "18446744073709551616", "$10000000000000000",
      "%10000000000000000000000000000000000000000000000000000000000000000", "&2000000000000000000000",
      "", " ", "\t", "--1", "+-1", "- 5", "1 ", "1 2", "$G", "0xg", "$-1", "+$", "0x0x1", "00x1", "1,5",
      "\n1",
  };
  for (const char* t : cas) EXPECT_FALSE(CONV_ENTIER(t).has_value()) << t;
  // The bytes on either side of the digits' runs ("/" and ":" around 0 to 9,
  // "@" and "G" around A to F, "`" and "g" around a to f) are no digit in any
  // radix, alone or after a digit.
  for (const char* prefixe : {"", "$", "0x", "%", "&"})
    for (const char* octet : {"/", ":", "@", "G", "`", "g"})
      for (const char* tete : {"", "1"}) {
        const std::string T = std::string(prefixe) + tete + octet;
        EXPECT_FALSE(CONV_ENTIER(T).has_value()) << T;
      }
  // A byte 0 inside the token is a character like any other.
  EXPECT_FALSE(CONV_ENTIER(std::string_view("12\0", 3)).has_value());
  // Reads nothing past the view: the 3 after the view's end is not taken.
  const char tampon[] = "123";
  EXPECT_EQ(CONV_ENTIER(std::string_view(tampon, 2)), 12);
  EXPECT_FALSE(CONV_ENTIER(std::string_view(tampon, 0)).has_value());
  // Nor a radix prefix right after a text that holds no digit (nothing, a
  // sign, blanks): the text is refused whatever follows it.
  for (const char* tete : {"", "-", "+", " ", " \t-"}) {
    for (const char* prefixe : {"$", "x", "X", "0x", "%", "&"}) {
      const std::string T = std::string(tete) + prefixe + "1";
      EXPECT_FALSE(CONV_ENTIER(std::string_view(T.data(), std::strlen(tete))).has_value())
          << "'" << tete << "' before '" << prefixe << "'";
    }
  }
  // Nor the blanks after a view of blanks alone: the skip of the leading
  // blanks stops at the view's end.
  for (const char* tete : {" ", "\t", " \t "}) {
    for (const char* apres : {" 7", "\t7", "  "}) {
      const std::string T = std::string(tete) + apres;
      EXPECT_FALSE(CONV_ENTIER(std::string_view(T.data(), std::strlen(tete))).has_value())
          << "'" << tete << "' before '" << apres << "'";
    }
  }
}

// ---------------------------------------------------------------- real conversion

TEST(ConvReel, AcceptesDuTexte) {
  const struct {
    std::string texte;
    uint64_t bits;
  } cas[] = {
      {"1.5", B(1.5)},
      {"-2", B(-2.0)},
      {"+.5", B(0.5)},
      {"5.", B(5.0)},
      {"00012", B(12.0)},
      {"1e3", B(1000.0)},
      {"1E+03", B(1000.0)},
      {"1.5E-3", B(0.0015)},
      {"1e400", PLUS_INF},
      {"-1e400", MOINS_INF},
      {"-1e-400", MOINS_ZERO},
      {"1e-400", 0},
      {"inf", PLUS_INF},
      {"INF", PLUS_INF},
      {"-Inf", MOINS_INF},
      {"+iNf", PLUS_INF},
      {"nan", NAN_LU},
      {"NaN", NAN_LU},
      {"-nan", NAN_LU},
      {"+NAN", NAN_LU},
      {"123456789012345678901234567890", B(1.2345678901234568e29)},
      {"1e+", B(1.0)},
      {"1e-", B(1.0)},
      {"-0", MOINS_ZERO},
      {"-.0", MOINS_ZERO},
      {"0", 0},
      {".", 0},
      {"-.", MOINS_ZERO},
      {"e5", 0},
      {"-e5", MOINS_ZERO},
      {".e0", 0},
      {"0e99999999999", 0},
      {"   1.5", B(1.5)},
      {"   -1.5", B(-1.5)},
      {"0.000", 0},
      {"000.000e5", 0},
      // The two roundings (19 digits, then the 64-bit product) at work: a
      // neighbour of the nearest double, zero where the smallest subnormal is
      // nearer; then the ends of the range.
      {"9.25611131711382e-100", 0x2B603243ECBD3CB4ull},
      {"2.4703282292062328e-324", 0},
      {"4.9406564584124654E-324", 1},
      {"1.7976931348623157E+308", B(DBL_MAX)},
      {"1.7976931348623159e308", PLUS_INF},
      {"1" + std::string(254, '0'), B(1e254)},
      // Exact integers up to 2^53: no product at all (T = 0).
      {"9007199254740992", 0x4340000000000000ull},
      // 2^53 + 1 is a tie between 2^53 and 2^53 + 2: to even, 2^53.
      {"9007199254740993", B(9007199254740992.0)},
      // 2^53 + 3 is a tie between 2^53 + 2 and 2^53 + 4: to even, 2^53 + 4.
      {"9007199254740995", B(9007199254740996.0)},
      {"2.2250738585072014E-308", B(DBL_MIN)},
  };
  for (const auto& c : cas) EXPECT_EQ(lu(CONV_REEL(c.texte)), c.bits) << c.texte << std::hex << " " << c.bits;
}

// The NaN that Nan reads as: sign bit set, and quiet by the target's own
// encoding, the one that the compiler's quiet NaN has (on legacy MIPS the top
// fraction bit set would make it signalling).
TEST(ConvReel, NanCalmeDeLaCible) {
  constexpr uint64_t EXPOSANT = 0x7FF0000000000000ull, BIT_CALME = 1ull << 51;
  const uint64_t CALME = B(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(NAN_LU >> 63, 1u);
  EXPECT_EQ(NAN_LU & EXPOSANT, EXPOSANT);
  EXPECT_NE(NAN_LU & ~(EXPOSANT | 1ull << 63), 0u);
  EXPECT_EQ(NAN_LU & BIT_CALME, CALME & BIT_CALME);
  EXPECT_EQ(B(-std::numeric_limits<double>::quiet_NaN()), NAN_LU);
}

TEST(ConvReel, RejetesDuTexte) {
  const char* cas[] = {
      "1,5", "1.5.2", "1..5", "1e", "1E", "1e--3", "1e+-3", "--1", "+-1", "-+1", "+", "-", "", " ", "   ", "abc",
      "Infinity", "infinity", "in", "nanx", "0x10", "$10", "1d3", "1.5 ", "1 5", " +", "E", "e", "-e", ".e", "1e5.", "1e5e5",
      "\t1.5", "1.5\t", "i nf", "1_000", "١", "+ 1", "1e 5", "1.5;2", "0x", "%101",
  };
  for (const char* t : cas) EXPECT_FALSE(CONV_REEL(t).has_value()) << "[" << t << "]";
  // The bytes next to the digits ("/" and ":") after leading zeros, after a
  // digit and after the point: no digit anywhere.
  for (const char* tete : {"0", "00", "-0", "5", "0.", "0.0", "5."})
    for (const char* octet : {"/", ":"})
      for (const char* suite : {"", ".", "e1", "5", ".5"}) {
        const std::string T = std::string(tete) + octet + suite;
        EXPECT_FALSE(CONV_REEL(T).has_value()) << "[" << T << "]";
      }
}

// Nothing past the text is read: zeros and digits right after a text of
// zeros alone (a sign before them or not) leave its value a zero.
TEST(ConvReel, RienAuDelaDUnTexteDeZeros) {
  for (const char* tete : {"0", "00", "-0", "+000"}) {
    for (const char* apres : {"0", "00", "05", "0.5", "0e5", "1"}) {
      const std::string T = std::string(tete) + apres;
      const std::optional<double> V = CONV_REEL(std::string_view(T.data(), std::strlen(tete)));
      ASSERT_TRUE(V.has_value()) << "[" << tete << "] before [" << apres << "]";
      EXPECT_EQ(B(*V), tete[0] == '-' ? MOINS_ZERO : 0) << "[" << tete << "] before [" << apres << "]";
    }
  }
}

// Nothing before the text is read either: a text of digits alone, or of
// digits and a point, whose bytes are preceded in memory by a point, a sign,
// a digit or an "e", has the value of the same text behind a blank (which
// takes every step), at every length from 1 to 24.
TEST(ConvReel, RienAvantLeTexte) {
  for (const char avant : {'.', '-', '+', '5', 'e'}) {
    for (size_t n = 1; n <= 24; ++n) {
      std::string chiffres;
      for (size_t i = 0; i < n; ++i) chiffres += char('1' + i % 9);
      for (const std::string& t : {chiffres, chiffres + ".", chiffres.substr(0, 1) + "." + chiffres.substr(1)}) {
        const std::string T = avant + t;
        const std::optional<double> V = CONV_REEL(std::string_view(T.data() + 1, t.size()));
        ASSERT_TRUE(V.has_value()) << "[" << avant << "] before [" << t << "]";
        EXPECT_EQ(B(*V), lu(CONV_REEL(" " + t))) << "[" << avant << "] before [" << t << "]";
      }
    }
  }
}

// An exponent mark without digits after a text with a point, at every length
// the window of the scientific texts holds: refused alone, while a sign after
// it leaves the mantissa's value. Each text in storage of its exact size, so
// that the sanitizer build sees a read past the mark.
TEST(ConvReel, MarqueDExposantSansChiffres) {
  for (const char* suffixe : {"e", "E", "e+", "E-"}) {
    for (size_t n = 9; n <= 24; ++n) {
      const size_t zeros = n - 2 - std::strlen(suffixe);
      for (const std::string& tete : {std::string("1."), std::string("-1.")}) {
        const std::string t = tete + std::string(zeros, '0') + suffixe;
        const auto exacte = std::make_unique<char[]>(t.size());
        std::memcpy(exacte.get(), t.data(), t.size());
        const std::optional<double> v = CONV_REEL(std::string_view(exacte.get(), t.size()));
        if (std::strlen(suffixe) == 1) {
          EXPECT_FALSE(v.has_value()) << "[" << t << "]";
        } else {
          EXPECT_EQ(v, tete[0] == '-' ? -1.0 : 1.0) << "[" << t << "]";
        }
      }
    }
  }
}

// The texts at the edges of the sixteen-byte windows, each in storage of its
// exact size (so that the sanitizer build sees a read before or after it):
// digits alone, a point first, a point text, and the scientific form with 12
// to 16 fraction digits and each size of exponent, signed or not. Each has the
// value of the same text behind a blank, which takes every step.
TEST(ConvReel, BordsDesFenetres) {
  std::vector<std::string> textes;
  for (size_t n = 8; n <= 21; ++n) {
    std::string chiffres;
    for (size_t i = 0; i < n; ++i) chiffres += char('1' + i % 9);
    textes.push_back(chiffres);
    textes.push_back("." + chiffres);
    textes.push_back("-" + chiffres.substr(0, 1) + "." + chiffres.substr(1));
  }
  for (size_t f = 12; f <= 16; ++f)
    for (const char* exposant : {"e5", "E-17", "e+308", "E125", "e-300"})
      for (const char* signe : {"", "-", "+"})
        textes.push_back(signe + std::string("7.") + std::string("1234567890123456").substr(0, f) + exposant);
  for (const std::string& t : textes) {
    const auto exacte = std::make_unique<char[]>(t.size());
    std::memcpy(exacte.get(), t.data(), t.size());
    const std::optional<double> v = CONV_REEL(std::string_view(exacte.get(), t.size()));
    ASSERT_TRUE(v.has_value()) << "[" << t << "]";
    EXPECT_EQ(B(*v), lu(CONV_REEL(" " + t))) << "[" << t << "]";
  }
}

// The exponent saturates at 100000, and the decimal exponent T at +-1000.
TEST(ConvReel, ExposantSature) {
  EXPECT_EQ(lu(CONV_REEL("1e308")), B(1e308));
  EXPECT_EQ(lu(CONV_REEL("0.001e311")), B(1e308));
  EXPECT_EQ(lu(CONV_REEL("1e309")), PLUS_INF);
  EXPECT_EQ(lu(CONV_REEL("1e432")), PLUS_INF);
  EXPECT_EQ(lu(CONV_REEL("1e433")), PLUS_INF);
  EXPECT_EQ(lu(CONV_REEL("1e99999")), PLUS_INF);
  EXPECT_EQ(lu(CONV_REEL("1e100000")), PLUS_INF);
  EXPECT_EQ(lu(CONV_REEL("1e99999999999999999999999")), PLUS_INF);
  EXPECT_EQ(lu(CONV_REEL("1e-99999999999999999999999")), 0);
  // A huge exponent against a long run of fraction zeros: Z = 100000 or more
  // always gives infinity, even when the digits would bring T back.
  EXPECT_EQ(lu(CONV_REEL("0." + std::string(200, '0') + "1e100000")), PLUS_INF);
  // Below the saturation the exponent and the digits add up exactly.
  EXPECT_EQ(lu(CONV_REEL("0." + std::string(200, '0') + "1e99999")), PLUS_INF);
  EXPECT_EQ(lu(CONV_REEL("0." + std::string(200, '0') + "15e201")), B(1.5));
  EXPECT_EQ(lu(CONV_REEL("1" + std::string(250, '0') + "e-250")), B(1.0));
  // And the other way: Z = -100000 or less always gives zero, even when a long
  // run of integer digits would bring T up beyond the largest double.
  EXPECT_EQ(lu(CONV_REEL("1" + std::string(100500, '0') + "e-100000")), 0);
  EXPECT_EQ(lu(CONV_REEL("-1" + std::string(100500, '0') + "e-100000")), MOINS_ZERO);
  EXPECT_EQ(lu(CONV_REEL("1" + std::string(100500, '0') + "e-99999")), PLUS_INF);
  // The exponent's value stops at its first 6 digits, the first value of
  // 100000 or more: with 101519 integer digits (M takes 19, D = 101500),
  // T = D + Z is 1000 (infinity) for the digits 100500 whatever follows
  // them, and 999 (zero, Z being saturated) for 100501, at every length of
  // the exponent.
  struct Sature {
    const char* exposant;
    uint64_t bits;
  };
  for (const Sature& c : {Sature{"e-100500", PLUS_INF}, Sature{"e-100501", 0}, Sature{"e-1005000", PLUS_INF},
                          Sature{"e-1005019", 0}, Sature{"e-10050099", PLUS_INF}, Sature{"e-10050100", 0},
                          Sature{"e-100500999", PLUS_INF}, Sature{"e-100501000", 0}})
    EXPECT_EQ(lu(CONV_REEL("1" + std::string(101518, '0') + c.exposant)), c.bits) << c.exposant;
  // Later exponent digits must still be digits.
  EXPECT_EQ(lu(CONV_REEL("1e1000000x")), REJET);
  // Zero with an exponent of any size.
  EXPECT_EQ(lu(CONV_REEL("-0e100000")), MOINS_ZERO);
  // The smallest scalings: n = 17 at T = -467 still scales, n above 17 is
  // zero at once (no power of ten beyond 10^-17 is looked up).
  EXPECT_EQ(lu(CONV_REEL("1e-467")), 0);
  EXPECT_EQ(lu(CONV_REEL("1e-468")), 0);
  EXPECT_EQ(lu(CONV_REEL("-1e-468")), MOINS_ZERO);
  // Subnormal results far from any half-way point: 4e-324 is nearest to one
  // unit (4.94e-324), 7.5e-324 to two units (9.88e-324; the half-way point is
  // 7.41e-324), 2e-324 to zero (below 2.47e-324).
  EXPECT_EQ(lu(CONV_REEL("4e-324")), 1);
  EXPECT_EQ(lu(CONV_REEL("7.5e-324")), 2);
  EXPECT_EQ(lu(CONV_REEL("2e-324")), 0);
  EXPECT_EQ(lu(CONV_REEL("-4e-324")), MOINS_ZERO | 1);
}

// The cores work in integers: no floating-point flag at all, not even
// inexact, comes up while they convert.
TEST(NombresChiffres, AucunDrapeauFlottant) {
  std::mt19937_64 g(3);
  std::vector<double> v;
  std::vector<std::string> textes;
  char t[64];
  for (int i = 0; i < 20000; ++i) {
    v.push_back(D(g()));
    std::snprintf(t, sizeof t, "%.17g", v.back());
    textes.push_back(t);
  }
  for (const char* x : {"1e400", "-1e-400", "2.4703282292062328e-324", "1.7976931348623159e308", "inf", "nan",
                        "4.9406564584124654E-324", "123456789012345678901234567890"})
    textes.push_back(x);
  std::feclearexcept(FE_ALL_EXCEPT);
  uint64_t cumul = 0;
  char s[32];
  for (double x : v) cumul += uint64_t(FORME_REEL(x, s)) + uint64_t(FORME_GENERALE(x, ',', s));
  for (const auto& x : textes) cumul += lu(CONV_REEL(x)) + lu(ANALYSE_CHAMP(x, '.', ','));
  const int drapeaux = std::fetestexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(drapeaux, 0) << cumul;
}

// ---------------------------------------------------------------- file parser

struct CasChamp {
  std::string texte;
  uint64_t bits;  // REJET when the parse fails
};

static void verifie_champs(const std::vector<CasChamp>& cas, char ds, char ts) {
  for (const auto& c : cas)
    EXPECT_EQ(lu(ANALYSE_CHAMP(c.texte, ds, ts)), c.bits)
        << "[" << c.texte << "] DS '" << ds << "' TS '" << ts << "'" << std::hex << " " << c.bits;
}

TEST(AnalyseChamp, PointEtVirgule) {
  verifie_champs(
      {
          {"1.5", B(1.5)},
          {"+1.5", B(1.5)},
          {"0001.500", B(1.5)},
          {" 1.5 ", B(1.5)},
          {"\t 1.5\t\r", B(1.5)},
          {".5", B(0.5)},
          {"5.", B(5.0)},
          {"1e3", B(1000.0)},
          {"1E+03", B(1000.0)},
          {"1E+", B(1.0)},
          {"1E-", B(1.0)},
          {"-0", MOINS_ZERO},
          {"Inf", PLUS_INF},
          {"+INF", PLUS_INF},
          {"iNf", PLUS_INF},
          {"-Inf", MOINS_INF},
          {"Nan", NAN_LU},
          {"NaN", NAN_LU},
          {"-NaN", NAN_LU},
          {"1e400", PLUS_INF},
          {"1e-400", 0},
          {".", 0},
          {"e3", 0},
          {"12", B(12.0)},
          {"1E20", B(1e20)},
          {std::string("1.5\0xyz", 7), B(1.5)},  // a byte 0 ends the text
          {std::string("1,5\0", 4), REJET},      // TS before the byte 0
          {std::string("1.5\0,", 5), B(1.5)},    // TS after it is not seen
          {"", REJET},
          {"   ", REJET},
          {"-", REJET},
          {"+", REJET},
          {"abc", REJET},
          {"1e", REJET},
          {"1.5.2", REJET},
          {"1 5", REJET},
          {"1,5", REJET},
          {"1,234.5", REJET},
          {"0x10", REJET},
          {"1d3", REJET},
          {"Infinity", REJET},
          {"1.5;2", REJET},
          {"2;3", REJET},
          {"\xEF\xBB\xBF" "1.5", REJET},  // a byte-order mark
          {std::string("\0", 1), REJET},
      },
      '.', ',');
}

TEST(AnalyseChamp, VirguleEtPoint) {
  verifie_champs(
      {
          {"1,5", B(1.5)},
          {"3,14", B(3.14)},
          {" -2,5 ", B(-2.5)},
          {",5", B(0.5)},
          {"12", B(12.0)},
          {"1E20", B(1e20)},
          {"1,5E-3", B(0.0015)},
          {"1.5", REJET},
          {"1.000", REJET},
          {"1,5,2", REJET},
          {"Inf", PLUS_INF},
          {"", REJET},
      },
      ',', '.');
}

TEST(AnalyseChamp, VirguleEtBlanc) {
  verifie_champs(
      {
          {"1,5", B(1.5)},
          {" 1,5", REJET},
          {"1,5 ", REJET},
          {"1 000,5", REJET},
          {"\t1,5\t", B(1.5)},  // a tab is not the thousands separator
          {"1.5", REJET},
      },
      ',', ' ');
}

// A blank as thousands separator beside ".": blanks anywhere refuse the
// field, the leading ones too, which the conversion alone would skip; other
// bytes up to 32 are trimmed.
TEST(AnalyseChamp, PointEtBlanc) {
  verifie_champs(
      {
          {"1.5", B(1.5)},
          {" 1.5", REJET},
          {"1.5 ", REJET},
          {"1 000.5", REJET},
          {"\t1.5\r", B(1.5)},
          {"-2.5E-3", B(-0.0025)},
          {"1,5", REJET},
      },
      '.', ' ');
}

// A decimal separator and a thousands separator that are the same byte: the
// thousands test does not apply.
TEST(AnalyseChamp, SeparateursEgaux) {
  verifie_champs({{"1,5", B(1.5)}, {"1,5,2", REJET}, {"1.5", REJET}}, ',', ',');
  verifie_champs({{"1.5", B(1.5)}, {"1.5.2", REJET}, {"1,5", REJET}}, '.', '.');
}

// The 255-byte limit applies after trimming, before the conversion.
TEST(AnalyseChamp, LongueurLimite) {
  const std::string n255 = "1" + std::string(254, '0');
  EXPECT_EQ(lu(ANALYSE_CHAMP(n255, '.', ',')), B(1e254));
  EXPECT_EQ(lu(ANALYSE_CHAMP("   " + n255 + "\t\t", '.', ',')), B(1e254));
  EXPECT_EQ(lu(ANALYSE_CHAMP(n255 + "0", '.', ',')), REJET);
  EXPECT_EQ(lu(ANALYSE_CHAMP("1." + std::string(253, '0'), '.', ',')), B(1.0));
  EXPECT_EQ(lu(ANALYSE_CHAMP("1," + std::string(253, '0'), ',', '.')), B(1.0));
  EXPECT_EQ(lu(ANALYSE_CHAMP("1," + std::string(254, '0'), ',', '.')), REJET);
}

// A field that holds the thousands separator is refused, whatever byte it is
// and wherever it stands: in front, inside, at the end, or in place of a byte
// of an accepted number. So the bytes that the conversion alone would take
// are refused too: " 1.5" under a blank, "1e5" under "e", "inf" under "i".
TEST(AnalyseChamp, MilliersRefusesPartout) {
  const char* const NOMBRES[] = {"+1.5", "1E5", "-Inf", "+Nan", "1.5E-3"};
  for (char DS : {'.', ','}) {
    for (int O = 1; O < 256; ++O) {
      const char TS = char(O);
      if (TS == DS) continue;
      for (const char* N : NOMBRES) {
        std::string NOMBRE = N;
        for (char& C : NOMBRE)
          if (C == '.') C = DS;
        const bool TENU = NOMBRE.find(TS) != std::string::npos;
        EXPECT_EQ(lu(ANALYSE_CHAMP(NOMBRE, DS, TS)) == REJET, TENU) << NOMBRE << " TS " << O;
        for (size_t I = 0; I <= NOMBRE.size(); ++I) {
          std::string DEDANS = NOMBRE, A_LA_PLACE = NOMBRE;
          DEDANS.insert(I, 1, TS);
          EXPECT_EQ(lu(ANALYSE_CHAMP(DEDANS, DS, TS)), REJET) << "[" << DEDANS << "] TS " << O;
          if (I == NOMBRE.size()) continue;
          A_LA_PLACE[I] = TS;
          EXPECT_EQ(lu(ANALYSE_CHAMP(A_LA_PLACE, DS, TS)), REJET) << "[" << A_LA_PLACE << "] TS " << O;
        }
      }
    }
  }
  EXPECT_EQ(lu(ANALYSE_CHAMP(" 1.5", '.', ' ')), REJET);
  EXPECT_EQ(lu(ANALYSE_CHAMP("1e5", '.', 'e')), REJET);
}

// The 255-byte limit under decimal separators other than the point, where
// the separator is put in place of the point in a copy of the field: 255
// bytes after trimming are read, with the separator first, inside or last;
// 256 are not.
TEST(AnalyseChamp, LongueurLimiteSousUnAutreSeparateur) {
  for (char DS : {',', '\'', ' ', '\xB7'}) {
    const std::string ds(1, DS);
    const std::string zeros253(253, '0');
    const std::string bords = "\x01\x1f";  // trimmed, and neither DS nor a blank
    const struct {
      std::string TEXTE;
      uint64_t ATTENDU;
    } CAS[] = {
        {"1" + ds + zeros253, B(1.0)},
        {bords + "1" + ds + zeros253 + bords, B(1.0)},
        {ds + "5" + zeros253, B(0.5)},
        {"1" + zeros253 + ds, B(1e253)},
        {"-" + ds + "5" + std::string(252, '0'), B(-0.5)},
        {"1" + ds + zeros253 + "0", REJET},
        {ds + "5" + zeros253 + "0", REJET},
        {"1" + zeros253 + "0" + ds, REJET},
    };
    for (const auto& C : CAS)
      EXPECT_EQ(lu(ANALYSE_CHAMP(C.TEXTE, DS, DS == ',' ? '.' : ',')), C.ATTENDU)
          << "DS " << int((unsigned char)DS) << " size " << C.TEXTE.size();
  }
}

// The bytes that can stand inside a number, as the separators' rules use
// them: those that can take the place of a byte after the first of an
// accepted text and leave it accepted, found by converting.
TEST(AnalyseChamp, OctetsDesNombres) {
  for (int O = 0; O < 256; ++O) {
    bool PRIS = false;
    for (std::string TEXTE : {"1.5E+5", "1.5E-5", "-Inf", "-Nan"})
      for (size_t I = 1; I < TEXTE.size(); ++I) {
        std::string T = TEXTE;
        T[I] = char(O);
        PRIS = PRIS || CONV_REEL(T).has_value();
      }
    EXPECT_EQ(DANS_UN_NOMBRE(char(O)), PRIS) << O;
    // The conversion accepts those, and the blank it skips in front.
    EXPECT_EQ(ADMIS_PAR_CONVERSION(char(O)), PRIS || O == ' ') << O;
  }
}

TEST(AnalyseChamp, Message) {
  EXPECT_EQ(MESSAGE_CHAMP(""), "\"\" is an invalid float");
  EXPECT_EQ(MESSAGE_CHAMP("2;3"), "\"2;3\" is an invalid float");
  EXPECT_EQ(MESSAGE_CHAMP(" 1,5 "), "\" 1,5 \" is an invalid float");
  // The field as cut from the line, a byte 0 and all.
  EXPECT_EQ(MESSAGE_CHAMP(std::string_view("a\0b", 3)), std::string("\"a\0b\" is an invalid float", 25));
}

// An empty field given as a view without storage (as an empty line yields):
// rejected like any empty text, and the sanitizer build sees no null pointer
// reach the byte search.
TEST(AnalyseChampVide, VueSansStockage) {
  EXPECT_FALSE(ANALYSE_CHAMP(std::string_view(), '.', ',').has_value());
  EXPECT_FALSE(ANALYSE_CHAMP(std::string_view(), ',', '.').has_value());
}

namespace {

// The parser's first three rules one after the other: the text cut at its
// first byte 0, refused for a TS (one that differs from DS) anywhere, then,
// under a DS other than ".", for a "."; the rest is the parser's own. Used to
// check the single scan that does the three at once.
std::optional<double> CHAMP_MODELE(std::string_view c, char ds, char ts) {
  const size_t z = c.find('\0');
  if (z != std::string_view::npos) c = c.substr(0, z);
  if (ts != ds && c.find(ts) != std::string_view::npos) return std::nullopt;
  if (ds != '.' && c.find('.') != std::string_view::npos) return std::nullopt;
  return ANALYSE_CHAMP(c, ds, ts);  // c now holds no byte that the scan stops at
}

}  // namespace

// Fields of 0 to 48 bytes from an alphabet rich in the bytes the scan looks
// for, in exact-size storage (the sanitizer build sees any read past it), under
// each separator pair: the same outcome as the steps taken one by one.
TEST(AnalyseChamp, UnParcoursPourTroisEtapes) {
  const std::string alphabet = std::string("0123456789.,;e- \t", 17) + std::string(1, '\0');
  const std::pair<char, char> paires[] = {{'.', ','}, {',', '.'}, {',', ' '}, {'.', ' '}, {',', ','}, {'.', '.'}};
  std::mt19937 g(2026);
  for (int k = 0; k < 40000; ++k) {
    const size_t n = g() % 49;
    auto texte = std::make_unique<char[]>(n ? n : 1);
    // Mostly digits, so that some fields are numbers; a stop byte now and then.
    for (size_t i = 0; i < n; ++i) texte[i] = g() % 3 ? char('0' + g() % 10) : alphabet[g() % alphabet.size()];
    const std::string_view c(texte.get(), n);
    for (auto [ds, ts] : paires)
      ASSERT_EQ(lu(ANALYSE_CHAMP(c, ds, ts)), lu(CHAMP_MODELE(c, ds, ts)))
          << "[" << std::string(c) << "] n " << n << " DS '" << ds << "' TS '" << ts << "'";
  }
}
