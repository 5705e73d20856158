// The number cores against exact references written here (big integers, no
// floating point), over random doubles and over the decimal texts of
// tests/data/parse-number-fxx (a public reference corpus; see its PROVENANCE).
//
// The references give the correctly rounded results, and, from the bounds of
// the errors of the 64-bit powers and products, the exact set of results the
// rules allow (mostly one). What is checked:
// - digit generation, 17 digits: the correctly rounded digits while no scaling
//   is needed (binary exponent of the 64-bit significand between -61 and 0);
//   after scaling, within the allowed set, so at most one unit off in the 17th
//   digit; 15 digits: the 17 rounded half up on the 16th;
// - general real form: its 15 digits within one unit of the correctly rounded
//   ones; read back, the same double by both readers and with either
//   separator, an allowed double, and written again, the same text;
// - console real form: read back, the very same double inside the unscaled
//   range; elsewhere an allowed double within one unit in the last place;
// - real text conversion: an allowed double for every text of the data, at
//   most one unit in the last place from the correctly rounded one, each
//   difference put down to the 19-digit significand, the scaled product, or
//   (subnormal results) the rounding to 53 bits before the subnormal's own;
//   texts whose 20th digit alone decides; acceptance against the grammar.
// Counts go to standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "nombres/AnalyseChamp.h"
#include "nombres/FormeGenerale.h"
#include "nombres/FormesConsole.h"
#include "nombres/Decimal.h"
#include "nombres/Produit.h"
#include "tests/unit/commun/ChiffresDesFormes.h"
#include "nombres/ConvReel.h"

namespace {

constexpr uint64_t SIGNE = 1ull << 63;
constexpr uint64_t INFINI = 0x7FF0000000000000ull;
constexpr uint64_t PLUS_PETIT_NORMAL = 0x0010000000000000ull;

uint64_t bits_de(double v) { return std::bit_cast<uint64_t>(v); }
double depuis_bits(uint64_t b) { return std::bit_cast<double>(b); }

// Doubles in the order of their values, one step per representable number
// (so +0 and -0 meet, and the largest double is one step below infinity).
int64_t ordonne(uint64_t b) {
  return (b & SIGNE) ? -static_cast<int64_t>(b & ~SIGNE) : static_cast<int64_t>(b);
}
int64_t ecart_ulp(uint64_t a, uint64_t b) {
  int64_t d = ordonne(a) - ordonne(b);
  return d < 0 ? -d : d;
}

uint64_t puissance10(int n) {
  uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

std::string hex(uint64_t b) {
  char t[20];
  std::snprintf(t, sizeof t, "%016llX", static_cast<unsigned long long>(b));
  return t;
}

// ---------------------------------------------------------------------------
// Exact decimal expansion of a double: base 10^9 limbs, least significant first.

using Decimal = std::vector<uint32_t>;

void dec_multiplier(Decimal& d, uint32_t m) {
  uint64_t retenue = 0;
  for (uint32_t& l : d) {
    uint64_t p = static_cast<uint64_t>(l) * m + retenue;
    l = static_cast<uint32_t>(p % 1000000000u);
    retenue = p / 1000000000u;
  }
  while (retenue) {
    d.push_back(static_cast<uint32_t>(retenue % 1000000000u));
    retenue /= 1000000000u;
  }
}

struct Arrondi {
  uint64_t N;  // exactly P digits, N >= 10^(P-1)
  int X;       // |x| ~ N * 10^(X - P + 1)
};

// The exact decimal digits of N * 2^e2 (N > 0, given in base 10^9), without
// leading zeros; X is the decimal exponent of the first digit.
std::string developpement(Decimal N, int e2, int& X) {
  // N * 2^e2 is N * 2^e2 * 10^0, or N * 5^-e2 * 10^e2.
  int e10 = 0;
  if (e2 >= 0) {
    for (int k = e2; k > 0; k -= 31) dec_multiplier(N, 1u << std::min(k, 31));
  } else {
    e10 = e2;
    for (int k = -e2; k > 0; k -= 13) {
      uint32_t p = 1;
      for (int i = 0; i < std::min(k, 13); ++i) p *= 5;
      dec_multiplier(N, p);
    }
  }
  while (!N.empty() && N.back() == 0) N.pop_back();
  std::string s = std::to_string(N.back());
  for (size_t i = N.size() - 1; i-- > 0;) {
    char t[10];
    std::snprintf(t, sizeof t, "%09u", N[i]);
    s += t;
  }
  X = static_cast<int>(s.size()) - 1 + e10;
  return s;
}

std::string developpement(uint64_t m, int e2, int& X) {
  return developpement(Decimal{static_cast<uint32_t>(m % 1000000000u),
                               static_cast<uint32_t>(m / 1000000000u % 1000000000u),
                               static_cast<uint32_t>(m / 1000000000000000000u)},
                       e2, X);
}

// The digits s (first digit at 10^X) rounded half to even to P digits.
Arrondi arrondir_chiffres(const std::string& s, int X, int P) {
  Arrondi r{0, X};
  for (int i = 0; i < P; ++i) r.N = r.N * 10 + (i < static_cast<int>(s.size()) ? s[i] - '0' : 0);
  int suivant = P < static_cast<int>(s.size()) ? s[P] - '0' : 0;
  bool reste = s.size() > static_cast<size_t>(P) + 1 &&
               s.find_first_not_of('0', P + 1) != std::string::npos;
  if (suivant > 5 || (suivant == 5 && (reste || (r.N & 1)))) {
    if (++r.N == puissance10(P)) { r.N /= 10; ++r.X; }
  }
  return r;
}

// Significand and binary exponent of a finite non-zero double: |x| = m * 2^e2.
void decomposer_double(double x, uint64_t& m, int& e2) {
  uint64_t b = bits_de(x) & ~SIGNE;
  int q = static_cast<int>(b >> 52);
  m = b & ((1ull << 52) - 1);
  if (q) m |= 1ull << 52;
  e2 = (q ? q : 1) - 1075;
}

// The magnitude of a finite non-zero double rounded half to even to P
// significant digits, from its exact decimal expansion.
Arrondi reference_arrondie(double x, int P) {
  uint64_t m;
  int e2, X;
  decomposer_double(x, m, e2);
  std::string s = developpement(m, e2, X);
  return arrondir_chiffres(s, X, P);
}

// Scaling carries |x| * 10^K within a factor 1 +- 3 * 2^-64 (the power of ten
// within half a unit of 2^63, the product within half a unit of 2^62 plus the
// dropped low 32 bits), then the exact digits are rounded: the 17-digit results
// the rules allow run from the rounding of the lower end to that of the upper.
constexpr uint32_t EPS_CHIFFRES_2_80 = 3u * (1u << 16) + 1;  // that factor's 3 * 2^-64, times 2^80, rounded up

void bornes17(double x, Arrondi& bas, Arrondi& haut) {
  uint64_t m;
  int e2, X;
  decomposer_double(x, m, e2);
  for (int signe : {-1, 1}) {
    // m * (2^80 +- eps), in base 10^9, times 2^(e2 - 80).
    Decimal N{static_cast<uint32_t>(m % 1000000000u), static_cast<uint32_t>(m / 1000000000u % 1000000000u),
              static_cast<uint32_t>(m / 1000000000000000000u)};
    Decimal Ne = N;
    dec_multiplier(Ne, EPS_CHIFFRES_2_80);
    for (int i = 0; i < 4; ++i) dec_multiplier(N, 1u << 20);
    // N +- Ne, limb by limb in base 10^9.
    int64_t retenue = 0;
    for (size_t i = 0; i < N.size(); ++i) {
      int64_t v = static_cast<int64_t>(N[i]) + signe * static_cast<int64_t>(i < Ne.size() ? Ne[i] : 0) + retenue;
      retenue = v < 0 ? -1 : v / 1000000000;
      N[i] = static_cast<uint32_t>(v - retenue * 1000000000);
    }
    if (retenue > 0) N.push_back(static_cast<uint32_t>(retenue));
    std::string s = developpement(N, e2 - 80, X);
    (signe < 0 ? bas : haut) = arrondir_chiffres(s, X, 17);
  }
}

bool avant(Arrondi a, Arrondi b) { return a.X < b.X || (a.X == b.X && a.N < b.N); }

// Digits that a form shows, padded with zeros to P digits.
Arrondi complete(const TChiffresLus& c, int P) {
  Arrondi r{0, c.X};
  const int m = static_cast<int>(c.CHIFFRES.size());
  for (int i = 0; i < P; ++i) r.N = r.N * 10 + (i < m ? c.CHIFFRES[i] - '0' : 0);
  return r;
}

// Distance between two P-digit decimals in units of the last digit of r,
// rounded up; decades more than one apart count as far off.
// Both have at most 17 digits: ten times either fits in 63 bits.
int64_t unites_ecart(Arrondi a, Arrondi r) {
  if (a.X > r.X + 1 || r.X > a.X + 1) return 1000;
  int m = std::min(a.X, r.X);
  int64_t A = static_cast<int64_t>(a.N), R = static_cast<int64_t>(r.N);
  if (a.X > m) A *= 10;
  if (r.X > m) R *= 10;
  int64_t d = A > R ? A - R : R - A;
  if (r.X > m) d = (d + 9) / 10;
  return d;
}

// The unscaled range of the digit generation: the 64-bit significand's binary
// exponent q - 1086 between -61 and 0, i.e. 4 <= |x| < 2^64.
bool plage_exacte(double x) {
  int q = static_cast<int>((bits_de(x) >> 52) & 0x7FF);
  return q >= 1025 && q <= 1086;
}

// ---------------------------------------------------------------------------
// Exact rounding of positive rationals to doubles: base 2^32 limbs.

using Grand = std::vector<uint32_t>;

void g_normaliser(Grand& g) { while (!g.empty() && g.back() == 0) g.pop_back(); }

Grand g_de(uint64_t v) {
  Grand g{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
  g_normaliser(g);
  return g;
}

void g_multiplier(Grand& g, uint32_t m) {
  uint64_t retenue = 0;
  for (uint32_t& l : g) {
    uint64_t p = static_cast<uint64_t>(l) * m + retenue;
    l = static_cast<uint32_t>(p);
    retenue = p >> 32;
  }
  if (retenue) g.push_back(static_cast<uint32_t>(retenue));
  g_normaliser(g);
}

void g_ajouter(Grand& g, uint32_t a) {
  for (size_t i = 0; a && i < g.size(); ++i) {
    uint64_t s = static_cast<uint64_t>(g[i]) + a;
    g[i] = static_cast<uint32_t>(s);
    a = static_cast<uint32_t>(s >> 32);
  }
  if (a) g.push_back(a);
}

Grand g_plus(const Grand& a, const Grand& b) {
  Grand s(std::max(a.size(), b.size()) + 1, 0u);
  uint64_t retenue = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    retenue += static_cast<uint64_t>(i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
    s[i] = static_cast<uint32_t>(retenue);
    retenue >>= 32;
  }
  g_normaliser(s);
  return s;
}

Grand g_moins(const Grand& a, const Grand& b) {  // a >= b
  Grand d = a;
  int64_t emprunt = 0;
  for (size_t i = 0; i < d.size(); ++i) {
    int64_t v = static_cast<int64_t>(d[i]) - (i < b.size() ? b[i] : 0) - emprunt;
    emprunt = v < 0;
    d[i] = static_cast<uint32_t>(v + (emprunt ? (1ll << 32) : 0));
  }
  g_normaliser(d);
  return d;
}

void g_fois_puissance10(Grand& g, int n) {
  for (; n >= 9; n -= 9) g_multiplier(g, 1000000000u);
  if (n > 0) g_multiplier(g, static_cast<uint32_t>(puissance10(n)));
}

void g_decaler(Grand& g, int n) {
  if (g.empty() || n <= 0) return;
  g.insert(g.begin(), static_cast<size_t>(n / 32), 0u);
  int r = n % 32;
  if (r) {
    uint32_t haut = 0;
    for (uint32_t& l : g) {
      uint32_t nouveau = (l << r) | haut;
      haut = l >> (32 - r);
      l = nouveau;
    }
    if (haut) g.push_back(haut);
  }
}

Grand g_fois64(const Grand& g, uint64_t q) {
  Grand bas = g, haut = g;
  g_multiplier(bas, static_cast<uint32_t>(q));
  g_multiplier(haut, static_cast<uint32_t>(q >> 32));
  g_decaler(haut, 32);
  return g_plus(bas, haut);
}

int g_comparer(const Grand& a, const Grand& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

int g_bits(const Grand& g) { return g.empty() ? 0 : 32 * static_cast<int>(g.size()) - std::countl_zero(g.back()); }

// g's top limbs (three at most) as a floating value v, with g ~ v * 2^x: v
// stays below 2^96 whatever g, well inside the range of any long double (a
// double on 32-bit ARM, whose range 10^432 would leave).
long double g_approche(const Grand& g, int& x) {
  const size_t k = std::min<size_t>(3, g.size());
  long double v = 0;
  for (size_t i = 0; i < k; ++i) v = v * 4294967296.0L + g[g.size() - 1 - i];
  x = 32 * static_cast<int>(g.size() - k);
  return v;
}

// floor(a / b) estimated from the top limbs, for a quotient below 2^63:
// within a few units in the floating type's last place.
uint64_t g_estimer(const Grand& a, const Grand& b) {
  int xa, xb;
  const long double va = g_approche(a, xa), vb = g_approche(b, xb);
  const long double r = std::ldexp(va / vb, xa - xb);
  return r < 1 ? 0 : r >= 0x1p63L ? 1ull << 63 : static_cast<uint64_t>(r);
}

// floor(A / (B * 2^e)), below 2^62, and the sign of the remainder against half
// the divisor (-1 below, 0 exactly half, +1 above).
uint64_t quotient(const Grand& A, const Grand& B, int e, int& moitie) {
  Grand a = A, b = B;
  if (e >= 0) g_decaler(b, e); else g_decaler(a, -e);
  // A guess, then put right by the estimated excess or shortfall: each round
  // leaves a few parts in 2^50 of the error before (2^60 with an 80-bit
  // long double), so a round or two.
  uint64_t q = g_estimer(a, b);
  Grand p = g_fois64(b, q);
  while (g_comparer(p, a) > 0) {
    const uint64_t d = std::min(q, std::max<uint64_t>(1, g_estimer(g_moins(p, a), b)));
    q -= d;
    p = g_moins(p, g_fois64(b, d));
  }
  for (;;) {
    const Grand r = g_moins(a, p);
    if (g_comparer(r, b) < 0) break;
    uint64_t d = g_estimer(r, b);
    d = d > 1 ? d - d / (1u << 20) - 1 : 1;  // below floor(r / b): p stays at or below a
    q += d;
    p = g_plus(p, g_fois64(b, d));
  }
  Grand reste = g_moins(a, p);
  g_decaler(reste, 1);
  moitie = g_comparer(reste, b);
  return q;
}

bool vers_le_haut(uint64_t q, int moitie) { return moitie > 0 || (moitie == 0 && (q & 1)); }

// The double of A / B (positive), rounded half to even to 53 bits; below the
// normal range then either rounded once more, half to even, to the subnormal's
// precision (`deux_fois`) or rounded once, directly to that precision.
uint64_t arrondir(const Grand& A, const Grand& B, bool deux_fois) {
  int e = g_bits(A) - g_bits(B) - 53, moitie;
  uint64_t q = quotient(A, B, e, moitie);  // in [2^52, 2^54)
  if (q >> 53) q = quotient(A, B, ++e, moitie);
  if (e < -1074 && !deux_fois) {
    q = quotient(A, B, -1074, moitie);
    return q + vers_le_haut(q, moitie);  // 2^52 is the smallest normal's bits
  }
  q += vers_le_haut(q, moitie);
  if (q >> 53) { q >>= 1; ++e; }
  if (e < -1074) {
    int s = -1074 - e;
    if (s > 54) return 0;
    uint64_t reste = q & ((1ull << s) - 1), demi = 1ull << (s - 1);
    q >>= s;
    return q + (reste > demi || (reste == demi && (q & 1)));
  }
  if (e > 971) return INFINI;
  return static_cast<uint64_t>(e + 1075) << 52 | (q & ((1ull << 52) - 1));
}

// A positive decimal N * 10^T.
struct Dec {
  Grand N;
  int T;
};

uint64_t arrondir(const Dec& d, bool deux_fois) {
  if (d.N.empty()) return 0;
  Grand A = d.N, B{1};
  if (d.T > 0) g_fois_puissance10(A, d.T); else g_fois_puissance10(B, -d.T);
  return arrondir(A, B, deux_fois);
}

// What the real text conversion may give for the 19-digit value d: the scaled
// product carries d within a factor 1 +- EPS (the two powers of ten within half
// a unit of 2^63 each, the two products within half a unit of 2^62 plus the
// dropped low 32 bits: 3 * 2^-63, plus a margin for the second-order terms),
// or exactly when no scaling is needed (T = 0); then the two roundings.
struct Permis {
  uint64_t bas, haut;    // every double in [bas, haut] follows the rules
  uint64_t bas1, haut1;  // the same with one rounding to the double
  uint64_t juste;        // d itself rounded once: the cut to 19 digits alone
};

constexpr uint32_t EPS_2_80 = 3u * (1u << 17) + 1;  // EPS times 2^80

Permis permis(const Dec& d) {
  uint64_t juste = arrondir(d, false);
  if (d.N.empty() || d.T == 0) {
    uint64_t r = arrondir(d, true);
    return Permis{r, r, juste, juste, juste};
  }
  Grand A = d.N, B{1};
  if (d.T > 0) g_fois_puissance10(A, d.T); else g_fois_puissance10(B, -d.T);
  Grand Ae = A;
  g_multiplier(Ae, EPS_2_80);
  g_decaler(A, 80);
  g_decaler(B, 80);
  Grand bas = g_moins(A, Ae), haut = g_plus(A, Ae);
  return Permis{arrondir(bas, B, true), arrondir(haut, B, true), arrondir(bas, B, false), arrondir(haut, B, false),
                juste};
}

bool dans(uint64_t x, uint64_t bas, uint64_t haut) { return x >= bas && x <= haut; }

// ---------------------------------------------------------------------------
// Decimal texts taken apart independently of the code under test.

struct Texte {
  Dec tout;            // every digit: the exact value
  int significatifs;   // digits from the first to the last non-zero one
  Dec d19;             // first 19 digits, rounded half to even on the rest
};

// Digits, optional "." and digits, optional exponent; no sign (as in the data).
bool decomposer(std::string_view t, Texte& r) {
  std::string chiffres;
  int fraction = 0;
  size_t i = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') { chiffres += c; fraction += point; }
    else if (c == '.' && !point) point = true;
    else break;
  }
  long long z = 0;
  if (i < t.size()) {
    if (t[i] != 'e' && t[i] != 'E') return false;
    bool moins = false;
    if (++i < t.size() && (t[i] == '+' || t[i] == '-')) moins = t[i++] == '-';
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      if (z < 100000000) z = z * 10 + (t[i] - '0');
    }
    if (moins) z = -z;
  }
  size_t debut = chiffres.find_first_not_of('0');
  chiffres = debut == std::string::npos ? "" : chiffres.substr(debut);
  r.significatifs = static_cast<int>(chiffres.find_last_not_of('0') + 1);
  long long T = z - fraction;
  // Far beyond the doubles' range the magnitude alone decides: clamp it there.
  long long ordre = T + static_cast<long long>(chiffres.size());
  if (!chiffres.empty() && ordre > 400) { chiffres = "1"; T = 400; }
  if (!chiffres.empty() && ordre < -400) { chiffres = "1"; T = -420; }
  r.tout.N.clear();
  for (char c : chiffres) { g_multiplier(r.tout.N, 10); g_ajouter(r.tout.N, static_cast<uint32_t>(c - '0')); }
  r.tout.T = static_cast<int>(T);
  uint64_t m = 0;
  int n = static_cast<int>(std::min<size_t>(chiffres.size(), 19));
  for (int k = 0; k < n; ++k) m = m * 10 + static_cast<uint64_t>(chiffres[k] - '0');
  if (chiffres.size() > 19) {
    int a = chiffres[19] - '0';
    bool reste = chiffres.find_first_not_of('0', 20) != std::string::npos;
    if (a > 5 || (a == 5 && (reste || (m & 1)))) ++m;
  }
  r.d19 = Dec{g_de(m), static_cast<int>(T) + static_cast<int>(chiffres.size()) - n};
  return true;
}

// The real text conversion's result for a text (non-negative bits) against what
// the rules allow, and why it differs from the text's correctly rounded double.
enum class Cause { Aucune, Chiffres19, Produit, SousNormal };

::testing::AssertionResult conforme(const Texte& tx, uint64_t obtenu, uint64_t juste, Cause& cause, bool& ouvert) {
  Permis p = permis(tx.d19);
  ouvert = p.bas != p.haut;
  if (!dans(obtenu, p.bas, p.haut))
    return ::testing::AssertionFailure() << hex(obtenu) << " outside the allowed " << hex(p.bas) << ".." << hex(p.haut);
  if (ecart_ulp(obtenu, juste) > 1)
    return ::testing::AssertionFailure() << hex(obtenu) << " more than one unit from " << hex(juste);
  if (obtenu == juste) cause = Cause::Aucune;
  else if (obtenu == p.juste) cause = Cause::Chiffres19;
  else if (dans(obtenu, p.bas1, p.haut1)) cause = Cause::Produit;
  else cause = Cause::SousNormal;
  if (cause == Cause::Chiffres19 && tx.significatifs <= 19)
    return ::testing::AssertionFailure() << "a cut to 19 digits changes nothing here";
  if (cause == Cause::SousNormal && std::min(obtenu, p.juste) >= PLUS_PETIT_NORMAL)
    return ::testing::AssertionFailure() << "a second rounding without a subnormal";
  return ::testing::AssertionSuccess();
}

// The texts the real text conversion accepts, by its syntax alone: blanks, one
// optional sign, then a word (Inf, Nan) or digits, an optional point and
// digits, an optional exponent of at least one byte after its letter.
bool syntaxe_acceptee(std::string_view t) {
  size_t i = t.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (t[i] == '+' || t[i] == '-') ++i;
  if (i == t.size()) return false;
  auto chiffres = [&] { while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i; };
  char c = t[i];
  if (c != '.' && c != 'e' && c != 'E' && (c < '0' || c > '9')) {
    std::string mot(t.substr(i));
    for (char& l : mot) l = static_cast<char>(l | 0x20);
    return mot == "inf" || mot == "nan";
  }
  chiffres();
  if (i < t.size() && t[i] == '.') { ++i; chiffres(); }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    if (++i == t.size()) return false;
    if (t[i] == '+' || t[i] == '-') ++i;
    chiffres();
  }
  return i == t.size();
}

// The digit generation after its scaling, written out digit by digit from the
// scaled integer (F, E) and K: the integer part's digits, then fraction
// digits until 18 exist or the fraction is 0, the sticky flag, the rounding
// to 17 digits, and to 15 on the 16th digit. P digits with their zeros.
Arrondi chiffre_par_chiffre(uint64_t F, int E, int K, int P) {
  const int s = -E;
  const uint64_t masque = s == 0 ? 0 : (~0ull >> (64 - s));
  std::string ch = std::to_string(F >> s);
  int nI = static_cast<int>(ch.size());
  uint64_t R = F & masque;  // below 2^s
  bool collant;
  if (ch.size() > 18) {
    collant = ch.find_first_not_of('0', 18) != std::string::npos || R != 0;
    ch.resize(18);
  } else {
    while (ch.size() < 18 && R != 0) {
      // 10 R < 2^(s + 4), s <= 61: its digit from the full product.
      const Nombres::TProduit p = Nombres::PRODUIT_MOITIES(R, 10);
      ch += static_cast<char>('0' + static_cast<int>((p.HAUT << (64 - s)) | (p.BAS >> s)));
      R = p.BAS & masque;
    }
    collant = R != 0;
  }
  uint64_t D = 0;
  for (int i = 0; i < 17; ++i) D = D * 10 + (i < static_cast<int>(ch.size()) ? ch[i] - '0' : 0);
  if (ch.size() > 17) {
    const int r = ch[17] - '0';
    if (r > 5 || (r == 5 && (collant || (D & 1)))) ++D;
  }
  if (D == puissance10(17)) { D = puissance10(16); ++nI; }
  if (P == 15) {
    const bool haut = (D / 10) % 10 >= 5;
    D = D / 100 + haut;
    if (D == puissance10(15)) { D = puissance10(14); ++nI; }
  }
  return Arrondi{D, nI - K - 1};
}

// Doubles at the edges of the digit generation's paths for one biased
// exponent q (1 to 2046): the binade's ends, each power of ten in it and its
// neighbours, and values whose exact digits put a tie or a run of nines at
// the 17th or the 16th digit.
std::vector<double> bords_de_binade(int q, std::mt19937_64& g) {
  std::vector<double> v;
  auto ajouter = [&](uint64_t b) {
    if ((b >> 52) == static_cast<uint64_t>(q)) v.push_back(depuis_bits(b));
  };
  const uint64_t debut = static_cast<uint64_t>(q) << 52, fin = debut | ((1ull << 52) - 1);
  for (uint64_t d = 0; d < 3; ++d) { ajouter(debut + d); ajouter(fin - d); }
  const double bas = depuis_bits(debut), haut = depuis_bits(fin);
  for (int n = -324; n <= 308; ++n) {
    const double p = std::pow(10.0, n);
    if (!(p >= bas && p <= haut)) continue;
    for (int d = -3; d <= 3; ++d) ajouter(bits_de(p) + static_cast<uint64_t>(d));
  }
  // Short binary fractions: exact decimal expansions ending in 5, of every
  // length around 16 to 18 significant digits when the binade allows it.
  for (int i = 0; i < 40; ++i) {
    const int zeros = 1 + static_cast<int>(g() % 52);
    ajouter(((debut | (g() & ((1ull << 52) - 1))) & ~((1ull << zeros) - 1)) | (1ull << zeros));
  }
  for (int i = 0; i < 20; ++i) ajouter(debut | (g() & ((1ull << 52) - 1)));
  return v;
}

// Random doubles: every bit pattern, the unscaled range and its edges, and
// subnormals of every size. Zeros, infinities and NaNs are left out.
std::vector<double> doubles_aleatoires(uint64_t graine, int tous, int exacts, int bords, int sous_normaux) {
  std::mt19937_64 g(graine);
  std::vector<double> v;
  auto ajouter = [&](uint64_t b) {
    double x = depuis_bits(b);
    if (x != 0 && std::isfinite(x)) v.push_back(x);
  };
  for (int i = 0; i < tous; ++i) ajouter(g());
  for (int i = 0; i < exacts; ++i) ajouter((g() & 0x800FFFFFFFFFFFFFull) | static_cast<uint64_t>(1025 + g() % 62) << 52);
  static const int q_bords[] = {1023, 1024, 1025, 1026, 1085, 1086, 1087, 1088, 1, 2, 2046};
  for (int i = 0; i < bords; ++i)
    ajouter((g() & 0x800FFFFFFFFFFFFFull) | static_cast<uint64_t>(q_bords[i % 11]) << 52);
  for (int i = 0; i < sous_normaux; ++i) ajouter((g() & 0x800FFFFFFFFFFFFFull) >> (g() % 53));
  return v;
}

}  // namespace

// The real text conversion by every path of the build (the plain C++ one, and
// the sixteen-byte one where the target has it): each must give the entry's
// bits, so that every table below holds the paths against each other. The
// text is read from storage of exactly its size, so that the sanitizer build
// sees any read before or after it, however short the text.
uint64_t CONV_BITS(std::string_view t) {
  const auto copie = std::make_unique<char[]>(t.size());
  if (!t.empty()) std::memcpy(copie.get(), t.data(), t.size());
  const std::string_view texte(copie.get(), t.size());
  const uint64_t b = Nombres::CONV_REEL_BITS(texte);
  for (const Nombres::TVoieConv& v : Nombres::VOIES_CONV_REEL())
    if (const uint64_t c = v.CONV(texte); c != b)
      ADD_FAILURE() << v.NOM << " path: " << hex(c) << " against " << hex(b) << " for [" << t << "]";
  return b;
}
std::optional<double> CONV(std::string_view t) {
  const uint64_t b = CONV_BITS(t);
  if (b == Nombres::BITS_REJET) return std::nullopt;
  return depuis_bits(b);
}

// ---------------------------------------------------------------------------

// The reference itself, on values whose correctly rounded 17 digits are
// known (all of them agree with the digits the console real form shows too).
TEST(NombresReferenceChiffres, ReferenceSurValeursConnues) {
  struct Cas { uint64_t bits; uint64_t N; int X; };
  const Cas cas[] = {
      {bits_de(0.1), 10000000000000001ull, -1},
      {bits_de(1.5), 15000000000000000ull, 0},
      {bits_de(1e23), 99999999999999992ull, 22},
      {1ull, 49406564584124654ull, -324},
      {0x7FEFFFFFFFFFFFFFull, 17976931348623157ull, 308},
      {PLUS_PETIT_NORMAL, 22250738585072014ull, -308},
      {bits_de(1.0 / 3), 33333333333333331ull, -1},
  };
  for (const Cas& c : cas) {
    Arrondi r = reference_arrondie(depuis_bits(c.bits), 17);
    EXPECT_EQ(r.N, c.N) << hex(c.bits);
    EXPECT_EQ(r.X, c.X) << hex(c.bits);
    Arrondi d = complete(CHIFFRES_CONSOLE(depuis_bits(c.bits)), 17);
    EXPECT_EQ(d.N, c.N) << hex(c.bits);
    EXPECT_EQ(d.X, c.X) << hex(c.bits);
  }
}

// A double outside the unscaled range whose 17th digit the scaling moves: one
// unit above the correctly rounded digits.
TEST(NombresReferenceChiffres, A521DADD8B03EE7CDiffereDuCorrect) {
  double x = depuis_bits(0xA521DADD8B03EE7Cull);
  ASSERT_FALSE(plage_exacte(x));
  Arrondi r = reference_arrondie(x, 17);
  EXPECT_EQ(r.N, 80495266963296938ull);
  EXPECT_EQ(r.X, -130);
  const TChiffresLus c = CHIFFRES_CONSOLE(x);
  EXPECT_EQ(c.CHIFFRES, "80495266963296939");
  EXPECT_EQ(c.X, -130);
  EXPECT_EQ(unites_ecart(complete(c, 17), r), 1);
}

// The digit generation over random doubles of the whole range, as the two
// forms show its digits.
TEST(NombresReferenceChiffres, DifferentielContreDeveloppementExact) {
  const uint64_t graine = 20240611;
  std::vector<double> v = doubles_aleatoires(graine, 150000, 60000, 11000, 40000);
  long exacts = 0, hors = 0, ouverts = 0, hors_differents = 0, hors_dessus = 0, sous_normaux = 0, sous_normaux_differents = 0;
  for (double x : v) {
    const TChiffresLus c17 = CHIFFRES_CONSOLE(x);
    ASSERT_TRUE(c17.CHIFFRES.size() >= 1 && c17.CHIFFRES.size() <= 17 && c17.CHIFFRES[0] >= '1' &&
                c17.CHIFFRES[0] <= '9')
        << hex(bits_de(x));
    for (char ch : c17.CHIFFRES) ASSERT_TRUE(ch >= '0' && ch <= '9') << hex(bits_de(x));
    Arrondi d = complete(c17, 17);
    uint64_t m;
    int e2, X;
    decomposer_double(x, m, e2);
    std::string chiffres = developpement(m, e2, X);
    Arrondi r = arrondir_chiffres(chiffres, X, 17);
    bool sn = (bits_de(x) & ~SIGNE) < PLUS_PETIT_NORMAL;
    if (plage_exacte(x)) {
      ++exacts;
      ASSERT_EQ(d.N, r.N) << hex(bits_de(x));
      ASSERT_EQ(d.X, r.X) << hex(bits_de(x));
    } else {
      ++hors;
      sous_normaux += sn;
      const int64_t u = unites_ecart(d, r);
      ASSERT_LE(u, 1) << hex(bits_de(x)) << ": " << d.N << "E" << d.X << " against " << r.N << "E" << r.X;
      // The scaling moves the value by less than 0.02 units of the 17th digit:
      // only digits near a half-way point can round otherwise.
      Arrondi bas = r, haut = r;
      int suite = (chiffres.size() > 17 ? chiffres[17] - '0' : 0) * 10 + (chiffres.size() > 18 ? chiffres[18] - '0' : 0);
      if (suite >= 45 && suite <= 55) bornes17(x, bas, haut);
      ASSERT_FALSE(avant(d, bas) || avant(haut, d))
          << hex(bits_de(x)) << ": " << d.N << "E" << d.X << " outside " << bas.N << "E" << bas.X << ".." << haut.N
          << "E" << haut.X;
      ouverts += avant(bas, haut);
      if (u) {
        ++hors_differents;
        sous_normaux_differents += sn;
        hors_dessus += d.X > r.X || (d.X == r.X && d.N > r.N);
      }
    }
    // Fifteen digits come from these seventeen, rounded half up on the 16th.
    const TChiffresLus c15 = CHIFFRES_GENERALE(x);
    ASSERT_TRUE(c15.CHIFFRES.size() >= 1 && c15.CHIFFRES.size() <= 15) << hex(bits_de(x));
    Arrondi q{d.N / 100 + ((d.N / 10) % 10 >= 5), d.X};
    if (q.N == puissance10(15)) { q.N /= 10; ++q.X; }
    Arrondi e = complete(c15, 15);
    ASSERT_EQ(e.N, q.N) << hex(bits_de(x));
    ASSERT_EQ(e.X, q.X) << hex(bits_de(x));
  }
  std::cout << "[ digits  ] seed " << graine << ", " << v.size() << " doubles: " << exacts
            << " in the unscaled range, all correctly rounded; " << hors << " scaled (" << sous_normaux
            << " subnormal), of which " << hors_differents << " one unit off in the 17th digit (" << hors_dessus
            << " above, " << hors_differents - hors_dessus << " below; " << sous_normaux_differents
            << " subnormal); the scaling's error leaves two results open for " << ouverts << "\n";
  RecordProperty("scaled_one_unit_off", static_cast<int>(hors_differents));
  EXPECT_GT(exacts, 50000);
  EXPECT_GT(sous_normaux, 30000);
}

// The unscaled range, at the edges of every shift's table row: the digit
// generation gives the correctly rounded 17 digits of the exact expansion,
// and 15 digits from them rounded half up on the 16th.
TEST(NombresReferenceChiffres, SansEchelleAuxBordsDesRangees) {
  std::mt19937_64 g(1025);
  long n = 0, retenues = 0;
  for (int q = 1025; q <= 1086; ++q) {
    for (double x : bords_de_binade(q, g)) {
      ++n;
      const Arrondi r = reference_arrondie(x, 17);
      const Nombres::TDecimal d17 = Nombres::DECIMAL(x, 17);
      ASSERT_EQ(d17.D, r.N) << hex(bits_de(x));
      ASSERT_EQ(d17.X, r.X) << hex(bits_de(x));
      Arrondi q15{r.N / 100 + ((r.N / 10) % 10 >= 5), r.X};
      if (q15.N == puissance10(15)) { q15.N /= 10; ++q15.X; }
      const Nombres::TDecimal d15 = Nombres::DECIMAL(x, 15);
      ASSERT_EQ(d15.D, q15.N) << hex(bits_de(x));
      ASSERT_EQ(d15.X, q15.X) << hex(bits_de(x));
      uint64_t m;
      int e2, X;
      decomposer_double(x, m, e2);
      developpement(m, e2, X);
      retenues += q15.X > X;  // rounded up to the next power of ten
    }
  }
  std::cout << "[ rows    ] " << n << " unscaled doubles at the rows' edges, " << retenues
            << " rounded up to a power of ten in 15 digits\n";
  EXPECT_GT(retenues, 20);
}

// Every binary exponent, scaled or not, subnormals included: the digit
// generation against its digits written out one by one from the scaled
// integer.
TEST(NombresReferenceChiffres, EtapesDigitParDigitSurTousLesExposants) {
  std::mt19937_64 g(2046);
  std::vector<double> v;
  for (int q = 1; q <= 2046; ++q)
    for (double x : bords_de_binade(q, g)) v.push_back(x);
  for (int z = 0; z < 52; ++z)
    for (int i = 0; i < 40; ++i) v.push_back(depuis_bits((g() & ((1ull << 52) - 1)) >> z | 1));
  for (double x : v) {
    uint64_t m;
    int e2;
    decomposer_double(x, m, e2);
    const int z = std::countl_zero(m);
    const Nombres::TMiseAEchelle e = Nombres::MISE_A_ECHELLE(m << z, e2 - z);
    for (int P : {17, 15}) {
      const Arrondi r = chiffre_par_chiffre(e.F, e.E, e.K, P);
      const Nombres::TDecimal d = Nombres::DECIMAL(x, P);
      ASSERT_EQ(d.D, r.N) << hex(bits_de(x)) << " P=" << P;
      ASSERT_EQ(d.X, r.X) << hex(bits_de(x)) << " P=" << P;
    }
  }
}

// Scaled integers that no double gives before the scaling: every shift with
// significands at the thresholds of the digit counts, exact half-way points
// of the 17th digit (an odd multiple of 2^(s-1) over 10^(17 - nI), or with
// 18 to 20 integer digits an 18th digit 5 and zeros after it), and random
// ones, through the table's path, the 15 digits by the 17, and the general one.
TEST(NombresReferenceChiffres, EtapesSurEntiersEchelonnes) {
  std::mt19937_64 g(62), h(18);
  long moities = 0, moities_entieres = 0;
  for (int s = 0; s <= 61; ++s) {
    std::vector<uint64_t> f = {1ull << 62, (1ull << 62) + 1, ~0ull, ~0ull - 1, 1ull << 63};
    for (int n = 1; n <= 19; ++n) {
      // 10^n * 2^s, when it lies below 2^64, and the integers around it.
      if (s > 0 && (puissance10(n) >> (64 - s)) != 0) continue;
      const uint64_t seuil = puissance10(n) << s;
      for (int d = -2; d <= 2; ++d) {
        const uint64_t F = seuil + static_cast<uint64_t>(d);  // a wrap-around either way is left out
        if ((d < 0 ? F < seuil : F >= seuil) && F >= (1ull << 62)) f.push_back(F);
      }
    }
    for (int nI = 1; nI <= 17 && s >= 1; ++nI) {
      const int k = 17 - nI;
      if (s - 1 - k < 0) continue;
      for (int i = 0; i < 30; ++i) {
        // F = u * 2^(s-1-k) with u odd: F * 10^k / 2^s = u * 5^k / 2, half-way.
        const uint64_t u = (g() >> (s - 1 - k + 1)) | 1 | (1ull << (62 - (s - 1 - k)));
        const uint64_t F = u << (s - 1 - k);
        if ((F >> (s - 1 - k)) != u || static_cast<int>(std::to_string(F >> s).size()) != nI) continue;
        f.push_back(F);
        ++moities;
      }
    }
    // 18 to 20 integer digits (s <= 7): the 18th digit a 5, the later integer
    // digits and the fraction 0 (a tie, the 17th digit's parity decides), or
    // only the last integer digit or the fraction's last bit not 0 (above
    // the tie: up).
    for (int i = 0; i < 60 && s <= 7; ++i) {
      const uint64_t I = (h() | (1ull << 63)) >> s;
      const int nI = static_cast<int>(std::to_string(I).size());
      if (nI < 18) continue;
      const uint64_t p = puissance10(nI - 18);
      const uint64_t milieu = I / (10 * p) * (10 * p) + 5 * p;
      for (uint64_t reste : {0ull, 1ull}) {
        for (uint64_t bas : {0ull, 1ull}) {
          if ((reste && nI == 18) || (bas && s == 0)) continue;
          const uint64_t F = ((milieu + reste) << s) | bas;
          if (F < (1ull << 62) || ((F >> s) != milieu + reste)) continue;
          f.push_back(F);
          ++moities_entieres;
        }
      }
    }
    for (int i = 0; i < 200; ++i) f.push_back(g() | (1ull << 62));
    for (uint64_t F : f) {
      for (int K : {0, -450, 36}) {
        const Nombres::TEchelonne x{F, s, K};
        for (int P : {17, 15}) {
          const Arrondi r = chiffre_par_chiffre(F, -s, K, P);
          const Nombres::TDecimal d = Nombres::DECIMAL_GENERAL(x, P);
          ASSERT_EQ(d.D, r.N) << F << " s=" << s << " P=" << P;
          ASSERT_EQ(d.X, r.X) << F << " s=" << s << " P=" << P;
          if (s < Nombres::S_MIN<17>) continue;
          const Nombres::TDecimal t = P == 17 ? Nombres::DECIMAL_RANGEE<17, true>(x) : Nombres::DECIMAL_RANGEE<17, false>(x);
          if (P == 17) {
            ASSERT_EQ(t.D, r.N) << F << " s=" << s;
            ASSERT_EQ(t.X, r.X) << F << " s=" << s;
          } else {
            for (const Nombres::TDecimal u : {Nombres::DECIMAL_15_PAR_17<true>(x), Nombres::DECIMAL_15_PAR_17<false>(x)}) {
              ASSERT_EQ(u.D, r.N) << F << " s=" << s << " by the 17 digits";
              ASSERT_EQ(u.X, r.X) << F << " s=" << s << " by the 17 digits";
            }
          }
          if (s < Nombres::S_MIN<15>) continue;
          for (const Nombres::TDecimal u : {Nombres::DECIMAL_RANGEE<15, true>(x), Nombres::DECIMAL_RANGEE<15, false>(x)}) {
            if (P != 15) continue;
            ASSERT_EQ(u.D, r.N) << F << " s=" << s;
            ASSERT_EQ(u.X, r.X) << F << " s=" << s;
          }
        }
      }
    }
  }
  EXPECT_GT(moities, 1000);
  EXPECT_GT(moities_entieres, 500);
}

// The general real form read back: both readers agree, the digits are within
// one unit of the correctly rounded 15 digits, the value read is the double
// nearest the text within one unit, and it writes as the same text.
TEST(NombresReferenceAllerRetour, FormeGeneraleRelue) {
  std::vector<double> v = doubles_aleatoires(777, 60000, 15000, 5500, 15000);
  long relus_produit = 0, relus_sous_normal = 0, quinze_differents = 0, ouverts = 0;
  for (double x : v) {
    char t[Nombres::MAX_FORME_GENERALE + 1], u[Nombres::MAX_FORME_GENERALE + 1];
    int n = Nombres::FORME_GENERALE(x, '.', t);
    ASSERT_TRUE(n > 0 && n <= Nombres::MAX_FORME_GENERALE) << hex(bits_de(x));
    std::string texte(t, static_cast<size_t>(n));
    ASSERT_EQ(texte[0] == '-', x < 0) << texte;
    std::optional<double> a = Nombres::ANALYSE_CHAMP(texte, '.', ',');
    std::optional<double> b = CONV(texte);
    ASSERT_TRUE(a && b) << texte;
    ASSERT_EQ(bits_de(*a), bits_de(*b)) << texte;

    // The comma form is the same text with the other separator and reads the same.
    int nv = Nombres::FORME_GENERALE(x, ',', u);
    std::string virgule(u, static_cast<size_t>(nv));
    std::string attendu = texte;
    std::replace(attendu.begin(), attendu.end(), '.', ',');
    ASSERT_EQ(virgule, attendu);
    std::optional<double> c = Nombres::ANALYSE_CHAMP(virgule, ',', '.');
    ASSERT_TRUE(c) << virgule;
    ASSERT_EQ(bits_de(*c), bits_de(*a)) << virgule;

    // Digits of the text against the correctly rounded 15 digits of x.
    Texte tx;
    ASSERT_TRUE(decomposer(std::string_view(texte).substr(x < 0), tx)) << texte;
    ASSERT_LE(tx.significatifs, 15) << texte;
    Arrondi r = reference_arrondie(x, 15);
    // At most 14 digits before the point in positional notation: N < 10^15.
    ASSERT_LE(tx.tout.N.size(), 2u) << texte;
    uint64_t m = 0;
    for (size_t i = tx.tout.N.size(); i-- > 0;) m = (m << 32) | tx.tout.N[i];
    int T = tx.tout.T;
    while (m < puissance10(14)) { m *= 10; --T; }
    while (m >= puissance10(15)) { m /= 10; ++T; }  // only padding zeros go
    const int64_t ecart = unites_ecart(Arrondi{m, T + 14}, r);
    ASSERT_LE(ecart, 1) << texte << " against " << r.N << "E" << r.X;
    quinze_differents += ecart != 0;

    // The value read follows the rules: the text's nearest double, or a
    // neighbour where the scaled product or a subnormal's second rounding allow it.
    uint64_t lu = bits_de(*a) & ~SIGNE;
    Cause cause;
    bool ouvert;
    ASSERT_TRUE(conforme(tx, lu, arrondir(tx.tout, false), cause, ouvert)) << texte;
    ouverts += ouvert;
    relus_produit += cause == Cause::Produit;
    relus_sous_normal += cause == Cause::SousNormal;

    // Written again, the same text.
    int n2 = Nombres::FORME_GENERALE(*a, '.', u);
    ASSERT_EQ(std::string(u, static_cast<size_t>(n2)), texte) << hex(bits_de(x));
  }
  std::cout << "[ general ] " << v.size() << " doubles: " << quinze_differents
            << " texts one unit off the correctly rounded 15 digits (rounded from 17); read back one unit off the text's"
            << " nearest double: " << relus_produit << " by the scaled product, " << relus_sous_normal
            << " by the subnormal's second rounding (" << ouverts << " texts where the rules allow two doubles)\n";
}

// The fixed texts of the general real form read back.
TEST(NombresReferenceAllerRetour, FormeGeneraleTextesFixes) {
  struct Cas { double v; uint64_t relu; };
  const Cas cas[] = {
      {0.0, 0}, {-0.0, 0}, {depuis_bits(INFINI), INFINI}, {-depuis_bits(INFINI), INFINI | SIGNE},
      {depuis_bits(0x7FF8000000000001ull), Nombres::BITS_NAN},
  };
  for (const Cas& c : cas) {
    char t[Nombres::MAX_FORME_GENERALE];
    int n = Nombres::FORME_GENERALE(c.v, '.', t);
    std::optional<double> a = Nombres::ANALYSE_CHAMP(std::string_view(t, static_cast<size_t>(n)), '.', ',');
    ASSERT_TRUE(a) << std::string(t, static_cast<size_t>(n));
    EXPECT_EQ(hex(bits_de(*a)), hex(c.relu)) << std::string(t, static_cast<size_t>(n));
  }
}

// The console real form read back by the real text conversion.
TEST(NombresReferenceAllerRetour, FormeReelRelue) {
  std::vector<double> v = doubles_aleatoires(4242, 80000, 30000, 11000, 30000);
  long exacts = 0, hors = 0, hors_voisins = 0;
  for (double x : v) {
    char t[Nombres::LONG_FORME_REEL];
    int n = Nombres::FORME_REEL(x, t);
    ASSERT_EQ(n, Nombres::LONG_FORME_REEL) << hex(bits_de(x));
    std::string_view texte(t, static_cast<size_t>(n));
    std::optional<double> a = CONV(texte);
    ASSERT_TRUE(a) << texte;
    if (plage_exacte(x)) {
      ++exacts;
      ASSERT_EQ(hex(bits_de(*a)), hex(bits_de(x))) << texte;
    } else {
      ++hors;
      ASSERT_LE(ecart_ulp(bits_de(*a), bits_de(x)), 1) << texte << " from " << hex(bits_de(x));
      hors_voisins += bits_de(*a) != bits_de(x);
      Texte tx;
      ASSERT_TRUE(decomposer(texte.substr(1), tx)) << texte;
      Cause cause;
      bool ouvert;
      ASSERT_TRUE(conforme(tx, bits_de(*a) & ~SIGNE, arrondir(tx.tout, false), cause, ouvert)) << texte;
    }
  }
  std::cout << "[ console ] " << v.size() << " doubles: " << exacts << " unscaled, all read back exactly; "
            << hors << " scaled, " << hors_voisins << " read back as a neighbour\n";
  // The fixed texts read back too (NaN as the one quiet NaN the reader makes).
  const double fixes[] = {0.0, -0.0, depuis_bits(INFINI), -depuis_bits(INFINI), depuis_bits(0x7FF8000000000000ull)};
  const uint64_t relus[] = {0, SIGNE, INFINI, INFINI | SIGNE, Nombres::BITS_NAN};
  for (int i = 0; i < 5; ++i) {
    char t[Nombres::LONG_FORME_REEL];
    std::string_view texte(t, static_cast<size_t>(Nombres::FORME_REEL(fixes[i], t)));
    std::optional<double> a = CONV(texte);
    ASSERT_TRUE(a) << texte;
    EXPECT_EQ(hex(bits_de(*a)), hex(relus[i])) << texte;
  }
}

// Texts whose 20th significant digit alone decides the result. Each comes from
// a point half-way between two doubles: M, its first 19 digits, and M + 1 lie
// on both sides of it far enough that the rules allow one double each (checked
// here), so the rounding of M on the 20th digit and the later ones shows.
TEST(NombresReferenceConvReel, VingtiemeChiffreDecide) {
  std::mt19937_64 g(31337);
  int trouves = 0;
  for (int essai = 0; essai < 20000 && trouves < 30; ++essai) {
    double d = depuis_bits((g() & 0x000FFFFFFFFFFFFFull) | static_cast<uint64_t>(60 + g() % 1900) << 52);
    uint64_t m;
    int e2, X;
    decomposer_double(d, m, e2);
    std::string h = developpement(2 * m + 1, e2 - 1, X);  // the half-way point above d
    if (h.size() < 20) continue;
    uint64_t M = 0;
    for (int i = 0; i < 19; ++i) M = M * 10 + static_cast<uint64_t>(h[i] - '0');
    int T = X - 18;
    Permis p0 = permis(Dec{g_de(M), T}), p1 = permis(Dec{g_de(M + 1), T});
    if (p0.bas != p0.haut || p1.bas != p1.haut || p0.bas == p1.bas) continue;
    ++trouves;
    const std::string m19 = h.substr(0, 19);
    struct Cas { std::string suite; uint64_t attendu; };
    const Cas cas[] = {
        {"5", (M & 1) ? p1.bas : p0.bas},  // a tie: to the even significand
        {"50000000000", (M & 1) ? p1.bas : p0.bas},  // still a tie: later zeros
        {"5000001", p1.bas},               // above the tie by a later digit
        {"51", p1.bas},
        {"5111111111111", p1.bas},
        {"50000000000000000000000000001", p1.bas},
        {"4999999", p0.bas},
        {"0", p0.bas},
    };
    for (const Cas& c : cas) {
      // The digits as an integer, and with a point after the first one (the
      // scan's one-digit start, then 18 fraction digits in M).
      const std::string textes[] = {
          m19 + c.suite + "e" + std::to_string(T - static_cast<int>(c.suite.size())),
          m19.substr(0, 1) + "." + m19.substr(1) + c.suite + "e" + std::to_string(T + 18)};
      for (const std::string& texte : textes) {
        std::optional<double> r = CONV(texte);
        ASSERT_TRUE(r) << texte;
        EXPECT_EQ(hex(bits_de(*r)), hex(c.attendu)) << texte << " (half-way point above " << hex(bits_de(d)) << ")";
      }
    }
  }
  EXPECT_GE(trouves, 30);
}

// Acceptance over random short texts: the real text conversion takes exactly
// what the grammar takes, and the field parser, after its separator and blank
// rules, gives the conversion's value of what remains.
TEST(NombresReferenceConvReel, SyntaxeContreGrammaire) {
  // The grammar's own cases first, so that it is not wrong the same way.
  for (const char* t : {"1.5", "-2", "+.5", "5.", "00012", "1e3", "1E+03", "1e+", "1e-", ".", "e5", "-.0", " 1",
                        "inf", "INF", "-Inf", "nan", "NaN", "+nAn"})
    EXPECT_TRUE(syntaxe_acceptee(t)) << t;
  for (const char* t : {"", " ", "1,5", "1.5.2", "1..5", "1e", "1e--3", "--1", "+-1", "+", "-", "abc", "Infinity",
                        "0x10", "$10", "1d3", "1 ", "in f", "1e5.", "i"})
    EXPECT_FALSE(syntaxe_acceptee(t)) << t;

  const char alphabet[] = {'0', '1', '5', '9', '.', '.', 'e', 'E', '+', '-', ' ', '\t', ',', 'i', 'N', 'n', 'a', 'F', 'x', '\0'};
  std::mt19937_64 g(2718);
  long acceptes = 0, champs = 0;
  for (int essai = 0; essai < 300000; ++essai) {
    std::string t;
    for (int n = static_cast<int>(g() % 9); n > 0; --n) t += alphabet[g() % sizeof alphabet];
    if (t.find('\0') == std::string::npos) {
      std::optional<double> r = CONV(t);
      ASSERT_EQ(r.has_value(), syntaxe_acceptee(t)) << "[" << t << "]";
      acceptes += r.has_value();
    }
    const char separateurs[][2] = {{'.', ','}, {',', '.'}, {',', ' '}, {'.', ' '}, {'.', '.'}};
    for (const auto& [ds, ts] : separateurs) {
      std::string c = t.substr(0, t.find('\0'));
      bool rejete = (ts != ds && c.find(ts) != std::string::npos) || (ds != '.' && c.find('.') != std::string::npos);
      size_t k = c.find(ds);
      if (k != std::string::npos) c[k] = '.';
      size_t debut = 0, fin = c.size();
      while (debut < fin && static_cast<unsigned char>(c[debut]) <= 32) ++debut;
      while (fin > debut && static_cast<unsigned char>(c[fin - 1]) <= 32) --fin;
      c = c.substr(debut, fin - debut);
      std::optional<double> attendu;
      if (!rejete) attendu = CONV(c);
      std::optional<double> r = Nombres::ANALYSE_CHAMP(t, ds, ts);
      ASSERT_EQ(r.has_value(), attendu.has_value()) << "[" << t << "] with " << ds << ts;
      if (r) { ASSERT_EQ(hex(bits_de(*r)), hex(bits_de(*attendu))) << "[" << t << "] with " << ds << ts; }
      champs += r.has_value();
    }
  }
  EXPECT_GT(acceptes, 10000);
  EXPECT_GT(champs, 10000);
}

// Texts of 8 to 34 bytes, the lengths that the usual path reads in words:
// the grammar decides what is accepted, and a leading blank, which the rules
// skip, changes no result (it also sends the text through every step, so
// the usual path is held against the full one). Texts are in exact-size
// storage, so that the sanitizer build sees any read past them; number-shaped
// texts (sign, digits, point, digits, exponent) with a byte changed now and
// then, and texts of random bytes from the syntax's alphabet.
TEST(NombresReferenceConvReel, TextesMoyensCommeLesEtapes) {
  const char alphabet[] = {'0', '1', '5', '9', '.', 'e', 'E', '+', '-', ' ', ',', '\0'};
  std::mt19937_64 g(1414);
  long acceptes = 0;
  for (int essai = 0; essai < 400000; ++essai) {
    std::string t;
    if (essai % 4 == 0) {
      for (int n = 8 + int(g() % 27); n > 0; --n) t += alphabet[g() % sizeof alphabet];
    } else {
      const uint64_t h = g();
      if (h & 1) t += (h & 2) ? '-' : '+';
      t += std::string(size_t(h >> 2) % 3 == 0 ? size_t(h >> 4) % 3 : 0, '0');
      for (int n = int(h >> 6) % 10; n > 0; --n) t += char('0' + g() % 10);
      if ((h >> 10) % 8 != 0) t += '.';
      for (int n = int(h >> 13) % 22; n > 0; --n) t += char('0' + g() % 10);
      if ((h >> 18) % 3 == 0) {
        t += (h >> 20) & 1 ? 'e' : 'E';
        const int signe = int(h >> 21) % 3;
        if (signe) t += signe == 1 ? '-' : '+';
        for (int n = int(h >> 23) % 7; n > 0; --n) t += char('0' + g() % 10);
      }
      if ((h >> 26) % 16 == 0 && !t.empty()) t[size_t(h >> 30) % t.size()] = alphabet[(h >> 40) % sizeof alphabet];
      if (t.size() < 8) t.insert((h & 1) && !t.empty() ? 1 : 0, 8 - t.size(), '0');  // after the sign
    }
    auto texte = std::make_unique<char[]>(t.size());
    std::memcpy(texte.get(), t.data(), t.size());
    const uint64_t b = CONV_BITS(std::string_view(texte.get(), t.size()));
    if (t.find('\0') == std::string::npos) {
      ASSERT_EQ(b != Nombres::BITS_REJET, syntaxe_acceptee(t)) << "[" << t << "]";
    }
    ASSERT_EQ(hex(b), hex(Nombres::CONV_REEL_BITS(" " + t))) << "[" << t << "]";
    acceptes += b != Nombres::BITS_REJET;
  }
  EXPECT_GT(acceptes, 200000);
}

// A text of the window's layout: the sign, ENTIERS integer digits, a point,
// FRACTION digits, then SUITE; digits all 9 (MOTIF 0), all 0 (1) or mixed (2).
std::string TEXTE_DE_FENETRE(const char* SIGNE, int ENTIERS, int FRACTION, int MOTIF, int N, const char* SUITE) {
  std::string t = SIGNE;
  for (int i = 0; i < ENTIERS + FRACTION; ++i) {
    if (i == ENTIERS) t += '.';
    t += MOTIF == 0 ? '9' : MOTIF == 1 ? '0' : char('0' + (i * 7 + N) % 10);
  }
  return t + SUITE;
}

// The text in exact-size storage, against the same text behind a blank, which
// takes every step; all zeros give the signed zero.
void VERIFIER_TEXTE_DE_FENETRE(const std::string& t, const char* SIGNE, int MOTIF) {
  auto texte = std::make_unique<char[]>(t.size());
  std::memcpy(texte.get(), t.data(), t.size());
  const uint64_t b = CONV_BITS(std::string_view(texte.get(), t.size()));
  ASSERT_NE(b, Nombres::BITS_REJET) << "[" << t << "]";
  ASSERT_EQ(hex(b), hex(Nombres::CONV_REEL_BITS(" " + t))) << "[" << t << "]";
  if (MOTIF == 1) { ASSERT_EQ(hex(b), hex(*SIGNE == '-' ? 1ull << 63 : 0)) << "[" << t << "]"; }
}

// Every layout of the commonest text at every length around the window's
// edges (9 to 26 bytes): sign or none, 1 to 9 integer digits, a point, the
// fraction up to the end; digits all 9 (the largest window value), all 0 (a
// signed zero, which the path hands on) and mixed. Each text, in exact-size
// storage, against the same text behind a blank, which takes every step.
TEST(NombresReferenceConvReel, TexteAPointAuxBordsDeLaFenetre) {
  long vus = 0;
  for (const char* signe : {"", "-", "+"})
    for (int entiers = 1; entiers <= 9; ++entiers)
      for (int n = 9; n <= 26; ++n)
        for (int motif = 0; motif < 3; ++motif) {
          const int fraction = n - int(std::strlen(signe)) - entiers - 1;
          if (fraction < 1) continue;
          ASSERT_NO_FATAL_FAILURE(VERIFIER_TEXTE_DE_FENETRE(TEXTE_DE_FENETRE(signe, entiers, fraction, motif, n, ""), signe, motif));
          ++vus;
        }
  EXPECT_GT(vus, 900);
}

// The same layouts with an exponent after the fraction, at every length around
// the window's edges (9 to 26 bytes): "e" or "E", a sign or none, 1 to 4
// digits (4 are left to the steps), exponents that keep the value in range
// and ones that take it to an infinity or a zero, or to a power that the
// table lacks. Each text, in exact-size storage, against the same text behind
// a blank, which takes every step.
TEST(NombresReferenceConvReel, TexteAExposantAuxBordsDeLaFenetre) {
  const char* const exposants[] = {"e5",   "E-7",   "e+12",   "e0",   "e-0",   "E+00", "e308",
                                   "e-308", "e-324", "e+400", "e440", "E-460", "e999", "e-999", "e1234"};
  long vus = 0;
  for (const char* signe : {"", "-", "+"})
    for (const char* exposant : exposants)
      for (int entiers = 1; entiers <= 7; ++entiers)
        for (int n = 9; n <= 26; ++n)
          for (int motif = 0; motif < 3; ++motif) {
            const int fraction = n - int(std::strlen(signe)) - entiers - 1 - int(std::strlen(exposant));
            if (fraction < 1) continue;
            ASSERT_NO_FATAL_FAILURE(
                VERIFIER_TEXTE_DE_FENETRE(TEXTE_DE_FENETRE(signe, entiers, fraction, motif, n, exposant), signe, motif));
            ++vus;
          }
  EXPECT_GT(vus, 4000);
}

// Every count of integer digits and of fraction digits from 0 to 24, the
// fraction led by 0 to 2 zeros when there is no integer part: the scan's
// windows of eight digits, its cut at 19 digits and the rounding digit fall
// on every place, before the point, across it and after it. Each value is
// one that the rules allow for its text.
TEST(NombresReferenceConvReel, ChiffresDeToutesLongueurs) {
  std::mt19937_64 g(2424);
  long vus = 0;
  for (int entiers = 0; entiers <= 24; ++entiers)
    for (int fraction = 0; fraction <= 24; ++fraction)
      for (int zeros = 0; zeros <= (entiers == 0 ? 2 : 0); ++zeros)
        for (int essai = 0; essai < 4; ++essai) {
          if (entiers + fraction == 0) continue;
          std::string t;
          for (int i = 0; i < entiers; ++i) t += char('0' + (i == 0 ? 1 + g() % 9 : g() % 10));
          if (fraction > 0 || essai % 2) t += '.';
          t += std::string(size_t(zeros), '0');
          for (int i = 0; i < fraction; ++i) t += char('0' + (i == 0 && entiers == 0 ? 1 + g() % 9 : g() % 10));
          if (essai >= 2) t += "e-7";
          Texte tx;
          ASSERT_TRUE(decomposer(t, tx)) << t;
          const std::optional<double> r = CONV(t);
          ASSERT_TRUE(r.has_value()) << t;
          Cause cause;
          bool ouvert;
          ASSERT_TRUE(conforme(tx, bits_de(*r), arrondir(tx.tout, false), cause, ouvert)) << t;
          ++vus;
        }
  EXPECT_GT(vus, 2500);
}

// Texts of the two usual layouts, a point text and a one-digit mantissa with
// an exponent, at the lengths around their paths' edges, with one byte
// replaced in turn by each byte that such a text must not hold there (or that
// changes its layout): the grammar decides what is accepted, and the same
// text behind a blank, which takes every step, gives the value. Exact-size
// storage, so that the sanitizer build sees any read past the text.
TEST(NombresReferenceConvReel, UnOctetChangeDansLesTextesUsuels) {
  std::vector<std::string> textes;
  for (const char* signe : {"", "-", "+"}) {
    for (int entiers = 1; entiers <= 9; ++entiers)
      for (int n = 9; n <= 22; ++n) {
        const int fraction = n - int(std::strlen(signe)) - entiers - 1;
        if (fraction >= 1) textes.push_back(TEXTE_DE_FENETRE(signe, entiers, fraction, 2, n, ""));
      }
    for (const char* exposant : {"e5", "E-7", "e+12", "e-308", "e+400", "e1234"})
      for (int fraction = 11; fraction <= 18; ++fraction)
        textes.push_back(TEXTE_DE_FENETRE(signe, 1, fraction, 2, fraction, exposant));
  }
  const char remplacants[] = {'.', '-', '+', 'e', 'E', ' ', '/', ':', '0', '5', 'x', '\xFF', '\x80', '\0'};
  long vus = 0, acceptes = 0;
  for (const std::string& t : textes)
    for (size_t i = 0; i < t.size(); ++i)
      for (const char r : remplacants) {
        if (t[i] == r) continue;
        std::string u = t;
        u[i] = r;
        auto texte = std::make_unique<char[]>(u.size());
        std::memcpy(texte.get(), u.data(), u.size());
        const uint64_t b = CONV_BITS(std::string_view(texte.get(), u.size()));
        if (r != '\0') { ASSERT_EQ(b != Nombres::BITS_REJET, syntaxe_acceptee(u)) << "[" << u << "]"; }
        ASSERT_EQ(hex(b), hex(Nombres::CONV_REEL_BITS(" " + u))) << "[" << u << "]";
        ++vus;
        acceptes += b != Nombres::BITS_REJET;
      }
  EXPECT_GT(vus, 30000);
  EXPECT_GT(acceptes, 5000);
}

// The real text conversion over the public data set.
TEST(NombresReferenceDonnees, ConvReelSurParseNumberFxx) {
  namespace fs = std::filesystem;
  const fs::path racine = fs::path(VEC_DONNEES_DIR) / "parse-number-fxx";
  ASSERT_TRUE(fs::is_directory(racine / "data")) << racine << " is missing";
  std::vector<fs::path> fichiers;
  for (const char* sous : {"data", "more-test-cases"}) {
    ASSERT_TRUE(fs::is_directory(racine / sous)) << (racine / sous) << " is missing";
    for (const auto& f : fs::directory_iterator(racine / sous))
      if (f.path().extension() == ".txt") fichiers.push_back(f.path());
  }
  std::sort(fichiers.begin(), fichiers.end());

  long cas = 0, trop_longs = 0, rejetes = 0, egaux = 0, par_19_chiffres = 0, par_produit = 0,
       par_sous_normal = 0, plus_de_19 = 0, ouverts = 0;
  std::set<std::string> textes;
  std::vector<std::string> bruts;  // lines that are inputs alone, without their bits
  auto est_hex = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
  };
  for (const fs::path& p : fichiers) {
    std::ifstream f(p, std::ios::binary);
    ASSERT_TRUE(f) << p;
    std::string ligne;
    while (std::getline(f, ligne)) {
      if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
      std::string_view l(ligne);
      if (l.size() < 32 || l[4] != ' ' || l[13] != ' ' || l[30] != ' ' || !est_hex(l.substr(0, 4)) ||
          !est_hex(l.substr(5, 8)) || !est_hex(l.substr(14, 16))) {
        if (!ligne.empty()) bruts.push_back(ligne);
        continue;
      }
      ++cas;
      uint64_t attendu = std::stoull(ligne.substr(14, 16), nullptr, 16);
      std::string texte = ligne.substr(31);
      textes.insert(texte);
      if (texte.size() > 255) { ++trop_longs; continue; }
      std::optional<double> r = CONV(texte);
      ASSERT_EQ(r.has_value(), syntaxe_acceptee(texte)) << p.filename() << ": " << texte;
      if (!r) { ++rejetes; continue; }

      Texte tx;
      ASSERT_TRUE(decomposer(texte, tx)) << texte;
      // The data and the reference agree.
      ASSERT_EQ(hex(arrondir(tx.tout, false)), hex(attendu)) << p.filename() << ": " << texte;
      plus_de_19 += tx.significatifs > 19;

      uint64_t obtenu = bits_de(*r);
      Cause cause;
      bool ouvert;
      ASSERT_TRUE(conforme(tx, obtenu, attendu, cause, ouvert)) << p.filename() << ": " << texte;
      ouverts += ouvert;
      egaux += cause == Cause::Aucune;
      par_19_chiffres += cause == Cause::Chiffres19;
      par_produit += cause == Cause::Produit;
      par_sous_normal += cause == Cause::SousNormal;
    }
  }
  // The raw inputs of more-test-cases are the texts of data/more-test-cases.txt.
  long bruts_nombres = 0;
  for (const std::string& b : bruts) {
    if (!syntaxe_acceptee(b)) continue;  // comment lines
    ++bruts_nombres;
    EXPECT_TRUE(textes.count(b)) << "raw input without its bits: " << b;
  }
  long differents = par_19_chiffres + par_produit + par_sous_normal;
  std::cout << "[ data    ] paths:";
  for (const Nombres::TVoieConv& v : Nombres::VOIES_CONV_REEL()) std::cout << " " << v.NOM;
  std::cout << "; " << cas << " cases (" << plus_de_19 << " with more than 19 significant digits): "
            << trop_longs << " longer than 255 bytes (not converted), " << rejetes << " rejected; " << egaux
            << " equal to the correctly rounded double, " << differents << " one unit off: " << par_19_chiffres
            << " by the 19-digit significand, " << par_produit << " by the scaled product, " << par_sous_normal
            << " by the subnormal's second rounding (" << ouverts << " texts where the rules allow two doubles); "
            << bruts_nombres << " raw inputs all among the cases\n";
  RecordProperty("one_ulp_off", static_cast<int>(differents));
  EXPECT_GT(cas, 52000);
  EXPECT_EQ(rejetes, 0);
  EXPECT_GT(bruts_nombres, 0);
}
