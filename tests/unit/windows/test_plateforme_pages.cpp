// Typed text from the console's input code page to the ANSI code page. Wine
// has no console here, so the conversion is tried on its own, with the
// system's own code page tables.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/PagesCode.h"

namespace {

std::string CONVERTIR(const std::string& T, unsigned DE, unsigned VERS) {
  char SORTIE[64];
  long N = PF_CONVERTIR_PAGE(T.data(), T.size(), DE, VERS, SORTIE, sizeof SORTIE);
  return N < 0 ? "(refused)" : std::string(SORTIE, static_cast<size_t>(N));
}

TEST(PlateformePages, ConversionEntrePages) {
  const struct {
    const char* TEXTE;
    unsigned DE, VERS;
    const char* ATTENDU;
  } CAS[] = {
      {"caf\x82.txt", 850, 1252, "caf\xE9.txt"},        // e acute in the OEM page
      {"caf\xC3\xA9.txt", 65001, 1252, "caf\xE9.txt"},  // and in UTF-8
      {"\x8E", 437, 1252, "\xC4"},                      // A diaeresis
      {"a\x80z", 1252, 850, "a?z"},                     // the euro sign has no place in 850
      {"v.txt  1.5;2", 850, 1252, "v.txt  1.5;2"},      // ASCII unchanged
      {"\xE9", 1252, 65001, "\xC3\xA9"},                // a longer text than the bytes read
  };
  for (const auto& C : CAS) EXPECT_EQ(CONVERTIR(C.TEXTE, C.DE, C.VERS), C.ATTENDU) << C.TEXTE << " " << C.DE;
}

TEST(PlateformePages, SortieTropPetiteRefusee) {
  char SORTIE[2];
  EXPECT_EQ(PF_CONVERTIR_PAGE("abc", 3, 850, 1252, SORTIE, sizeof SORTIE), -1);
  EXPECT_EQ(PF_CONVERTIR_PAGE("", 0, 850, 1252, SORTIE, sizeof SORTIE), 0);
}

// A read may end inside a character: its first bytes wait for the next read.
TEST(PlateformePages, CaractereCoupeParLaFinDUneLecture) {
  const struct {
    std::string TEXTE;
    unsigned PAGE;
    size_t COMPLETS;
  } CAS[] = {
      {"ab", 65001, 2},
      {"a\xC3", 65001, 1},
      {"a\xC3\xA9", 65001, 3},
      {"a\xE2\x82", 65001, 1},
      {"a\xE2\x82\xAC", 65001, 4},
      {"\xF0\x9F\x98", 65001, 0},
      {"\xF0\x9F\x98\x80", 65001, 4},
      {"a\x82", 932, 1},          // a Shift-JIS lead byte at the end
      {"\x82\xA0", 932, 2},       // a whole double-byte character
      {"\x82\x82\x82", 932, 2},   // a trail byte that looks like a lead byte
      {"a\x82", 850, 2},          // single-byte page: every byte is whole
      {"\xC3", 1252, 1},
  };
  for (const auto& C : CAS)
    EXPECT_EQ(PF_OCTETS_COMPLETS(C.TEXTE.data(), C.TEXTE.size(), C.PAGE), C.COMPLETS)
        << testing::PrintToString(C.TEXTE) << " page " << C.PAGE;
}

// Blocks as a console would give them, one read after another: a character
// cut between two reads, a block that grows beyond the caller's buffer, the
// end of input.
TEST(PlateformePages, BlocsSuccessifsDeLaConsole) {
  PF_SAISIE_CONVERTIE S;
  char T[256];
  auto BLOC = [&](const std::string& LU, unsigned DE, unsigned VERS, size_t N = 256) {
    long R = PF_CONVERTIR_BLOC(S, LU.data(), LU.size(), DE, VERS, T, N);
    return R < 0 ? std::string("(refused)") : std::string(T, static_cast<size_t>(R));
  };
  EXPECT_EQ(BLOC("v.txt\r\n", 850, 1252), "v.txt\r\n");
  EXPECT_EQ(BLOC("caf\xC3", 65001, 1252), "caf");
  EXPECT_EQ(BLOC("\xA9\r\n", 65001, 1252), "\xE9\r\n");

  // 200 bytes that become 400: the caller takes them in pieces.
  std::string ATTENDU;
  for (int I = 0; I < 200; ++I) ATTENDU += "\xC3\xA9";
  std::string LU = BLOC(std::string(200, '\xE9'), 1252, 65001);
  EXPECT_EQ(LU.size(), 256u);
  for (long R; (R = PF_DONNER_CONVERTIS(S, T, 100)) > 0;) LU.append(T, static_cast<size_t>(R));
  EXPECT_EQ(LU, ATTENDU);
  EXPECT_EQ(PF_DONNER_CONVERTIS(S, T, 100), 0);

  // The end of input drops a character left cut; what follows is whole.
  EXPECT_EQ(BLOC("a\xC3", 65001, 1252), "a");
  EXPECT_EQ(BLOC("", 65001, 1252), "");
  EXPECT_EQ(BLOC("b", 65001, 1252), "b");
}

}  // namespace
