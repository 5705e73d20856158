// Creating, opening and closing files with the system's sharing rules,
// against real files in a temporary directory.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "platform/Es.h"
#include "platform/Fichiers.h"

namespace {

class WindowsFichiers : public ::testing::Test {
 protected:
  void SetUp() override {
    char TEMP[MAX_PATH + 1];
    ASSERT_GT(GetTempPathA(sizeof TEMP, TEMP), 0u);
    char NOM[MAX_PATH + 1];
    ASSERT_NE(GetTempFileNameA(TEMP, "vec", 0, NOM), 0u);
    DeleteFileA(NOM);
    ASSERT_TRUE(CreateDirectoryA(NOM, nullptr));
    REP = NOM;
  }
  void TearDown() override {
    for (const std::string& F : A_EFFACER) {
      SetFileAttributesA(F.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(F.c_str());
      RemoveDirectoryA(F.c_str());
    }
    RemoveDirectoryA(REP.c_str());
  }
  std::string CHEMIN(const std::string& NOM) {
    std::string C = REP + "\\" + NOM;
    A_EFFACER.insert(A_EFFACER.begin(), C);
    return C;
  }
  static void ECRIRE_TOUT(const std::string& C, const std::string& TEXTE) {
    HANDLE H = CreateFileA(C.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    DWORD N = 0;
    WriteFile(H, TEXTE.data(), static_cast<DWORD>(TEXTE.size()), &N, nullptr);
    CloseHandle(H);
  }
  static std::string LIRE_TOUT(const std::string& C) {
    HANDLE H = CreateFileA(C.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (H == INVALID_HANDLE_VALUE) return "(absent)";
    char T[512];
    DWORD N = 0;
    ReadFile(H, T, sizeof T, &N, nullptr);
    CloseHandle(H);
    return std::string(T, N);
  }
  static bool EXISTE(const std::string& C) { return GetFileAttributesA(C.c_str()) != INVALID_FILE_ATTRIBUTES; }

  std::string REP;
  std::vector<std::string> A_EFFACER;
};

int CREER(const std::string& N) { return PF_CREER(N.data(), N.size()); }
int OUVRIR(const std::string& N) { return PF_OUVRIR(N.data(), N.size()); }

TEST_F(WindowsFichiers, CreerEcrireFermerPuisRelire) {
  const std::string F = CHEMIN("v.txt");
  ECRIRE_TOUT(F, "ancien contenu, plus long");
  int FD = CREER(F);
  ASSERT_GE(FD, 3);
  EXPECT_EQ(LIRE_TOUT(F), "");  // replaced at once
  ASSERT_EQ(PF_ECRIRE(FD, "1.5;3\r\n2;4\r\n", 12), 0);
  ASSERT_EQ(PF_FERMER(FD), 0);
  EXPECT_EQ(LIRE_TOUT(F), "1.5;3\r\n2;4\r\n");

  FD = OUVRIR(F);
  ASSERT_GE(FD, 3);
  char T[256];
  EXPECT_EQ(PF_LIRE(FD, T, sizeof T), 12);
  EXPECT_EQ(PF_LIRE(FD, T, sizeof T), 0);
  EXPECT_EQ(PF_FERMER(FD), 0);
  EXPECT_EQ(PF_FERMER(FD), -6);  // already released
}

// What the system refuses, and the code each refusal gives.
TEST_F(WindowsFichiers, RefusEtCodes) {
  CreateDirectoryA(CHEMIN("rep").c_str(), nullptr);
  const std::string LONG_NOM(300, 'n');
  const struct {
    std::string NOM;
    int CREATION, OUVERTURE;
  } CAS[] = {
      {CHEMIN("absent.txt"), 0, -2},
      {REP + "\\nodir\\x.txt", -3, -3},
      {REP + "/nodir/x.txt", -3, -3},
      {CHEMIN("rep"), -5, -5},
      {REP + "\\a?b.txt", -123, -123},
      {REP + "\\" + LONG_NOM, -3, -3},
      {std::string("x\0y", 3), -123, -123},
  };
  for (const auto& C : CAS) {
    int FD = OUVRIR(C.NOM);
    EXPECT_EQ(FD, C.OUVERTURE) << C.NOM;
    if (FD >= 0) PF_FERMER(FD);
    FD = CREER(C.NOM);
    EXPECT_EQ(FD < 0 ? FD : 0, C.CREATION) << C.NOM;
    if (FD >= 0) PF_FERMER(FD);
  }
  // A long name is refused whole: no file of its first 255 characters.
  EXPECT_FALSE(EXISTE(REP + "\\" + LONG_NOM.substr(0, 255)));
}

// A read-only file is never replaced.
TEST_F(WindowsFichiers, FichierEnLectureSeuleRefuseIntact) {
  const std::string F = CHEMIN("lecture-seule.txt");
  ECRIRE_TOUT(F, "garde");
  ASSERT_TRUE(SetFileAttributesA(F.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(CREER(F), -5);
  EXPECT_EQ(LIRE_TOUT(F), "garde");
  // Reading it is allowed.
  int FD = OUVRIR(F);
  EXPECT_GE(FD, 3);
  PF_FERMER(FD);
}

// Another holder of the file without write sharing: the create is refused
// (the sharing violation, 32, is 5) and the content stays.
TEST_F(WindowsFichiers, FichierTenuSansPartageDEcriture) {
  const std::string F = CHEMIN("tenu.txt");
  ECRIRE_TOUT(F, "contenu");
  for (DWORD PARTAGE : {DWORD{0}, DWORD{FILE_SHARE_READ}}) {
    HANDLE H = CreateFileA(F.c_str(), GENERIC_READ, PARTAGE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CREER(F), -5) << PARTAGE;
    CloseHandle(H);
    EXPECT_EQ(LIRE_TOUT(F), "contenu") << PARTAGE;
  }
}

// While the programs write the file, others may read it but not write it;
// while they read it, others may read it too.
TEST_F(WindowsFichiers, PartagePendantLEcritureEtLaLecture) {
  const std::string F = CHEMIN("partage.txt");
  int FD = CREER(F);
  ASSERT_GE(FD, 3);
  EXPECT_EQ(OUVRIR(F), -5);  // our own reader asks for no write sharing
  HANDLE H = CreateFileA(F.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(H, INVALID_HANDLE_VALUE);
  if (H != INVALID_HANDLE_VALUE) CloseHandle(H);
  H = CreateFileA(F.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(H, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), 32u);
  EXPECT_EQ(CREER(F), -5);
  ASSERT_EQ(PF_FERMER(FD), 0);

  const int L1 = OUVRIR(F), L2 = OUVRIR(F);
  EXPECT_GE(L1, 3);
  EXPECT_GE(L2, 3);
  EXPECT_NE(L1, L2);
  EXPECT_EQ(CREER(F), -5);
  PF_FERMER(L1);
  PF_FERMER(L2);
}

}  // namespace
