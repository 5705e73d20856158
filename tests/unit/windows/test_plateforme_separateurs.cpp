// Regional separators from the user's regional settings, changed for the
// test through the system's own call and put back afterwards. The prefix is
// the build's own; the tests that run programs wait for these (a lock).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Unites/UFichierTexte.h"
#include "platform/Plateforme.h"

namespace {

class PlateformeSeparateurs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, DECIMAL_AVANT, sizeof DECIMAL_AVANT), 0);
    ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, MILLIERS_AVANT, sizeof MILLIERS_AVANT), 0);
  }
  void TearDown() override {
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, DECIMAL_AVANT);
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, MILLIERS_AVANT);
  }
  static PF_SEPARATEURS AVEC(const char* DECIMAL, const char* MILLIERS) {
    EXPECT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, DECIMAL)) << DECIMAL;
    EXPECT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, MILLIERS)) << MILLIERS;
    return PF_SYSTEME().SEPARATEURS();
  }
  char DECIMAL_AVANT[16] = {};
  char MILLIERS_AVANT[16] = {};
};

TEST_F(PlateformeSeparateurs, PremierOctetOuValeurParDefaut) {
  const struct {
    const char* DECIMAL;
    const char* MILLIERS;
    char ATTENDU_DECIMAL, ATTENDU_MILLIERS;
  } CAS[] = {
      {",", ".", ',', '.'},
      {".", ",", '.', ','},
      {",", " ", ',', ' '},
      {"\xB7", "'", '\xB7', '\''},  // a byte above 127
      {"ab", "xyz", 'a', 'x'},      // two and three bytes: the first
      {"abcd", "wxyz", '.', ','},   // four bytes do not fit the area
  };
  for (const auto& C : CAS) {
    const PF_SEPARATEURS S = AVEC(C.DECIMAL, C.MILLIERS);
    EXPECT_EQ(S.DECIMAL, C.ATTENDU_DECIMAL) << C.DECIMAL;
    EXPECT_EQ(S.MILLIERS, C.ATTENDU_MILLIERS) << C.MILLIERS;
  }
}

// A decimal symbol that belongs to the file's own syntax, can stand inside
// a number or is a byte up to the blank (which the reader trims) would write
// lines that read back as other numbers, or not at all: the programs take "."
// instead; a thousands symbol that can stand inside a number, ",".
TEST_F(PlateformeSeparateurs, SymbolesDeLaSyntaxeDuFichier) {
  auto PRIS = [](const char* DECIMAL, const char* MILLIERS) {
    EXPECT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, DECIMAL)) << DECIMAL;
    EXPECT_TRUE(SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, MILLIERS)) << MILLIERS;
    UFichierTexte::LIRE_SEPARATEURS(PF_SYSTEME());
    const UFichierTexte::TSeparateurs S = UFichierTexte::SEPARATEURS();
    UFichierTexte::FIXER_SEPARATEURS({});
    return std::string{S.DECIMAL, S.MILLIERS};
  };
  for (const char* SYMBOLE :
       {";", "\r", "\n", "\x1A", "0", "5", "9", "+", "-", "E", "e", ";x", "n", "I", "f", "N", "a", "i", "F", "A", "nab",
        " ", "\t", "\x01", "\x1F", " ab"})
    EXPECT_EQ(PRIS(SYMBOLE, " "), ". ") << testing::PrintToString(std::string(SYMBOLE));
  for (const char* SYMBOLE : {"0", "+", "-", "E", "e", "n", "I", "f", "N", "a", "i", "F", "A", "nab"})
    EXPECT_EQ(PRIS("'", SYMBOLE), "',") << testing::PrintToString(std::string(SYMBOLE));
  EXPECT_EQ(PRIS("", ","), ".,");  // empty: byte 0
  EXPECT_EQ(PRIS("/", ","), "/,");
  EXPECT_EQ(PRIS(":", ";"), ":;");
  EXPECT_EQ(PRIS(",", "."), ",.");
  EXPECT_EQ(PRIS("\xA0", "\xA0"), "\xA0\xA0");
}

}  // namespace
