// Regional separators from the environment's locale, with real locales built
// by localedef into a temporary directory. Each case runs in a child process
// with its own environment.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/linux/Separateurs.h"

namespace {

namespace fs = std::filesystem;

// A locale of the given numeric symbols, everything else copied from de_DE.
std::string SOURCE_ETRANGE(const char* DECIMAL, const char* MILLIERS) {
  std::string S;
  for (const char* C : {"LC_CTYPE", "LC_COLLATE", "LC_MONETARY", "LC_TIME", "LC_MESSAGES", "LC_PAPER", "LC_NAME",
                        "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"})
    S += std::string(C) + "\ncopy \"de_DE\"\nEND " + C + "\n";
  return S + "LC_NUMERIC\ndecimal_point \"" + DECIMAL + "\"\nthousands_sep \"" + MILLIERS +
         "\"\ngrouping 3;3\nEND LC_NUMERIC\n";
}

// Symbols of 2, 3 and 4 bytes in UTF-8: three bytes are the longest that
// give their first byte, four are unreadable.
const struct {
  const char *NOM, *DECIMAL, *MILLIERS;
} ETRANGES[] = {
    {"xx_XX", "<U00B7>", "<U00010348>"},  // 2 bytes (C2 B7), 4 bytes
    {"xy_XY", "<U2396>", "<U3000>"},      // 3 bytes (E2 8E 96), 3 bytes (E3 80 80)
    {"xz_XZ", "<U00010348>", "<U202F>"},  // 4 bytes, 3 bytes (E2 80 AF)
};

class PlateformeLocale : public ::testing::Test {
 protected:
  static std::string REP;
  static void SetUpTestSuite() {
    char MODELE[] = "/tmp/vec_locale_XXXXXX";
    ASSERT_NE(mkdtemp(MODELE), nullptr);
    REP = MODELE;
    // The locale files in this program's byte order: under an emulator the
    // localedef run is the build machine's, whose own order may differ.
    const std::string LOCALEDEF = std::endian::native == std::endian::big ? "localedef --big-endian "
                                                                          : "localedef --little-endian ";
    const std::string C1 = LOCALEDEF + "-i de_DE -f UTF-8 " + REP + "/de_DE.UTF-8 >/dev/null 2>&1";
    ASSERT_EQ(std::system(C1.c_str()), 0) << C1;
    for (const auto& L : ETRANGES) {
      const std::string NOM = REP + "/" + L.NOM;
      std::ofstream(NOM + ".src") << SOURCE_ETRANGE(L.DECIMAL, L.MILLIERS);
      const std::string C2 = LOCALEDEF + "-i " + NOM + ".src -f UTF-8 " + NOM + ".UTF-8 >/dev/null 2>&1";
      ASSERT_EQ(std::system(C2.c_str()), 0) << C2;
    }
  }
  static void TearDownTestSuite() { fs::remove_all(REP); }

  // Separators read by a child under exactly these variables; also checks
  // that the C library's own locale was left alone.
  static std::string LIRE_SOUS(const char* LC_ALL_, const char* LC_NUMERIC_, const char* LANG_) {
    int T[2];
    if (pipe(T) != 0) return "pipe";
    pid_t P = fork();
    if (P == 0) {
      close(T[0]);
      for (const char* V : {"LC_ALL", "LC_NUMERIC", "LANG"}) unsetenv(V);
      setenv("LOCPATH", REP.c_str(), 1);
      if (LC_ALL_) setenv("LC_ALL", LC_ALL_, 1);
      if (LC_NUMERIC_) setenv("LC_NUMERIC", LC_NUMERIC_, 1);
      if (LANG_) setenv("LANG", LANG_, 1);
      PF_SEPARATEURS S = PF_LINUX_SEPARATEURS();
      char R[3] = {S.DECIMAL, S.MILLIERS, 0};
      const char* GLOBAL = std::setlocale(LC_NUMERIC, nullptr);
      if (GLOBAL == nullptr || std::string(GLOBAL) != "C" || std::localeconv()->decimal_point[0] != '.') R[2] = '!';
      (void)!write(T[1], R, 3);
      _exit(0);
    }
    close(T[1]);
    char R[3] = {};
    ssize_t N = read(T[0], R, 3);
    close(T[0]);
    int ST = 0;
    waitpid(P, &ST, 0);
    if (N != 3) return "child";
    return std::string(R, R[2] == 0 ? 2 : 3);
  }
};
std::string PlateformeLocale::REP;

TEST_F(PlateformeLocale, SeparateursSelonLEnvironnement) {
  const struct {
    const char *LC_ALL_, *LC_NUMERIC_, *LANG_;
    std::string ATTENDU;  // decimal, thousands
  } CAS[] = {
      {"de_DE.UTF-8", nullptr, nullptr, ",."},
      {"C", nullptr, nullptr, ".,"},  // C has no grouping symbol: the default
      {"POSIX", nullptr, nullptr, ".,"},
      {nullptr, nullptr, nullptr, ".,"},
      {nullptr, "de_DE.UTF-8", "C", ",."},
      {nullptr, nullptr, "de_DE.UTF-8", ",."},
      {"C", "de_DE.UTF-8", "de_DE.UTF-8", ".,"},  // LC_ALL wins
      {nullptr, "C", "de_DE.UTF-8", ".,"},        // then LC_NUMERIC
      {"xx_XX.UTF-8", nullptr, nullptr, "\xC2,"},  // 2 bytes: first byte; 4 bytes: unreadable
      {"xy_XY.UTF-8", nullptr, nullptr, "\xE2\xE3"},  // 3 bytes: first byte
      {"xz_XZ.UTF-8", nullptr, nullptr, ".\xE2"},
      {"zz_ZZ.UTF-8", nullptr, nullptr, ".,"},  // cannot be loaded
      {nullptr, nullptr, "zz_ZZ.UTF-8", ".,"},
  };
  for (const auto& C : CAS)
    EXPECT_EQ(LIRE_SOUS(C.LC_ALL_, C.LC_NUMERIC_, C.LANG_), C.ATTENDU)
        << (C.LC_ALL_ ? C.LC_ALL_ : "-") << " " << (C.LC_NUMERIC_ ? C.LC_NUMERIC_ : "-") << " "
        << (C.LANG_ ? C.LANG_ : "-");
}

}  // namespace
