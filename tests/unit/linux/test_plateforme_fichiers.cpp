// Creating, opening and closing files, against real files in a temporary
// directory; the order of the system calls is checked end to end under strace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/linux/Ouverture.h"
#include "platform/linux/Descripteurs.h"
#include "tests/unit/linux/Detenteur.h"

namespace {

namespace fs = std::filesystem;
using namespace VerrousDeTest;

std::string LIRE_TOUT(const std::string& CHEMIN) {
  std::ifstream F(CHEMIN, std::ios::binary);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

void ECRIRE_TOUT(const std::string& CHEMIN, const std::string& TEXTE) {
  std::ofstream(CHEMIN, std::ios::binary) << TEXTE;
}

// The platform's calls with a descriptor or minus the code as the result, as
// the checks below read best. A failure without a code would read as success:
// it is its own value.
constexpr int SANS_CODE = -99999;
int MOINS_CODE(PF_ISSUE R) { return R.CODE != 0 ? -R.CODE : SANS_CODE; }
int CREER(const std::string& N) {
  PF_FLUX F = -1;
  const PF_ISSUE R = PF_LINUX_CREER(N.data(), N.size(), &F);
  return R.ECHEC ? MOINS_CODE(R) : static_cast<int>(F);
}
int OUVRIR(const std::string& N) {
  PF_FLUX F = -1;
  const PF_ISSUE R = PF_LINUX_OUVRIR(N.data(), N.size(), &F);
  return R.ECHEC ? MOINS_CODE(R) : static_cast<int>(F);
}
int32_t ECRIRE_FD(int FD, const char* T, size_t N) {
  const PF_ISSUE R = PF_LINUX_ECRIRE(FD, T, N);
  return R.ECHEC ? -MOINS_CODE(R) : 0;
}
long LIRE_FD(int FD, char* B, size_t N) {
  size_t LUS = 0;
  const PF_ISSUE R = PF_LINUX_LIRE(FD, B, N, &LUS);
  return R.ECHEC ? MOINS_CODE(R) : static_cast<long>(LUS);
}
int FERMER_FD(int FD) {
  const PF_ISSUE R = PF_LINUX_FERMER(FD);
  return R.ECHEC ? MOINS_CODE(R) : 0;
}

class PlateformeFichiers : public ::testing::Test {
 protected:
  std::string REP;
  void SetUp() override {
    char MODELE[] = "/tmp/vec_fichiers_XXXXXX";
    ASSERT_NE(mkdtemp(MODELE), nullptr);
    REP = MODELE;
  }
  void TearDown() override { fs::remove_all(REP); }
  std::string CHEMIN(const std::string& N) const { return REP + "/" + N; }
};

TEST_F(PlateformeFichiers, CreerPuisEcrireEtFermer) {
  const std::string F = CHEMIN("t.txt");
  int FD = CREER(F);
  ASSERT_GE(FD, 0);
  EXPECT_EQ(fcntl(FD, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  EXPECT_EQ(ECRIRE_FD(FD, "1.5;-2\r\n", 8), 0);
  EXPECT_EQ(FERMER_FD(FD), 0);
  EXPECT_EQ(LIRE_TOUT(F), "1.5;-2\r\n");
  struct stat ST;
  ASSERT_EQ(stat(F.c_str(), &ST), 0);
  mode_t MASQUE = umask(0);
  umask(MASQUE);
  EXPECT_EQ(ST.st_mode & 0777, 0666 & ~MASQUE);
}

TEST_F(PlateformeFichiers, CreerRemplaceApresVerrouillage) {
  const std::string F = CHEMIN("t.txt");
  ECRIRE_TOUT(F, "ancien contenu plus long\r\n");
  int FD = CREER(F);
  ASSERT_GE(FD, 0);
  EXPECT_EQ(LIRE_TOUT(F), "");
  FERMER_FD(FD);
}

// Whatever the kind: a writer is refused by any lock and leaves the content,
// a reader only by an exclusive one; the refusal is "Access denied" and the
// descriptor is released.
TEST_F(PlateformeFichiers, FichierTenuParUnAutreProgramme) {
  const std::string F = CHEMIN("t.txt");
  const std::string CONTENU = "1;2\r\n3;4\r\n";
  for (TGenreVerrou G : {VERROU_FLOCK, VERROU_LOCKF, VERROU_OFD}) {
    for (bool EXCLUSIF : {false, true}) {
      const std::string QUOI = std::string(NOM_GENRE(G)) + (EXCLUSIF ? ", exclusive" : ", shared");
      ECRIRE_TOUT(F, CONTENU);
      const int LIBRE = dup(2);
      close(LIBRE);
      {
        Detenteur D(F, G, EXCLUSIF);
        ASSERT_TRUE(D.PRET()) << QUOI;
        EXPECT_EQ(CREER(F), -5) << QUOI;
        const int L = OUVRIR(F);
        if (EXCLUSIF) {
          EXPECT_EQ(L, -5) << QUOI;
        } else {
          EXPECT_EQ(L, LIBRE) << QUOI;
          char B[32];
          EXPECT_EQ(LIRE_FD(L, B, sizeof B), static_cast<long>(CONTENU.size())) << QUOI;
          EXPECT_EQ(FERMER_FD(L), 0) << QUOI;
        }
        EXPECT_EQ(LIRE_TOUT(F), CONTENU) << QUOI;
        const int SUIVANT = dup(2);
        EXPECT_EQ(SUIVANT, LIBRE) << QUOI << ": the descriptor released";
        close(SUIVANT);
      }
      // Let go: the file is the programs' again.
      const int E = CREER(F);
      EXPECT_GE(E, 0) << QUOI;
      if (E >= 0) FERMER_FD(E);
    }
  }
}

// While a program holds the file, both its locks keep out every kind.
TEST_F(PlateformeFichiers, LesDeuxVerrousTenus) {
  const std::string F = CHEMIN("t.txt");
  for (bool ECRIVAIN : {true, false}) {
    ECRIRE_TOUT(F, "5;6\r\n");
    const int FD = ECRIVAIN ? CREER(F) : OUVRIR(F);
    ASSERT_GE(FD, 0);
    for (TGenreVerrou G : {VERROU_FLOCK, VERROU_LOCKF, VERROU_OFD}) {
      for (bool EXCLUSIF : {false, true}) {
        const std::string QUOI = std::string(ECRIVAIN ? "writer; " : "reader; ") + NOM_GENRE(G) +
                                 (EXCLUSIF ? ", exclusive" : ", shared");
        Detenteur D(F, G, EXCLUSIF);
        EXPECT_EQ(D.PRET(), !ECRIVAIN && !EXCLUSIF) << QUOI;
      }
    }
    EXPECT_EQ(FERMER_FD(FD), 0);
  }
}

// flock locks belong to the open file description: a second descriptor of the
// same process conflicts like another program would.
TEST_F(PlateformeFichiers, ConflitDeVerrouLaisseLeContenu) {
  const std::string F = CHEMIN("t.txt");
  const std::string CONTENU = "1;2\r\n3;4\r\n";
  for (int VERROU : {LOCK_EX, LOCK_SH}) {
    ECRIRE_TOUT(F, CONTENU);
    int AUTRE = ::open(F.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(AUTRE, VERROU), 0);
    EXPECT_EQ(CREER(F), -5) << VERROU;
    EXPECT_EQ(LIRE_TOUT(F), CONTENU);  // not truncated
    ::close(AUTRE);
  }
}

TEST_F(PlateformeFichiers, LecteurEtEcrivainSExcluent) {
  const std::string F = CHEMIN("t.txt");
  ECRIRE_TOUT(F, "5;6\r\n");
  int ECRIVAIN = CREER(F);
  ASSERT_GE(ECRIVAIN, 0);
  ASSERT_EQ(ECRIRE_FD(ECRIVAIN, "7;8\r\n", 5), 0);
  EXPECT_EQ(OUVRIR(F), -5);
  FERMER_FD(ECRIVAIN);

  int L1 = OUVRIR(F), L2 = OUVRIR(F);  // readers share
  ASSERT_GE(L1, 0);
  ASSERT_GE(L2, 0);
  EXPECT_EQ(fcntl(L1, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  EXPECT_EQ(CREER(F), -5);
  EXPECT_EQ(LIRE_TOUT(F), "7;8\r\n");
  char B[16];
  EXPECT_EQ(LIRE_FD(L1, B, sizeof B), 5);
  EXPECT_EQ(FERMER_FD(L1), 0);
  EXPECT_EQ(FERMER_FD(L2), 0);
  int E = CREER(F);  // all released
  EXPECT_GE(E, 0);
  FERMER_FD(E);
}

TEST_F(PlateformeFichiers, CodesDesNomsRefuses) {
  ECRIRE_TOUT(CHEMIN("fichier"), "x");
  fs::create_directory(CHEMIN("rep"));
  const std::string LONG_COMPOSANT(256, 'n');
  const struct {
    std::string NOM;
    int CREATION;
    int OUVERTURE;
  } CAS[] = {
      {CHEMIN("absent"), -9999, -2},  // creating makes it: checked below
      {CHEMIN("pas_de_rep/t.txt"), -3, -3},
      {CHEMIN("a/b/t.txt"), -3, -3},
      {CHEMIN("fichier/t.txt"), -3, -3},  // a file used as a directory
      // The names longer than the kernel's longest path each come after the
      // directory: a name left from the case before cannot pass for theirs.
      {CHEMIN("rep"), -5, -5},
      {REP + "/" + std::string(5000, 'd'), -3, -3},
      {CHEMIN("rep/"), -5, -5},
      {REP + "/" + [] { std::string S; for (int I = 0; I < 2100; ++I) S += "a/"; return S; }() + "t", -3, -3},
      {CHEMIN("rep\\"), -5, -5},
      {CHEMIN("pas_de_rep/"), -3, -3},  // a missing directory, named as one
      {CHEMIN("pas_de_rep\\"), -3, -3},
      {CHEMIN("fichier/"), -3, -3},
      {CHEMIN(LONG_COMPOSANT), -3, -3},
      {std::string("t\0.txt", 6), -123, -123},
      {CHEMIN(std::string("x\0y", 3)), -123, -123},
      {"", -3, -2},
  };
  for (const auto& C : CAS) {
    if (C.CREATION != -9999) {
      EXPECT_EQ(CREER(C.NOM), C.CREATION) << C.NOM.size() << " " << C.NOM.substr(0, 80);
    }
    EXPECT_EQ(OUVRIR(C.NOM), C.OUVERTURE) << C.NOM.size() << " " << C.NOM.substr(0, 80);
  }
  // Nothing was made under a refused name, not even its part before the byte 0.
  EXPECT_FALSE(fs::exists(CHEMIN("x")));
}

// A name is never cut: 255 bytes name a file of exactly that name; 256 bytes
// are too long even when the first 255 name an existing file.
TEST_F(PlateformeFichiers, NomJamaisCoupe) {
  const std::string N255(255, 'a');
  int FD = CREER(CHEMIN(N255));
  ASSERT_GE(FD, 0);
  FERMER_FD(FD);
  EXPECT_TRUE(fs::exists(CHEMIN(N255)));
  EXPECT_EQ(CREER(CHEMIN(N255 + "b")), -3);
  EXPECT_EQ(OUVRIR(CHEMIN(N255 + "b")), -3);
}

// A process whose standard input is closed gets descriptor 0 for its next
// file: a descriptor like any other, for writing and for reading.
TEST_F(PlateformeFichiers, DescripteurZeroEstUnFichier) {
  const int ENTREE = dup(0);  // -1 when the test runs with it closed already
  close(0);
  const int CREE = CREER(CHEMIN("zero.txt"));
  const int32_t ECRIT = CREE == 0 ? ECRIRE_FD(CREE, "1;2\r\n", 5) : -1;
  if (CREE == 0) FERMER_FD(CREE);
  const int OUVERT = OUVRIR(CHEMIN("zero.txt"));
  char B[16];
  const long LU = OUVERT == 0 ? LIRE_FD(OUVERT, B, sizeof B) : -1;
  if (OUVERT == 0) FERMER_FD(OUVERT);
  if (ENTREE >= 0) {
    dup2(ENTREE, 0);
    close(ENTREE);
  }
  EXPECT_EQ(CREE, 0);
  EXPECT_EQ(ECRIT, 0);
  EXPECT_EQ(OUVERT, 0);
  ASSERT_EQ(LU, 5);
  EXPECT_EQ(std::string(B, 5), "1;2\r\n");
}

TEST_F(PlateformeFichiers, RepertoireRefuseALaLectureEtRelache) {
  fs::create_directory(CHEMIN("rep"));
  // The descriptor the kernel gave is released: the next one gets its number.
  const int LIBRE = dup(2);
  close(LIBRE);
  EXPECT_EQ(OUVRIR(CHEMIN("rep")), -5);
  const int SUIVANT = dup(2);
  EXPECT_EQ(SUIVANT, LIBRE);
  close(SUIVANT);
}

// Run as root, permissions do not refuse anything: the child gives them up.
TEST_F(PlateformeFichiers, FichierEnLectureSeuleRefuseALaCreation) {
  const std::string F = CHEMIN("ro.txt");
  ECRIRE_TOUT(F, "garde\r\n");
  chmod(F.c_str(), 0444);
  chmod(REP.c_str(), 0777);
  pid_t P = fork();
  ASSERT_GE(P, 0);
  if (P == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    int R = CREER(F);
    int O = OUVRIR(CHEMIN("absent"));
    _exit(R == -5 && O == -2 ? 0 : 1);
  }
  int ST = 0;
  waitpid(P, &ST, 0);
  ASSERT_TRUE(WIFEXITED(ST));
  EXPECT_EQ(WEXITSTATUS(ST), 0);
  EXPECT_EQ(LIRE_TOUT(F), "garde\r\n");
}

// With the privileges that let the kernel open any file (the tests run as
// root in CI), a file without write permission is still never replaced; a
// plain user gets the same refusal from the kernel.
TEST_F(PlateformeFichiers, FichierEnLectureSeuleRefuseMemeAuxPrivilegies) {
  const std::string F = CHEMIN("ro.txt");
  for (mode_t MODE : {0444, 0400, 0000}) {
    ECRIRE_TOUT(F, "garde\r\n");
    ASSERT_EQ(chmod(F.c_str(), MODE), 0);
    EXPECT_EQ(CREER(F), -5) << std::oct << MODE;
    chmod(F.c_str(), 0600);
    EXPECT_EQ(LIRE_TOUT(F), "garde\r\n") << std::oct << MODE;
  }
  // one write bit, anyone's, makes it an ordinary file to replace
  ASSERT_EQ(chmod(F.c_str(), 0464), 0);
  if (geteuid() == 0) {
    int FD = CREER(F);
    ASSERT_GE(FD, 0);
    EXPECT_EQ(LIRE_TOUT(F), "");
    FERMER_FD(FD);
  }
}

// A file the program creates is its own, whatever mode the umask gives it.
TEST_F(PlateformeFichiers, NouveauFichierSansDroitDEcritureAccepte) {
  const std::string F = CHEMIN("neuf.txt");
  const mode_t MASQUE = umask(0277);
  int FD = CREER(F);
  umask(MASQUE);
  ASSERT_GE(FD, 0);
  EXPECT_EQ(ECRIRE_FD(FD, "1;2\r\n", 5), 0);
  EXPECT_EQ(FERMER_FD(FD), 0);
  chmod(F.c_str(), 0600);
  EXPECT_EQ(LIRE_TOUT(F), "1;2\r\n");
}

// A backslash separates directories as "/" does, for both operations.
TEST_F(PlateformeFichiers, BarreInverseSepareLesRepertoires) {
  fs::create_directory(CHEMIN("sub"));
  int FD = CREER(CHEMIN("sub\\out.txt"));
  ASSERT_GE(FD, 0);
  EXPECT_EQ(ECRIRE_FD(FD, "1;2\r\n", 5), 0);
  EXPECT_EQ(FERMER_FD(FD), 0);
  EXPECT_EQ(LIRE_TOUT(CHEMIN("sub/out.txt")), "1;2\r\n");
  EXPECT_FALSE(fs::exists(CHEMIN("sub\\out.txt")));
  FD = OUVRIR(CHEMIN("sub\\out.txt"));
  EXPECT_GE(FD, 0);
  FERMER_FD(FD);
  EXPECT_EQ(CREER(CHEMIN("nodir\\out.txt")), -3);
  EXPECT_EQ(OUVRIR(CHEMIN("nodir\\out.txt")), -3);
  EXPECT_EQ(CREER(CHEMIN("sub\\")), -5);
  // nothing was made beside sub/out.txt
  std::vector<std::string> NOMS;
  for (const auto& E : fs::recursive_directory_iterator(REP)) NOMS.push_back(fs::relative(E.path(), REP));
  std::sort(NOMS.begin(), NOMS.end());
  EXPECT_EQ(NOMS, (std::vector<std::string>{"sub", "sub/out.txt"}));
}

// Too many open files, with a limit just above the descriptors in use.
TEST_F(PlateformeFichiers, TropDeFichiersOuverts) {
  const std::string F = CHEMIN("t.txt");
  ECRIRE_TOUT(F, "1;2\r\n");
  pid_t P = fork();
  ASSERT_GE(P, 0);
  if (P == 0) {
    int LIBRE = dup(2);  // lowest free number
    close(LIBRE);
    struct rlimit RL = {static_cast<rlim_t>(LIBRE), static_cast<rlim_t>(LIBRE)};
    if (setrlimit(RLIMIT_NOFILE, &RL) != 0) _exit(90);
    int R = CREER(F);
    int O = OUVRIR(F);
    _exit(R == -4 && O == -4 ? 0 : 1);
  }
  int ST = 0;
  waitpid(P, &ST, 0);
  ASSERT_TRUE(WIFEXITED(ST));
  EXPECT_EQ(WEXITSTATUS(ST), 0);
  EXPECT_EQ(LIRE_TOUT(F), "1;2\r\n");
}

// A device is written as it is: no truncation is even tried, and no lock,
// which every program writing to the device would share.
TEST_F(PlateformeFichiers, PeripheriqueSansTroncatureNiVerrou) {
  int FD = CREER("/dev/full");
  ASSERT_GE(FD, 0);
  // Not locked: another writer of the device is not kept out.
  int AUTRE = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(AUTRE, 0);
  EXPECT_EQ(::flock(AUTRE, LOCK_EX | LOCK_NB), 0);
  ::close(AUTRE);
  EXPECT_EQ(ECRIRE_FD(FD, "1;2\r\n", 5), 101);  // ENOSPC
  EXPECT_EQ(FERMER_FD(FD), 0);
  FD = CREER("/dev/null");
  ASSERT_GE(FD, 0);
  EXPECT_EQ(ECRIRE_FD(FD, "1;2\r\n", 5), 0);
  int LECTEUR = OUVRIR("/dev/null");
  EXPECT_GE(LECTEUR, 0);
  EXPECT_EQ(FERMER_FD(LECTEUR), 0);
  EXPECT_EQ(FERMER_FD(FD), 0);
}

// What vecshow reads from a device or a pipe is not locked either: a lock
// there would keep out every other program using it. Locks on these objects
// do conflict (checked first), so a lock taken would show.
TEST_F(PlateformeFichiers, LecturePeripheriqueOuTubeSansVerrou) {
  const std::string TUBE = CHEMIN("tube");
  ASSERT_EQ(mkfifo(TUBE.c_str(), 0600), 0);
  // A writer on the pipe, so that opening it for reading does not wait.
  const int ECRIVAIN = ::open(TUBE.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(ECRIVAIN, 0);
  for (const std::string& NOM : {TUBE, std::string("/dev/zero"), std::string("/dev/null")}) {
    const int A = ::open(NOM.c_str(), O_RDONLY | O_NONBLOCK), B = ::open(NOM.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(A, 0);
    ASSERT_GE(B, 0);
    ASSERT_EQ(::flock(A, LOCK_SH | LOCK_NB), 0) << NOM;
    EXPECT_NE(::flock(B, LOCK_EX | LOCK_NB), 0) << NOM << ": locks here conflict";
    ::close(A);
    const int LECTEUR = OUVRIR(NOM);
    ASSERT_GE(LECTEUR, 0) << NOM;
    EXPECT_EQ(::flock(B, LOCK_EX | LOCK_NB), 0) << NOM << ": not locked by the reader";
    ::close(B);
    EXPECT_EQ(FERMER_FD(LECTEUR), 0);
  }
  ::close(ECRIVAIN);
}

TEST_F(PlateformeFichiers, FermetureRefusee) {
  EXPECT_EQ(FERMER_FD(-1), -6);
  const int FD = CREER(CHEMIN("t.txt"));
  ASSERT_GE(FD, 0);
  EXPECT_EQ(FERMER_FD(FD), 0);
  EXPECT_EQ(FERMER_FD(FD), -6);  // already released
}

}  // namespace
