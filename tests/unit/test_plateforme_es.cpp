// Kernel error numbers to input/output codes, and raw reads and writes with
// faults injected through the system call table.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/Es.h"
#include "platform/Systeme.h"

namespace {

struct CasErreur {
  int ERR;
  PF_OPERATION OP;
  int32_t CODE;
};

TEST(PlateformeCodeErreur, TableDesNumeros) {
  const CasErreur CAS[] = {
      {ENOENT, PF_OP_CREATION, 3}, {ENOTDIR, PF_OP_OUVERTURE, 3}, {ENOTDIR, PF_OP_CREATION, 3},
      {ENAMETOOLONG, PF_OP_OUVERTURE, 3}, {ENAMETOOLONG, PF_OP_CREATION, 3},
      {EMFILE, PF_OP_OUVERTURE, 4}, {ENFILE, PF_OP_CREATION, 4},
      {EACCES, PF_OP_CREATION, 5}, {EPERM, PF_OP_CREATION, 5}, {EISDIR, PF_OP_CREATION, 5},
      {ETXTBSY, PF_OP_CREATION, 5}, {EEXIST, PF_OP_CREATION, 5}, {ENOTEMPTY, PF_OP_AUTRE, 5},
      {EWOULDBLOCK, PF_OP_OUVERTURE, 5},
      {EBADF, PF_OP_LECTURE, 6}, {EBADF, PF_OP_AUTRE, 6},
      {ENOSPC, PF_OP_AUTRE, 101}, {EDQUOT, PF_OP_CREATION, 101},
      {EROFS, PF_OP_CREATION, 150},
      {ENXIO, PF_OP_OUVERTURE, 152}, {ENODEV, PF_OP_CREATION, 152},
      {EIO, PF_OP_LECTURE, 161}, {EIO, PF_OP_AUTRE, 162}, {EIO, PF_OP_CREATION, 162},
      {EIO, PF_OP_OUVERTURE, 162},
      // Numbers without a row of their own pass unchanged.
      {ENOMEM, PF_OP_AUTRE, ENOMEM}, {EINVAL, PF_OP_CREATION, EINVAL}, {EILSEQ, PF_OP_OUVERTURE, EILSEQ},
      {ELOOP, PF_OP_OUVERTURE, ELOOP}, {EFBIG, PF_OP_AUTRE, EFBIG},
  };
  for (const CasErreur& C : CAS)
    EXPECT_EQ(PF_CODE_ERREUR(C.ERR, C.OP, "x"), C.CODE) << "errno " << C.ERR << " op " << C.OP;
}

// ENOENT on opening tells a missing file from a missing directory by looking
// at the directory that would hold it.
TEST(PlateformeCodeErreur, FichierAbsentOuRepertoireAbsent) {
  char MODELE[] = "/tmp/vec_es_XXXXXX";
  ASSERT_NE(mkdtemp(MODELE), nullptr);
  const std::string REP = MODELE;
  struct Cas {
    std::string CHEMIN;
    int32_t CODE;
  };
  const Cas CAS[] = {
      {REP + "/absent", 2},
      {REP + "/absent/fichier", 3},
      {REP + "/a/b/fichier", 3},
      {"/vec_pas_de_tel_repertoire/fichier", 3},
      {"fichier_absent_du_repertoire_courant", 2},
      {"/fichier_absent_de_la_racine", 2},
  };
  for (const Cas& C : CAS)
    EXPECT_EQ(PF_CODE_ERREUR(ENOENT, PF_OP_OUVERTURE, C.CHEMIN.c_str()), C.CODE) << C.CHEMIN;
  // Creating: a missing component is always a path fault.
  EXPECT_EQ(PF_CODE_ERREUR(ENOENT, PF_OP_CREATION, (REP + "/absent").c_str()), 3);
  rmdir(MODELE);
}

// Injected system calls: plain functions reading this state.
struct Injection {
  int APPELS = 0;
  int ECHEC_A = 0;      // call number that fails (1-based), 0 none
  int ERREUR = 0;       // errno of the failing call
  int EINTR_AVANT = 0;  // calls interrupted before the first real one
  size_t PAR_APPEL = 0; // most bytes taken per write, 0 all
  std::string RECU;
};
Injection INJ;

ssize_t ECRITURE_INJECTEE(int, const void* B, size_t N) {
  ++INJ.APPELS;
  if (INJ.APPELS <= INJ.EINTR_AVANT) {
    errno = EINTR;
    return -1;
  }
  if (INJ.APPELS == INJ.ECHEC_A) {
    errno = INJ.ERREUR;
    return INJ.ERREUR == 0 ? 0 : -1;
  }
  if (INJ.PAR_APPEL != 0 && N > INJ.PAR_APPEL) N = INJ.PAR_APPEL;
  INJ.RECU.append(static_cast<const char*>(B), N);
  return static_cast<ssize_t>(N);
}

ssize_t LECTURE_INJECTEE(int, void* B, size_t N) {
  ++INJ.APPELS;
  if (INJ.APPELS <= INJ.EINTR_AVANT) {
    errno = EINTR;
    return -1;
  }
  if (INJ.APPELS == INJ.ECHEC_A) {
    errno = INJ.ERREUR;
    return -1;
  }
  size_t L = INJ.RECU.size() < N ? INJ.RECU.size() : N;
  INJ.RECU.copy(static_cast<char*>(B), L);
  INJ.RECU.erase(0, L);
  return static_cast<ssize_t>(L);
}

class PlateformeEs : public ::testing::Test {
 protected:
  void SetUp() override {
    INJ = Injection{};
    PF.write = ECRITURE_INJECTEE;
    PF.read = LECTURE_INJECTEE;
  }
  void TearDown() override { PF_REINITIALISER(); }
};

TEST_F(PlateformeEs, EcritureEnPlusieursFoisComplete) {
  INJ.PAR_APPEL = 3;
  const std::string TEXTE = "Produit croise = 1.0000000000000000E+000\r\n";
  EXPECT_EQ(PF_ECRIRE(1, TEXTE.data(), TEXTE.size()), 0);
  EXPECT_EQ(INJ.RECU, TEXTE);
  EXPECT_EQ(INJ.APPELS, static_cast<int>((TEXTE.size() + 2) / 3));
}

TEST_F(PlateformeEs, EcritureRefuseeDonne101QuelQueSoitLeNumero) {
  for (int ERR : {ENOSPC, EPIPE, EIO, EBADF, EDQUOT, 0 /* nothing taken */}) {
    INJ = Injection{};
    INJ.PAR_APPEL = 4;
    INJ.ECHEC_A = 3;
    INJ.ERREUR = ERR;
    EXPECT_EQ(PF_ECRIRE(1, "0123456789abcdef", 16), 101) << "errno " << ERR;
    EXPECT_EQ(INJ.RECU, "01234567") << "errno " << ERR;  // the two blocks before the refusal
    EXPECT_EQ(INJ.APPELS, 3);
  }
}

TEST_F(PlateformeEs, EcritureInterrompueReprise) {
  INJ.EINTR_AVANT = 2;
  EXPECT_EQ(PF_ECRIRE(1, "abc", 3), 0);
  EXPECT_EQ(INJ.RECU, "abc");
}

TEST_F(PlateformeEs, EcritureVideSansAppel) {
  EXPECT_EQ(PF_ECRIRE(1, "", 0), 0);
  EXPECT_EQ(INJ.APPELS, 0);
}

TEST_F(PlateformeEs, LectureInterrompueReprise) {
  INJ.RECU = "12\r\n";
  INJ.EINTR_AVANT = 3;
  char B[256];
  EXPECT_EQ(PF_LIRE(0, B, sizeof B), 4);
  EXPECT_EQ(std::string(B, 4), "12\r\n");
  EXPECT_EQ(INJ.APPELS, 4);
  EXPECT_EQ(PF_LIRE(0, B, sizeof B), 0);  // end of input
}

TEST_F(PlateformeEs, LectureUneSeuleFoisAuPlusN) {
  INJ.RECU = std::string(300, 'x');
  char B[256];
  EXPECT_EQ(PF_LIRE(0, B, sizeof B), 256);
  EXPECT_EQ(INJ.APPELS, 1);
  EXPECT_EQ(PF_LIRE(0, B, sizeof B), 44);
}

TEST_F(PlateformeEs, LectureRefuseeDonneLeCodeNegatif) {
  const struct {
    int ERR;
    long ATTENDU;
  } CAS[] = {{EIO, -161}, {EBADF, -6}, {EACCES, -5}, {EISDIR, -5}, {ENOMEM, -ENOMEM}};
  for (const auto& C : CAS) {
    INJ = Injection{};
    INJ.ECHEC_A = 1;
    INJ.ERREUR = C.ERR;
    char B[16];
    EXPECT_EQ(PF_LIRE(0, B, sizeof B), C.ATTENDU) << "errno " << C.ERR;
  }
}

// Real descriptors: a closed one, and pipes whose other end has gone.
TEST(PlateformeEsReel, DescripteurFerme) {
  char B[8];
  EXPECT_EQ(PF_LIRE(-1, B, sizeof B), -6);
  EXPECT_EQ(PF_ECRIRE(-1, "a", 1), 101);
}

TEST(PlateformeEsReel, TubeSansEcrivainEstLaFin) {
  int T[2];
  ASSERT_EQ(pipe(T), 0);
  ASSERT_EQ(write(T[1], "ab", 2), 2);
  close(T[1]);
  char B[8];
  EXPECT_EQ(PF_LIRE(T[0], B, sizeof B), 2);
  EXPECT_EQ(PF_LIRE(T[0], B, sizeof B), 0);
  close(T[0]);
}

TEST(PlateformeEsReel, TubeSansLecteurDonneDisquePleinSansSignal) {
  struct sigaction AVANT;
  sigaction(SIGPIPE, nullptr, &AVANT);
  PF_INIT_ES();
  struct sigaction APRES;
  sigaction(SIGPIPE, nullptr, &APRES);
  EXPECT_EQ(APRES.sa_handler, SIG_IGN);
  int T[2];
  ASSERT_EQ(pipe(T), 0);
  close(T[0]);
  EXPECT_EQ(PF_ECRIRE(T[1], "abc", 3), 101);  // EPIPE, and the process is still here
  close(T[1]);
  sigaction(SIGPIPE, &AVANT, nullptr);
}

}  // namespace
