// Reads and writes on real Windows pipes put in place of the standard
// handles, and the table from the system's error numbers to the codes.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/Es.h"
#include "platform/windows/PagesCode.h"

namespace {

TEST(WindowsCodeErreur, TableDesNumeros) {
  const struct {
    int ERR;
    int32_t CODE;
  } CAS[] = {
      {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {15, 15}, {18, 18},  // below 19: unchanged
      {19, 150}, {21, 152}, {31, 162},                              // 19 to 31: plus 131
      {32, 5}, {145, 5}, {183, 5},                                  // sharing, not empty, exists
      {112, 101}, {206, 3},                                         // disk full, name too long
      {33, 33}, {87, 87}, {109, 109}, {123, 123}, {1920, 1920},     // any other: unchanged
  };
  for (const auto& C : CAS)
    for (PF_OPERATION OP : {PF_OP_LECTURE, PF_OP_OUVERTURE, PF_OP_CREATION, PF_OP_AUTRE})
      EXPECT_EQ(PF_CODE_ERREUR(C.ERR, OP), C.CODE) << "error " << C.ERR << " op " << OP;
}

// One standard handle replaced for the time of a test.
class Remplacant {
 public:
  Remplacant(DWORD QUI, HANDLE H) : QUI_(QUI), AVANT_(GetStdHandle(QUI)) { SetStdHandle(QUI, H); }
  ~Remplacant() { SetStdHandle(QUI_, AVANT_); }

 private:
  DWORD QUI_;
  HANDLE AVANT_;
};

struct Tube {
  HANDLE LECTURE = nullptr, ECRITURE = nullptr;
  Tube() { EXPECT_TRUE(CreatePipe(&LECTURE, &ECRITURE, nullptr, 0)); }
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
};

// The writer closed: the read is refused with error 109, which is the end of
// the input, not a failure; it stays so.
TEST(WindowsEs, TubeFermeParSonEcrivainEstLaFinDeLEntree) {
  Tube T;
  DWORD N = 0;
  ASSERT_TRUE(WriteFile(T.ECRITURE, "1.5\r\n", 5, &N, nullptr));
  T.FERMER_ECRITURE();
  Remplacant R(STD_INPUT_HANDLE, T.LECTURE);
  char TAMPON[256];
  ASSERT_EQ(PF_LIRE(0, TAMPON, sizeof TAMPON), 5);
  EXPECT_EQ(std::string(TAMPON, 5), "1.5\r\n");
  EXPECT_EQ(PF_LIRE(0, TAMPON, sizeof TAMPON), 0);
  EXPECT_EQ(PF_LIRE(0, TAMPON, sizeof TAMPON), 0);
}

// A read takes what the pipe holds, at most the buffer's size.
TEST(WindowsEs, UneLectureRendAuPlusLaTailleDemandee) {
  Tube T;
  const std::string TEXTE(300, 'x');
  DWORD N = 0;
  ASSERT_TRUE(WriteFile(T.ECRITURE, TEXTE.data(), 300, &N, nullptr));
  Remplacant R(STD_INPUT_HANDLE, T.LECTURE);
  char TAMPON[256];
  EXPECT_EQ(PF_LIRE(0, TAMPON, sizeof TAMPON), 256);
  EXPECT_EQ(PF_LIRE(0, TAMPON, sizeof TAMPON), 44);
}

// A program started without a standard input: the system's invalid handle, 6.
TEST(WindowsEs, SansEntreeStandardLaLectureDonne6) {
  Remplacant R(STD_INPUT_HANDLE, nullptr);
  char TAMPON[16];
  EXPECT_EQ(PF_LIRE(0, TAMPON, sizeof TAMPON), -6);
}

TEST(WindowsEs, EcritureCompleteDansUnTube) {
  Tube T;
  Remplacant R(STD_OUTPUT_HANDLE, T.ECRITURE);
  ASSERT_EQ(PF_ECRIRE(1, "n = ", 4), 0);
  char LU[8];
  DWORD N = 0;
  ASSERT_TRUE(ReadFile(T.LECTURE, LU, sizeof LU, &N, nullptr));
  EXPECT_EQ(std::string(LU, N), "n = ");
}

// The reader gone: the write is refused, whatever the system's number, 101.
TEST(WindowsEs, LecteurPartiLEcritureDonne101) {
  Tube T;
  T.FERMER_LECTURE();
  Remplacant R(STD_OUTPUT_HANDLE, T.ECRITURE);
  EXPECT_EQ(PF_ECRIRE(1, "n = ", 4), 101);
  EXPECT_EQ(PF_ECRIRE(2 + 1000, "x", 1), 101);  // a descriptor that names nothing
}

TEST(WindowsEs, PagesDeSortieUnicode) {
  for (unsigned P : {1200u, 1201u, 12000u, 12001u, 65000u, 65001u}) EXPECT_TRUE(PF_PAGE_UNICODE(P)) << P;
  for (unsigned P : {0u, 437u, 850u, 1252u, 932u, 20127u, 65002u}) EXPECT_FALSE(PF_PAGE_UNICODE(P)) << P;
}

}  // namespace
