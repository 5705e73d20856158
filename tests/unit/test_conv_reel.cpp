// The real text conversion's promise to its callers (nombres/ConvReel.h): a
// text whose first byte is above 32 is refused as soon as any later byte is
// 32 or less, on every path of the build, so that a text it takes is one
// whole token.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "nombres/ConvReel.h"

namespace {

// Texts that every path takes, of every shape that a path of its own reads:
// the point text at each length of its window and around it, the scientific
// form with each size of exponent, long significands, a bare or signed
// exponent with no digits, a point with nothing on one side, the words.
std::vector<std::string> TEXTES_ACCEPTES() {
  std::vector<std::string> t;
  const char* const ENTIERS[] = {"", "0", "7", "42", "1234", "98765432", "123456789", "1234567890123456789012"};
  const char* const FRACTIONS[] = {"", ".", ".5", ".25", ".0000001", ".1234567", ".123456789012345",
                                   ".1234567890123456", ".12345678901234567890"};
  const char* const EXPOSANTS[] = {"", "e5", "E-17", "e+308", "E1234", "e+", "e-"};
  for (const char* signe : {"", "-", "+"})
    for (const char* e : ENTIERS)
      for (const char* f : FRACTIONS)
        for (const char* x : EXPOSANTS) {
          const std::string mantisse = std::string(e) + f;
          if (mantisse.empty() || mantisse == ".") continue;
          t.push_back(signe + mantisse + x);
        }
  for (const char* mot : {"inf", "Inf", "-INF", "+iNf", "nan", "-NaN", "+nAN"}) t.push_back(mot);
  return t;
}

// Each path's bits for the text, read from storage of exactly its size (so
// that the sanitizer build sees any read past it).
std::vector<uint64_t> PAR_CHAQUE_VOIE(const std::string& TEXTE) {
  const auto copie = std::make_unique<char[]>(TEXTE.size());
  std::memcpy(copie.get(), TEXTE.data(), TEXTE.size());
  const std::string_view vue(copie.get(), TEXTE.size());
  std::vector<uint64_t> b;
  for (const Nombres::TVoieConv& v : Nombres::VOIES_CONV_REEL()) b.push_back(v.CONV(vue));
  b.push_back(Nombres::CONV_REEL_BITS(vue));
  return b;
}

// Every path refuses the text; the failure names the path.
void REFUSE_PARTOUT(const std::string& TEXTE, int OCTET) {
  const std::vector<uint64_t> b = PAR_CHAQUE_VOIE(TEXTE);
  const auto voies = Nombres::VOIES_CONV_REEL();
  for (size_t i = 0; i < b.size(); ++i)
    ASSERT_EQ(b[i], Nombres::BITS_REJET) << (i < voies.size() ? voies[i].NOM : "CONV_REEL_BITS") << " takes ["
                                         << TEXTE << "] with byte " << OCTET;
}

}  // namespace

// Each byte from 0 to 32 put into an accepted text after its first byte, or
// in place of one of its bytes after the first, or at its end: refused.
TEST(ConvReelFinDeJeton, OctetDe32OuMoinsApresLePremierRefuse) {
  long vus = 0;
  for (const std::string& t : TEXTES_ACCEPTES()) {
    // Taken, and alike on every path, before any byte is put in.
    const std::vector<uint64_t> b = PAR_CHAQUE_VOIE(t);
    ASSERT_NE(b.back(), Nombres::BITS_REJET) << "[" << t << "]";
    for (const uint64_t c : b) ASSERT_EQ(c, b.back()) << "[" << t << "]";
    for (int o = 0; o <= 32; ++o) {
      const char c = static_cast<char>(o);
      for (size_t i = 1; i <= t.size(); ++i) {
        std::string u = t;
        u.insert(i, 1, c);
        ASSERT_NO_FATAL_FAILURE(REFUSE_PARTOUT(u, o));
        if (i < t.size()) {
          u = t;
          u[i] = c;
          ASSERT_NO_FATAL_FAILURE(REFUSE_PARTOUT(u, o));
        }
        ++vus;
      }
    }
  }
  EXPECT_GT(vus, 300000);
}

// The same with the byte after the sign or the leading blanks, where a
// second run of blanks must not be skipped: "- 5", "  -\t5", "+ inf".
TEST(ConvReelFinDeJeton, BlancsSeulementEnTete) {
  for (const char* t : {"- 5", "+ 5", "-\t5", "  - 5", " -\t5", "+ inf", "- nan", "-\n.5", "1 ", "1.5 e3", "1e 3",
                        "1e+ 3", ".\t5"})
    ASSERT_NO_FATAL_FAILURE(REFUSE_PARTOUT(t, -1));
  // Blanks at the start alone are skipped, on every path.
  for (const char* t : {" 5", "   -5.25", " +inf", "          1.2345678901234567E+123"}) {
    const std::vector<uint64_t> b = PAR_CHAQUE_VOIE(t);
    ASSERT_NE(b.back(), Nombres::BITS_REJET) << "[" << t << "]";
    for (const uint64_t c : b) ASSERT_EQ(c, b.back()) << "[" << t << "]";
    EXPECT_EQ(b.back(), PAR_CHAQUE_VOIE(std::string(t).substr(std::string(t).find_first_not_of(' '))).back()) << t;
  }
}

// The sign, the number's and the exponent's, is "-" or "+" alone: every
// other byte in its place, on every path and in a text of each path's shape,
// is refused, unless it begins a text of its own (a digit, a point, a blank
// before the number, an "E" or a letter of a word); "+" reads as no sign and
// "-" as the same magnitude, negative (the exponent's as its inverse).
// Either sign before no exponent digits at all stands for an exponent of 0.
TEST(ConvReelSignes, SeulsPlusEtMoins) {
  const char* const NOMBRES[] = {"12.5", "1234567.25", "1.2345678901234567e+123", "1.25e7", "5", "inf"};
  const char* const EXPOSANTS[] = {"1.2345678901234567e#123", "7.123456789012345E#17", "1.5e#3", "2e#300", "1e#"};
  long vus = 0;
  auto seule = [](const std::string& t) {
    const std::vector<uint64_t> b = PAR_CHAQUE_VOIE(t);
    for (const uint64_t c : b) EXPECT_EQ(c, b.back()) << "[" << t << "]";
    return b.back();
  };
  for (int o = 1; o < 256; ++o) {
    const char c = static_cast<char>(o);
    const bool signe = c == '+' || c == '-';
    const bool autre_texte = (c >= '0' && c <= '9') || c == '.' || c == ' ' || c == 'e' || c == 'E';
    for (const char* n : NOMBRES) {
      const std::string t = c + std::string(n);
      const bool mot = (c | 0x20) == 'i' || (c | 0x20) == 'n';
      if (signe) {
        const uint64_t sans = seule(n);
        EXPECT_EQ(seule(t), c == '-' ? sans | 1ull << 63 : sans) << "[" << t << "]";
      } else if (!autre_texte && !mot) {
        ASSERT_NO_FATAL_FAILURE(REFUSE_PARTOUT(t, o));
      }
      ++vus;
    }
    for (const char* x : EXPOSANTS) {
      std::string t = x;
      t[t.find('#')] = c;
      if (signe) {
        std::string moins = x, plus = x, sans = x;
        moins[moins.find('#')] = '-';
        plus[plus.find('#')] = '+';
        sans.erase(sans.find('#'), 1);
        EXPECT_EQ(seule(t), seule(c == '-' ? moins : plus)) << "[" << t << "]";
        // A sign with no digits after it is an exponent of 0; a mark alone
        // is refused.
        if (sans.back() != 'e') {
          if (c == '+') {
            EXPECT_EQ(seule(t), seule(sans)) << "[" << t << "]";
          } else {
            EXPECT_NE(seule(t), seule(sans)) << "[" << t << "]";
          }
        }
      } else if (!(c >= '0' && c <= '9')) {
        ASSERT_NO_FATAL_FAILURE(REFUSE_PARTOUT(t, o));
      }
      ++vus;
    }
  }
  EXPECT_EQ(vus, 255 * 11);
}

// Texts whose decimal exponent T comes to 0, an integer of up to 19 digits
// in any form: every path reads the integer rounded to 53 bits, half to
// even, as the conversion of the integer to double rounds it. The
// scientific form (M below 10^17) with each fraction length, its exponent
// equal to that length, signed or not, and the integers alone, 2^63 and
// above among them, where a product by the factor for T = 0 would round
// some odd M otherwise (2^63 + 3071: its low bits are 0x3FF after 2^11).
TEST(ConvReelSansPuissance, EntierArrondiUneFois) {
  std::vector<std::pair<std::string, uint64_t>> cas;
  const uint64_t MANTISSES[] = {10000000000000000ull, 12345678901234567ull, 36028797018963972ull,
                                36028797018963974ull, 90071992547409931ull, 99999999999999999ull,
                                18014398509481983ull, 72057594037927937ull};
  for (const uint64_t m : MANTISSES)
    for (int f = 13; f <= 16; ++f) {
      uint64_t echelle = 1;
      for (int i = f; i < 16; ++i) echelle *= 10;
      const uint64_t M = m / echelle;  // one digit, then f
      const std::string chiffres = std::to_string(M);
      for (const char* signe : {"", "-", "+"})
        for (const char* marque : {"e", "E+"})
          cas.emplace_back(signe + chiffres.substr(0, 1) + "." + chiffres.substr(1) + marque + std::to_string(f),
                           std::bit_cast<uint64_t>(signe[0] == '-' ? -double(M) : double(M)));
    }
  for (const uint64_t M : {9223372036854775807ull, 9223372036854775809ull, 9223372036854778879ull,
                           9223372036854777855ull, 9999999999999999999ull, 18446744073709549567ull / 2})
    cas.emplace_back(std::to_string(M), std::bit_cast<uint64_t>(double(M)));
  for (const auto& [t, attendu] : cas)
    for (const uint64_t b : PAR_CHAQUE_VOIE(t)) EXPECT_EQ(b, attendu) << "[" << t << "]";
}
