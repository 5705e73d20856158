// Creating, opening and closing files with the system's sharing rules,
// against real files in a temporary directory.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Codes.h"
#include "platform/Plateforme.h"

namespace {

class PlateformeFichiers : public ::testing::Test {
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
  // Through the system's long form, whose names its plain calls would find
  // too long or take for a device: every one goes.
  void TearDown() override {
    for (const std::string& F : A_EFFACER) {
      const std::wstring W = FORME_LONGUE(F);
      SetFileAttributesW(W.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(W.c_str());
      RemoveDirectoryW(W.c_str());
    }
    RemoveDirectoryA(REP.c_str());
  }
  // A whole name of backslashes alone, in UTF-16 after the prefix \\?\ .
  static std::wstring FORME_LONGUE(const std::string& F) {
    const std::string C = "\\\\?\\" + F;
    std::wstring W(C.size(), L'\0');
    const int N = MultiByteToWideChar(CP_ACP, 0, C.data(), static_cast<int>(C.size()), W.data(),
                                      static_cast<int>(W.size()));
    W.resize(N > 0 ? static_cast<size_t>(N) : 0);
    return W;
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

// An answer as one number: 0 for success, the code of a failure, -1 for a
// failure without a code.
int32_t CODE_DE(PF_ISSUE R) { return !R.ECHEC ? 0 : R.CODE != 0 ? R.CODE : -1; }

// A file opened through the table, or its code (never a valid handle's value).
struct TOuvert {
  int32_t CODE;
  PF_FLUX F;
};
TOuvert CREER(const std::string& N) {
  TOuvert O = {0, 0};
  O.CODE = CODE_DE(PF_SYSTEME().CREER(N.data(), N.size(), &O.F));
  return O;
}
TOuvert OUVRIR(const std::string& N) {
  TOuvert O = {0, 0};
  O.CODE = CODE_DE(PF_SYSTEME().OUVRIR(N.data(), N.size(), &O.F));
  return O;
}
int32_t FERMER(const TOuvert& O) { return CODE_DE(PF_SYSTEME().FERMER(O.F)); }

TEST_F(PlateformeFichiers, CreerEcrireFermerPuisRelire) {
  const std::string F = CHEMIN("v.txt");
  ECRIRE_TOUT(F, "ancien contenu, plus long");
  TOuvert O = CREER(F);
  ASSERT_EQ(O.CODE, 0);
  EXPECT_EQ(LIRE_TOUT(F), "");  // replaced at once
  ASSERT_EQ(CODE_DE(PF_SYSTEME().ECRIRE(O.F, "1.5;3\r\n2;4\r\n", 12)), 0);
  ASSERT_EQ(FERMER(O), 0);
  EXPECT_EQ(LIRE_TOUT(F), "1.5;3\r\n2;4\r\n");

  O = OUVRIR(F);
  ASSERT_EQ(O.CODE, 0);
  char T[256];
  size_t LUS = 0;
  EXPECT_EQ(CODE_DE(PF_SYSTEME().LIRE(O.F, T, sizeof T, &LUS)), 0);
  EXPECT_EQ(std::string(T, LUS), "1.5;3\r\n2;4\r\n");
  EXPECT_EQ(CODE_DE(PF_SYSTEME().LIRE(O.F, T, sizeof T, &LUS)), 0);
  EXPECT_EQ(LUS, 0u);
  EXPECT_EQ(FERMER(O), 0);
  EXPECT_EQ(FERMER(O), CODE_DESCRIPTEUR_INVALIDE);  // already released
}

// What the system refuses, and the code each refusal gives.
TEST_F(PlateformeFichiers, RefusEtCodes) {
  CreateDirectoryA(CHEMIN("rep").c_str(), nullptr);
  const std::string LONG_NOM(300, 'n');
  const struct {
    std::string NOM;
    int32_t CREATION, OUVERTURE;
  } CAS[] = {
      {CHEMIN("absent.txt"), 0, CODE_FICHIER_ABSENT},
      {REP + "\\nodir\\x.txt", CODE_NOM_INVALIDE, CODE_NOM_INVALIDE},
      {REP + "/nodir/x.txt", CODE_NOM_INVALIDE, CODE_NOM_INVALIDE},
      {CHEMIN("rep"), CODE_ACCES_REFUSE, CODE_ACCES_REFUSE},
      {REP + "\\a?b.txt", CODE_CARACTERE_INTERDIT, CODE_CARACTERE_INTERDIT},
      {REP + "\\" + LONG_NOM, CODE_NOM_INVALIDE, CODE_NOM_INVALIDE},
      {std::string("x\0y", 3), CODE_CARACTERE_INTERDIT, CODE_CARACTERE_INTERDIT},
  };
  for (const auto& C : CAS) {
    TOuvert O = OUVRIR(C.NOM);
    EXPECT_EQ(O.CODE, C.OUVERTURE) << C.NOM;
    if (O.CODE == 0) FERMER(O);
    O = CREER(C.NOM);
    EXPECT_EQ(O.CODE, C.CREATION) << C.NOM;
    if (O.CODE == 0) FERMER(O);
  }
  // A long name is refused whole: no file of its first 255 characters.
  EXPECT_FALSE(EXISTE(REP + "\\" + LONG_NOM.substr(0, 255)));
}

// The names in a directory, "." and ".." left out, in order.
std::vector<std::string> NOMS_DANS(const std::string& REP) {
  std::vector<std::string> NOMS;
  WIN32_FIND_DATAA D;
  HANDLE H = FindFirstFileA((REP + "\\*").c_str(), &D);
  if (H == INVALID_HANDLE_VALUE) return NOMS;
  do {
    const std::string N = D.cFileName;
    if (N != "." && N != "..") NOMS.push_back(N);
  } while (FindNextFileA(H, &D));
  FindClose(H);
  std::sort(NOMS.begin(), NOMS.end());
  return NOMS;
}

// The system drops the blanks and dots that end a name's last part: such a
// name would replace, or read, the file without them. It is refused as an
// invalid name before anything is made, in either direction of separator.
TEST_F(PlateformeFichiers, NomQueLeSystemeChangeraitRefuse) {
  const std::string F = CHEMIN("keep.txt");
  ECRIRE_TOUT(F, "garde");
  CreateDirectoryA(CHEMIN("rep").c_str(), nullptr);
  const std::string CAS[] = {
      REP + "\\keep.txt ", REP + "\\keep.txt.", REP + "\\keep.txt..", REP + "\\keep.txt. .",
      REP + "/keep.txt.",   REP + "\\rep\\..\\keep.txt ", REP + "\\rep.",  REP + "\\...",
  };
  for (const std::string& N : CAS) {
    TOuvert O = OUVRIR(N);
    EXPECT_EQ(O.CODE, CODE_NOM_INVALIDE) << N;
    if (O.CODE == 0) FERMER(O);
    O = CREER(N);
    EXPECT_EQ(O.CODE, CODE_NOM_INVALIDE) << N;
    if (O.CODE == 0) FERMER(O);
    EXPECT_EQ(LIRE_TOUT(F), "garde") << N;
    EXPECT_EQ(NOMS_DANS(REP), (std::vector<std::string>{"keep.txt", "rep"})) << N;
  }
  // A last part of "." or ".." names a directory, refused as one; a dot or a
  // blank inside a name is the name's own.
  for (const std::string& N : {REP + "\\.", REP + "\\rep\\..", REP + "/rep/."}) {
    EXPECT_EQ(OUVRIR(N).CODE, CODE_ACCES_REFUSE) << N;
    EXPECT_EQ(CREER(N).CODE, CODE_ACCES_REFUSE) << N;
  }
  for (const std::string& N : {CHEMIN("a b.c d"), CHEMIN(".cache")}) {
    TOuvert O = CREER(N);
    EXPECT_EQ(O.CODE, 0) << N;
    if (O.CODE == 0) FERMER(O);
    EXPECT_TRUE(EXISTE(N)) << N;
  }
}

// A text of the running 8-bit code page, from UTF-16.
std::string EN_ANSI(const wchar_t* TEXTE) {
  char T[64];
  const int N = WideCharToMultiByte(CP_ACP, 0, TEXTE, -1, T, sizeof T, nullptr, nullptr);
  return N > 0 ? std::string(T, static_cast<size_t>(N - 1)) : std::string();
}

// A last part that the system opens as one of its devices, whatever its case,
// extension or blanks before the dot: a save went to the device with status
// 0, a load waited on a port. It is an invalid name before anything is made
// or read, in a directory or not. Names that only look like one are files,
// and so is a file in a directory of such a name: the system opens the
// device for the last part alone.
TEST_F(PlateformeFichiers, NomDePeripheriqueRefuse) {
  // A directory that the system's plain names cannot make, since they name
  // the device: made here as the system's own long form names it.
  ASSERT_TRUE(CreateDirectoryA(("\\\\?\\" + REP + "\\aux").c_str(), nullptr));
  A_EFFACER.insert(A_EFFACER.begin(), REP + "\\aux");
  const std::string EXPOSANT_UN = EN_ANSI(L"com\u00B9.txt");
  ASSERT_FALSE(EXPOSANT_UN.empty());
  const std::string REFUSES[] = {
      "aux.txt", "NUL.txt", "com1.dat", "con", "PRN", "Aux", "nul.tar.gz", "lpt9", "LPT1.x", "COM9.txt",
      "prn .txt", "aux  .txt", "nul. txt", "con:", "aux:x", "conin$", "CONOUT$.txt", EXPOSANT_UN,
  };
  // Relative names, and those relative to the drive ("c:aux.txt"), in the
  // test's directory.
  char AVANT[MAX_PATH + 1];
  ASSERT_GT(GetCurrentDirectoryA(sizeof AVANT, AVANT), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(REP.c_str()));
  ASSERT_EQ(REP[1], ':');
  const std::string LECTEUR = REP.substr(0, 2);
  for (const std::string& N : REFUSES) {
    for (const std::string& C : {N, LECTEUR + N, REP + "\\" + N, REP + "/aux/" + N}) {
      TOuvert O = OUVRIR(C);
      EXPECT_EQ(O.CODE, CODE_NOM_INVALIDE) << C;
      if (O.CODE == 0) FERMER(O);
      O = CREER(C);
      EXPECT_EQ(O.CODE, CODE_NOM_INVALIDE) << C;
      if (O.CODE == 0) FERMER(O);
    }
  }
  EXPECT_EQ(NOMS_DANS(REP), std::vector<std::string>{"aux"});
  EXPECT_EQ(NOMS_DANS(REP + "\\aux"), std::vector<std::string>{});
  SetCurrentDirectoryA(AVANT);

  const std::string ADMIS[] = {
      "auxiliary.txt", "com0.txt", "com10.txt", "lpt.txt", "xaux.txt", " aux.txt", "con$", "nul_", "aux-.txt",
      "conout", "lpt0",
  };
  for (const std::string& N : ADMIS) {
    for (const std::string& C : {CHEMIN(N), CHEMIN("aux\\" + N)}) {
      TOuvert O = CREER(C);
      EXPECT_EQ(O.CODE, 0) << C;
      if (O.CODE == 0) {
        EXPECT_EQ(FERMER(O), 0) << C;
      }
      O = OUVRIR(C);
      EXPECT_EQ(O.CODE, 0) << C;
      if (O.CODE == 0) FERMER(O);
    }
  }
  std::vector<std::string> ATTENDUS(std::begin(ADMIS), std::end(ADMIS));
  std::sort(ATTENDUS.begin(), ATTENDUS.end());
  EXPECT_EQ(NOMS_DANS(REP + "\\aux"), ATTENDUS);
  ATTENDUS.push_back("aux");
  std::sort(ATTENDUS.begin(), ATTENDUS.end());
  EXPECT_EQ(NOMS_DANS(REP), ATTENDUS);
}

// A part of a name holds at most 255 characters on the system's file
// systems; a longer one, whatever the system's own answer (Wine says "not
// found" up to a name of 260 bytes), is an invalid name. A long name of short
// parts is the system's to take. Relative to the test's directory, so that
// the system is handed exactly these names.
TEST_F(PlateformeFichiers, PartDeNomTropLongue) {
  char AVANT[MAX_PATH + 1];
  ASSERT_GT(GetCurrentDirectoryA(sizeof AVANT, AVANT), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(REP.c_str()));
  for (size_t L : {256u, 257u, 259u, 260u, 261u, 300u}) {
    for (const std::string& N : {std::string(L, 'n'), std::string(L, 'd') + "\\x.txt", "./" + std::string(L, 'n')}) {
      EXPECT_EQ(OUVRIR(N).CODE, CODE_NOM_INVALIDE) << L;
      EXPECT_EQ(CREER(N).CODE, CODE_NOM_INVALIDE) << L;
    }
  }
  EXPECT_EQ(NOMS_DANS(REP), std::vector<std::string>{});

  const std::string LE_PLUS_LONG(255, 'n');
  A_EFFACER.insert(A_EFFACER.begin(), REP + "\\" + LE_PLUS_LONG);
  TOuvert O = CREER(LE_PLUS_LONG);
  EXPECT_EQ(O.CODE, 0);
  if (O.CODE == 0) FERMER(O);
  EXPECT_TRUE(EXISTE(LE_PLUS_LONG));

  // 258 bytes in all, in parts of 9.
  std::string N;
  while (N.size() + 10 < 258) {
    N += "ddddddddd";
    CreateDirectoryA(N.c_str(), nullptr);
    A_EFFACER.insert(A_EFFACER.begin(), REP + "\\" + N);
    N += "\\";
  }
  N += std::string(258 - N.size(), 'x');
  A_EFFACER.insert(A_EFFACER.begin(), REP + "\\" + N);
  O = CREER(N);
  EXPECT_EQ(O.CODE, 0) << N;
  if (O.CODE == 0) FERMER(O);
  EXPECT_TRUE(EXISTE(N));
  SetCurrentDirectoryA(AVANT);
}

// A name too long for the system's calls, of parts that each fit, is an
// invalid name at every length. Wine answers "invalid parameter" from 32767
// characters on, and from 65536 on counts the length modulo 65536: it would
// create the file that the name's first characters name. Nothing is made or
// changed.
TEST_F(PlateformeFichiers, NomTropLongPourLeSysteme) {
  char AVANT[MAX_PATH + 1];
  ASSERT_GT(GetCurrentDirectoryA(sizeof AVANT, AVANT), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(REP.c_str()));
  const std::string TETE = "tete.txt";
  ECRIRE_TOUT(CHEMIN(TETE), "garde");
  for (size_t L : {261u, 780u, 781u, 32766u, 32767u, 40000u, 65536u + 8u, 131072u + 8u}) {
    std::string N = TETE;
    while (N.size() < L) N += "\\" + std::string(100, 'd');
    N.resize(L);
    if (N.back() == '\\') N.back() = 'd';
    for (const std::string& M : {N, N + "\\"}) {
      TOuvert O = OUVRIR(M);
      EXPECT_EQ(O.CODE, CODE_NOM_INVALIDE) << M.size();
      if (O.CODE == 0) FERMER(O);
      O = CREER(M);
      EXPECT_EQ(O.CODE, CODE_NOM_INVALIDE) << M.size();
      if (O.CODE == 0) FERMER(O);
      EXPECT_EQ(LIRE_TOUT(TETE), "garde") << M.size();
    }
  }
  EXPECT_EQ(NOMS_DANS(REP), std::vector<std::string>{TETE});
  SetCurrentDirectoryA(AVANT);
}

// A name that ends with a separator names a directory: a missing one is an
// invalid name, as a missing directory on the path is; an existing one is
// refused access, as the system refuses a directory.
TEST_F(PlateformeFichiers, NomFiniParUnSeparateur) {
  CreateDirectoryA(CHEMIN("rep").c_str(), nullptr);
  ECRIRE_TOUT(CHEMIN("f.txt"), "garde");
  const struct {
    std::string NOM;
    int32_t CODE;
  } CAS[] = {
      {REP + "\\nosuch\\", CODE_NOM_INVALIDE}, {REP + "/nosuch/", CODE_NOM_INVALIDE},
      {REP + "\\f.txt\\", CODE_NOM_INVALIDE},  {REP + "\\rep\\", CODE_ACCES_REFUSE},
      {REP + "/rep/", CODE_ACCES_REFUSE},
  };
  for (const auto& C : CAS) {
    EXPECT_EQ(OUVRIR(C.NOM).CODE, C.CODE) << C.NOM;
    EXPECT_EQ(CREER(C.NOM).CODE, C.CODE) << C.NOM;
  }
  EXPECT_EQ(NOMS_DANS(REP), (std::vector<std::string>{"f.txt", "rep"}));
  EXPECT_EQ(LIRE_TOUT(REP + "\\f.txt"), "garde");
}

// A read-only file is never replaced.
TEST_F(PlateformeFichiers, FichierEnLectureSeuleRefuseIntact) {
  const std::string F = CHEMIN("lecture-seule.txt");
  ECRIRE_TOUT(F, "garde");
  ASSERT_TRUE(SetFileAttributesA(F.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(CREER(F).CODE, CODE_ACCES_REFUSE);
  EXPECT_EQ(LIRE_TOUT(F), "garde");
  // Reading it is allowed.
  TOuvert O = OUVRIR(F);
  EXPECT_EQ(O.CODE, 0);
  if (O.CODE == 0) FERMER(O);
}

// Another holder of the file without write sharing: the create is refused
// (the sharing violation, 32, is 5) and the content stays.
TEST_F(PlateformeFichiers, FichierTenuSansPartageDEcriture) {
  const std::string F = CHEMIN("tenu.txt");
  ECRIRE_TOUT(F, "contenu");
  for (DWORD PARTAGE : {DWORD{0}, DWORD{FILE_SHARE_READ}}) {
    HANDLE H = CreateFileA(F.c_str(), GENERIC_READ, PARTAGE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(H, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CREER(F).CODE, CODE_ACCES_REFUSE) << PARTAGE;
    CloseHandle(H);
    EXPECT_EQ(LIRE_TOUT(F), "contenu") << PARTAGE;
  }
}

// While the programs write the file, others may read it but not write it;
// while they read it, others may read it too.
TEST_F(PlateformeFichiers, PartagePendantLEcritureEtLaLecture) {
  const std::string F = CHEMIN("partage.txt");
  TOuvert O = CREER(F);
  ASSERT_EQ(O.CODE, 0);
  EXPECT_EQ(OUVRIR(F).CODE, CODE_ACCES_REFUSE);  // our own reader allows no other writer
  HANDLE H = CreateFileA(F.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(H, INVALID_HANDLE_VALUE);
  if (H != INVALID_HANDLE_VALUE) CloseHandle(H);
  H = CreateFileA(F.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(H, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), 32u);
  EXPECT_EQ(CREER(F).CODE, CODE_ACCES_REFUSE);
  ASSERT_EQ(FERMER(O), 0);

  const TOuvert L1 = OUVRIR(F), L2 = OUVRIR(F);
  EXPECT_EQ(L1.CODE, 0);
  EXPECT_EQ(L2.CODE, 0);
  EXPECT_EQ(CREER(F).CODE, CODE_ACCES_REFUSE);
  if (L1.CODE == 0) FERMER(L1);
  if (L2.CODE == 0) FERMER(L2);
}

}  // namespace
