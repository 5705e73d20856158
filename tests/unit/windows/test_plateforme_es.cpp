// The system's error numbers to the codes, and reads and writes on real pipes,
// through the Windows table and through its calls given a console's code
// pages (Wine has no console here).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/Codes.h"
#include "platform/Plateforme.h"
#include "platform/windows/Erreurs.h"
#include "platform/windows/Poignees.h"

namespace {

TEST(PlateformeCodeErreur, TableDesNumeros) {
  const struct {
    DWORD ERR;
    int32_t CODE;
  } CAS[] = {
      {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {15, 15}, {18, 18},  // below 19: unchanged
      {19, 150}, {21, 152}, {31, 162},                              // 19 to 31: plus 131
      {32, 5}, {145, 5}, {183, 5},                                  // sharing, not empty, exists
      {112, 101}, {206, 3},                                         // disk full, name too long
      {33, 33}, {87, 87}, {109, 109}, {123, 123}, {1920, 1920},     // any other: unchanged
      // No number, or one beyond 16 bits: as it is; the streams, which know
      // the call failed, make the code kept.
      {0, 0}, {70000, 70000},
  };
  for (const auto& C : CAS) EXPECT_EQ(PF_CODE_WINDOWS(C.ERR), C.CODE) << "error " << C.ERR;
}

struct Tube {
  HANDLE LECTURE = nullptr, ECRITURE = nullptr;
  // Room for every test's text: a write never waits for a reader.
  Tube() { EXPECT_TRUE(CreatePipe(&LECTURE, &ECRITURE, nullptr, 1 << 16)); }
  ~Tube() {
    if (LECTURE) CloseHandle(LECTURE);
    if (ECRITURE) CloseHandle(ECRITURE);
  }
  void FERMER_ECRITURE() {
    CloseHandle(ECRITURE);
    ECRITURE = nullptr;
  }
  void FERMER_LECTURE() {
    CloseHandle(LECTURE);
    LECTURE = nullptr;
  }
  void METTRE(const std::string& T) {
    DWORD N = 0;
    ASSERT_TRUE(WriteFile(ECRITURE, T.data(), static_cast<DWORD>(T.size()), &N, nullptr));
  }
  std::string PRENDRE() {
    char LU[4096];
    DWORD N = 0;
    if (!ReadFile(LECTURE, LU, sizeof LU, &N, nullptr)) return "(refused)";
    return std::string(LU, N);
  }
};

PF_FLUX FLUX(HANDLE H) { return reinterpret_cast<PF_FLUX>(H); }

// An answer as one number: 0 for success, the code of a failure, -1 for a
// failure without a code.
int32_t CODE_DE(PF_ISSUE R) { return !R.ECHEC ? 0 : R.CODE != 0 ? R.CODE : -1; }

// One read through the table: the bytes, or the code.
std::string LIRE(HANDLE H, size_t N = 256) {
  char T[4096];
  size_t LUS = 99;
  const int32_t CODE = CODE_DE(PF_SYSTEME().LIRE(FLUX(H), T, N, &LUS));
  return CODE != 0 ? "(code " + std::to_string(CODE) + ")" : std::string(T, LUS);
}

// The writer closed: the read is refused with error 109, which is the end of
// the input, not a failure; it stays so.
TEST(PlateformeEs, TubeFermeParSonEcrivainEstLaFinDeLEntree) {
  Tube T;
  T.METTRE("1.5\r\n");
  T.FERMER_ECRITURE();
  EXPECT_EQ(LIRE(T.LECTURE), "1.5\r\n");
  EXPECT_EQ(LIRE(T.LECTURE), "");
  EXPECT_EQ(LIRE(T.LECTURE), "");
}

// A read takes what the pipe holds, at most the size asked for.
TEST(PlateformeEs, UneLectureRendAuPlusLaTailleDemandee) {
  Tube T;
  T.METTRE(std::string(300, 'x'));
  EXPECT_EQ(LIRE(T.LECTURE).size(), 256u);
  EXPECT_EQ(LIRE(T.LECTURE).size(), 44u);
}

// A program started without a standard input: the system's invalid handle, 6.
TEST(PlateformeEs, SansEntreeStandardLaLectureDonne6) { EXPECT_EQ(LIRE(nullptr), "(code 6)"); }

TEST(PlateformeEs, EcritureCompleteDansUnTube) {
  Tube T;
  ASSERT_EQ(CODE_DE(PF_SYSTEME().ECRIRE(FLUX(T.ECRITURE), "n = ", 4)), 0);
  EXPECT_EQ(T.PRENDRE(), "n = ");
}

// The reader gone: the write is refused with the system's number (the
// streams make every refused write 101, whatever it is).
TEST(PlateformeEs, LecteurPartiLEcritureRefusee) {
  Tube T;
  T.FERMER_LECTURE();
  EXPECT_GT(CODE_DE(PF_SYSTEME().ECRIRE(FLUX(T.ECRITURE), "n = ", 4)), 0);
  EXPECT_EQ(CODE_DE(PF_SYSTEME().ECRIRE(FLUX(nullptr), "x", 1)), 6);  // a handle that names nothing
}

// A pipe is no console: its text goes through unconverted, the report too.
TEST(PlateformeEs, UnTubeNEstPasUneConsole) {
  Tube T;
  const PF_PAGES P = PF_PAGES_DE(T.ECRITURE);
  EXPECT_FALSE(P.CONSOLE);
  EXPECT_EQ(CODE_DE(PF_ECRIRE_POIGNEE(T.ECRITURE, P, true, "caf\xE9", 4)), 0);
  EXPECT_EQ(T.PRENDRE(), "caf\xE9");
}

// Typed text from a console whose input code page is not the ANSI one: given
// in the ANSI code page, read after read, a character cut between two reads
// included; a pipe's bytes are never converted.
TEST(PlateformeEs, SaisieDUneConsoleConvertieDansLaPageAnsi) {
  const struct {
    const char* NOM;
    PF_PAGES P;
    std::string LU;
    std::string DONNE;
  } CAS[] = {
      {"OEM page", {true, 850, 850, 1252}, "caf\x82.txt\r\n", "caf\xE9.txt\r\n"},
      {"UTF-8", {true, 65001, 65001, 1252}, "caf\xC3\xA9\r\n", "caf\xE9\r\n"},
      {"same page", {true, 1252, 1252, 1252}, "caf\xE9\r\n", "caf\xE9\r\n"},
      {"no console", {false, 0, 0, 1252}, "caf\x82\r\n", "caf\x82\r\n"},
      {"console page unknown", {true, 0, 0, 1252}, "caf\x82\r\n", "caf\x82\r\n"},
  };
  for (const auto& C : CAS) {
    Tube T;
    PF_SAISIE_CONVERTIE S;
    T.METTRE(C.LU);
    T.FERMER_ECRITURE();
    std::string DONNE;
    char TAMPON[256];
    size_t LUS = 0;
    // Pieces of 3 bytes: the conversion's rest is given across reads.
    while (CODE_DE(PF_LIRE_POIGNEE(T.LECTURE, C.P, S, TAMPON, 3, &LUS)) == 0 && LUS > 0) DONNE.append(TAMPON, LUS);
    EXPECT_EQ(DONNE, C.DONNE) << C.NOM;
  }
}

// A UTF-8 character that the console gives in two blocks.
TEST(PlateformeEs, CaractereCoupeEntreDeuxBlocsDeLaConsole) {
  const PF_PAGES UTF8 = {true, 65001, 65001, 1252};
  Tube T;
  PF_SAISIE_CONVERTIE S;
  char TAMPON[256];
  size_t LUS = 0;
  T.METTRE("caf\xC3");
  ASSERT_EQ(CODE_DE(PF_LIRE_POIGNEE(T.LECTURE, UTF8, S, TAMPON, sizeof TAMPON, &LUS)), 0);
  EXPECT_EQ(std::string(TAMPON, LUS), "caf");
  T.METTRE("\xA9\r\n");
  ASSERT_EQ(CODE_DE(PF_LIRE_POIGNEE(T.LECTURE, UTF8, S, TAMPON, sizeof TAMPON, &LUS)), 0);
  EXPECT_EQ(std::string(TAMPON, LUS), "\xE9\r\n");
}

// The report's message shown in the console's output code page when it is
// not the ANSI one; the rest of what a program writes goes out as it is.
TEST(PlateformeEs, RapportDansLaPageDeSortieDeLaConsole) {
  const std::string LONG = std::string(1500, 'a') + "\xE9" + std::string(1000, 'b');
  const struct {
    const char* NOM;
    PF_PAGES P;
    bool RAPPORT;
    std::string ECRIT;
    std::string SORTI;
  } CAS[] = {
      {"OEM page", {true, 850, 850, 1252}, true, "EInOutError: caf\xE9\r\n", "EInOutError: caf\x82\r\n"},
      {"UTF-8", {true, 65001, 65001, 1252}, true, "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
      {"beyond a piece", {true, 850, 850, 1252}, true, LONG,
       std::string(1500, 'a') + "\x82" + std::string(1000, 'b')},
      {"same page", {true, 1252, 1252, 1252}, true, "caf\xE9", "caf\xE9"},
      {"standard output", {true, 850, 850, 1252}, false, "caf\xE9", "caf\xE9"},
  };
  for (const auto& C : CAS) {
    Tube T;
    ASSERT_EQ(CODE_DE(PF_ECRIRE_POIGNEE(T.ECRITURE, C.P, C.RAPPORT, C.ECRIT.data(), C.ECRIT.size())), 0) << C.NOM;
    T.FERMER_ECRITURE();
    std::string SORTI;
    for (std::string P; (P = T.PRENDRE()) != "(refused)" && !P.empty();) SORTI += P;
    EXPECT_EQ(SORTI, C.SORTI) << C.NOM;
  }
}

}  // namespace
