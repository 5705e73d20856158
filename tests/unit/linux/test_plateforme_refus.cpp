// The kernel's refusals inside an operation, and writes that it takes a byte
// at a time: real answers of the kernel, made by a seccomp filter that holds
// for one thread only, the one that runs the operation. A filter can make a
// call fail with any error number, or hand the call to this process, which
// then does part of the work and says how much was done.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/linux/Descripteurs.h"
#include "platform/linux/Ouverture.h"
#include "tests/unit/linux/Detenteur.h"

namespace {

namespace fs = std::filesystem;

// The filter: the calls numbered APPELS get ACTION, every other call runs.
std::vector<sock_filter> FILTRE(const std::vector<long>& APPELS, uint32_t ACTION) {
  std::vector<sock_filter> P;
  P.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
  for (size_t I = 0; I < APPELS.size(); ++I) {
    const auto SAUT = static_cast<uint8_t>(APPELS.size() - I);  // to the ACTION below
    P.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(APPELS[I]), SAUT, 0));
  }
  P.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  P.push_back(BPF_STMT(BPF_RET | BPF_K, ACTION));
  return P;
}

// Installs the filter on the calling thread: its descriptor for a filter that
// hands calls over, 0 for one that does not, -1 and the reason in *RAISON.
int INSTALLER(std::vector<sock_filter> P, unsigned DRAPEAUX, std::string* RAISON) {
  sock_fprog PROG = {static_cast<unsigned short>(P.size()), P.data()};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    *RAISON = std::string("no_new_privs: ") + std::strerror(errno);
    return -1;
  }
  const long R = syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, DRAPEAUX, &PROG);
  if (R < 0) {
    *RAISON = std::string("seccomp filter refused: ") + std::strerror(errno);
    return -1;
  }
  return static_cast<int>(R);
}

// Runs OPERATION on a thread of its own on which the calls APPELS fail with
// ERREUR. False, with the reason, when the kernel will not filter.
bool SOUS_REFUS(const std::vector<long>& APPELS, int ERREUR, const std::function<void()>& OPERATION,
                std::string* RAISON) {
  bool FILTRE_POSE = false;
  std::thread T([&] {
    if (INSTALLER(FILTRE(APPELS, SECCOMP_RET_ERRNO | static_cast<uint32_t>(ERREUR)), 0, RAISON) < 0) return;
    FILTRE_POSE = true;
    OPERATION();
  });
  T.join();
  return FILTRE_POSE;
}

// The fstat and ftruncate of the C library, whichever calls it makes: the
// numbers that a kernel lacks are not defined (32-bit kernels have the
// 64-bit-offset calls, newer C libraries use statx).
const std::vector<long> FSTAT = {
#ifdef SYS_fstat
    SYS_fstat,
#endif
#ifdef SYS_newfstatat
    SYS_newfstatat,
#endif
#ifdef SYS_fstat64
    SYS_fstat64,
#endif
#ifdef SYS_fstatat64
    SYS_fstatat64,
#endif
#ifdef SYS_statx
    SYS_statx,
#endif
};
const std::vector<long> FCNTL = {
#ifdef SYS_fcntl
    SYS_fcntl,
#endif
#ifdef SYS_fcntl64
    SYS_fcntl64,
#endif
};
const std::vector<long> FTRUNCATE = {
#ifdef SYS_ftruncate
    SYS_ftruncate,
#endif
#ifdef SYS_ftruncate64
    SYS_ftruncate64,
#endif
};

// The lowest free descriptor: the same before and after an operation that
// released what it opened.
int DESCRIPTEUR_LIBRE() {
  const int D = dup(2);
  close(D);
  return D;
}

std::string LIRE_TOUT(const std::string& CHEMIN) {
  std::ifstream F(CHEMIN, std::ios::binary);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

// An answer as one number: a descriptor or 0 on success, minus the code on a
// failure, and a value of its own for a failure without a code.
constexpr long SANS_CODE = -99999;
long VALEUR(PF_ISSUE R, long SUCCES) { return !R.ECHEC ? SUCCES : R.CODE != 0 ? -R.CODE : SANS_CODE; }

class PlateformeRefus : public ::testing::Test {
 protected:
  std::string REP;
  void SetUp() override {
    char MODELE[] = "/tmp/vec_refus_XXXXXX";
    ASSERT_NE(mkdtemp(MODELE), nullptr);
    REP = MODELE;
  }
  void TearDown() override { fs::remove_all(REP); }
  std::string CHEMIN(const std::string& N) const { return REP + "/" + N; }
  void ECRIRE(const std::string& N, const std::string& TEXTE) { std::ofstream(CHEMIN(N), std::ios::binary) << TEXTE; }
};

long CREER(const std::string& N) {
  PF_FLUX F = -1;
  const PF_ISSUE R = PF_LINUX_CREER(N.data(), N.size(), &F);
  return VALEUR(R, F);
}
long OUVRIR(const std::string& N) {
  PF_FLUX F = -1;
  const PF_ISSUE R = PF_LINUX_OUVRIR(N.data(), N.size(), &F);
  return VALEUR(R, F);
}

// A file system that cannot lock does not stop the programs: the file is
// created, cut and written, or opened, without the lock. Any other refusal
// of the lock is the operation's failure, with the error's code; the file
// keeps its content and the descriptor is released. So for either lock: the
// flock, and the record lock (fcntl; a kernel older than such locks answers
// EINVAL).
TEST_F(PlateformeRefus, VerrouImpossibleOuRefuse) {
  struct Cas {
    int ERREUR;
    long CODE;  // 0: the lock is only skipped
  };
  const Cas CAS[] = {
      {ENOLCK, 0}, {EOPNOTSUPP, 0}, {EINVAL, 0},
      {EIO, -162}, {ENOENT, -2}, {ENOMEM, -1012}, {EBADF, -6}, {EWOULDBLOCK, -5}, {EACCES, -5},
  };
  const struct {
    const char* NOM;
    std::vector<long> APPELS;
  } VERROUS[] = {
      {"flock", {SYS_flock}},
      {"fcntl", FCNTL},
  };
  for (const auto& V : VERROUS) {
    for (const Cas& C : CAS) {
      const std::string QUOI = std::string(V.NOM) + ": " + std::strerror(C.ERREUR);
      ECRIRE("f.txt", "ancien\r\n");
      const int LIBRE = DESCRIPTEUR_LIBRE();
      long CREATION = 0, OUVERTURE = 0;
      std::string RAISON;
      if (!SOUS_REFUS(V.APPELS, C.ERREUR, [&] {
            CREATION = CREER(CHEMIN("f.txt"));
            if (CREATION >= 0) {
              (void)PF_LINUX_ECRIRE(CREATION, "1;2\r\n", 5);
              (void)PF_LINUX_FERMER(CREATION);
            }
            OUVERTURE = OUVRIR(CHEMIN("f.txt"));
            if (OUVERTURE >= 0) (void)PF_LINUX_FERMER(OUVERTURE);
          }, &RAISON))
        GTEST_SKIP() << RAISON;
      if (C.CODE == 0) {
        EXPECT_EQ(CREATION, LIBRE) << QUOI;
        EXPECT_EQ(OUVERTURE, LIBRE) << QUOI;
        EXPECT_EQ(LIRE_TOUT(CHEMIN("f.txt")), "1;2\r\n") << QUOI;
      } else {
        EXPECT_EQ(CREATION, C.CODE) << QUOI;
        EXPECT_EQ(OUVERTURE, C.CODE) << QUOI;
        EXPECT_EQ(LIRE_TOUT(CHEMIN("f.txt")), "ancien\r\n") << QUOI;
      }
      EXPECT_EQ(DESCRIPTEUR_LIBRE(), LIBRE) << QUOI;
    }
  }
}

// A file system that makes flocks out of whole-file record locks (NFS does):
// the flocks of the filtered thread are answered by such a lock on the same
// descriptor, owned by the open file (as the kernel's NFS client owns it) or
// by the process (as a system could). Either way the programs' own record
// lock must not refuse their own file, while another program's record lock,
// which its flock would be there, still does.
long FLOCK_EN_ENREGISTREMENT(const seccomp_notif& DEMANDE, bool DU_PROCESSUS) {
  const int FD = static_cast<int>(DEMANDE.data.args[0]);
  const int OP = static_cast<int>(DEMANDE.data.args[1]) & ~LOCK_NB;
  struct flock V = {};
  V.l_type = OP == LOCK_EX ? F_WRLCK : OP == LOCK_SH ? F_RDLCK : F_UNLCK;
  V.l_whence = SEEK_SET;
  // Same process: the thread's descriptor is this one's.
  if (::fcntl(FD, DU_PROCESSUS ? F_SETLK : F_OFD_SETLK, &V) == 0) return 0;
  return errno == EACCES ? -EWOULDBLOCK : -errno;
}

// Runs OPERATION on a thread of its own whose flocks REPONSE answers (0, or
// minus an error number), until it ends. False, with the reason, when the
// kernel will not filter.
bool SOUS_FLOCKS_REPONDUS(const std::function<long(const seccomp_notif&)>& REPONSE_A,
                          const std::function<void()>& OPERATION, std::string* RAISON) {
  std::atomic<bool> FINI{false};
  std::atomic<int> ECOUTE{-2};  // the filter not installed yet
  std::thread T([&] {
    const int E = INSTALLER(FILTRE({SYS_flock}, SECCOMP_RET_USER_NOTIF), SECCOMP_FILTER_FLAG_NEW_LISTENER, RAISON);
    ECOUTE = E < 0 ? -1 : E;
    if (E < 0) return;
    OPERATION();
    FINI = true;
  });
  while (ECOUTE == -2) std::this_thread::yield();
  while (ECOUTE >= 0 && !FINI) {
    pollfd P = {ECOUTE, POLLIN, 0};
    if (::poll(&P, 1, 10) <= 0 || (P.revents & POLLIN) == 0) continue;
    seccomp_notif DEMANDE;
    std::memset(&DEMANDE, 0, sizeof DEMANDE);
    if (ioctl(ECOUTE, SECCOMP_IOCTL_NOTIF_RECV, &DEMANDE) != 0) continue;
    seccomp_notif_resp REPONSE;
    std::memset(&REPONSE, 0, sizeof REPONSE);
    REPONSE.id = DEMANDE.id;
    const long R = REPONSE_A(DEMANDE);
    if (R < 0) REPONSE.error = static_cast<int32_t>(R);
    (void)ioctl(ECOUTE, SECCOMP_IOCTL_NOTIF_SEND, &REPONSE);
  }
  T.join();
  if (ECOUTE < 0) return false;
  ::close(ECOUTE);
  return true;
}

// The flocks answered by record locks, as above.
bool SOUS_FLOCK_EMULE(bool DU_PROCESSUS, const std::function<void()>& OPERATION, std::string* RAISON) {
  return SOUS_FLOCKS_REPONDUS([&](const seccomp_notif& D) { return FLOCK_EN_ENREGISTREMENT(D, DU_PROCESSUS); },
                              OPERATION, RAISON);
}

TEST_F(PlateformeRefus, FlockFaitDeVerrousDEnregistrement) {
  using namespace VerrousDeTest;
  for (bool DU_PROCESSUS : {false, true}) {
    const std::string QUOI = DU_PROCESSUS ? "owned by the process" : "owned by the open file";
    ECRIRE("f.txt", "ancien\r\n");
    const int LIBRE = DESCRIPTEUR_LIBRE();
    std::string RAISON;
    long CREATION = -1, OUVERTURE = -1;
    bool LECTEUR_EXCLU = false, ECRIVAIN_EXCLU = false, LECTEUR_ADMIS = false;
    if (!SOUS_FLOCK_EMULE(DU_PROCESSUS, [&] {
          CREATION = CREER(CHEMIN("f.txt"));
          if (CREATION >= 0) {
            // Held: another program's record lock, shared or not, is refused.
            LECTEUR_EXCLU = !Detenteur(CHEMIN("f.txt"), VERROU_LOCKF, false).PRET();
            (void)PF_LINUX_ECRIRE(CREATION, "1;2\r\n", 5);
            (void)PF_LINUX_FERMER(CREATION);
          }
          OUVERTURE = OUVRIR(CHEMIN("f.txt"));
          if (OUVERTURE >= 0) {
            ECRIVAIN_EXCLU = !Detenteur(CHEMIN("f.txt"), VERROU_LOCKF, true).PRET();
            LECTEUR_ADMIS = Detenteur(CHEMIN("f.txt"), VERROU_LOCKF, false).PRET();
            (void)PF_LINUX_FERMER(OUVERTURE);
          }
        }, &RAISON))
      GTEST_SKIP() << RAISON;
    EXPECT_GE(CREATION, 0) << QUOI;
    EXPECT_TRUE(LECTEUR_EXCLU) << QUOI << ": a reader kept out while writing";
    EXPECT_GE(OUVERTURE, 0) << QUOI;
    EXPECT_TRUE(ECRIVAIN_EXCLU) << QUOI << ": a writer kept out while reading";
    EXPECT_TRUE(LECTEUR_ADMIS) << QUOI << ": another reader let in";
    EXPECT_EQ(LIRE_TOUT(CHEMIN("f.txt")), "1;2\r\n") << QUOI;
    EXPECT_EQ(DESCRIPTEUR_LIBRE(), LIBRE) << QUOI;
    // Another program's lock there, shared or exclusive: refused, the content
    // kept, nothing left open.
    for (bool EXCLUSIF : {false, true}) {
      Detenteur D(CHEMIN("f.txt"), VERROU_LOCKF, EXCLUSIF);
      ASSERT_TRUE(D.PRET());
      long R = 0;
      ASSERT_TRUE(SOUS_FLOCK_EMULE(DU_PROCESSUS, [&] { R = CREER(CHEMIN("f.txt")); }, &RAISON)) << RAISON;
      EXPECT_EQ(R, -5) << QUOI << (EXCLUSIF ? ", exclusive" : ", shared");
      EXPECT_EQ(LIRE_TOUT(CHEMIN("f.txt")), "1;2\r\n") << QUOI;
      EXPECT_EQ(DESCRIPTEUR_LIBRE(), LIBRE) << QUOI;
    }
  }
}

// Another program takes its record lock between the layer's two flocks: the
// first is refused, so the layer lets its own record lock go and tries the
// flock alone, which is let through; its record lock, taken again, then meets
// the other program's. The file is refused, its content kept, nothing left
// open, for writing and for reading alike.
TEST_F(PlateformeRefus, VerrouPrisEntreLesDeuxFlocks) {
  using namespace VerrousDeTest;
  for (bool CREATION : {true, false}) {
    const char* QUOI = CREATION ? "create" : "open";
    ECRIRE("f.txt", "ancien\r\n");
    const int LIBRE = DESCRIPTEUR_LIBRE();
    std::unique_ptr<Detenteur> AUTRE;
    int FLOCKS = 0;
    long R = 0;
    std::string RAISON;
    if (!SOUS_FLOCKS_REPONDUS(
            [&](const seccomp_notif&) -> long {
              if (++FLOCKS == 1) return -EWOULDBLOCK;
              AUTRE = std::make_unique<Detenteur>(CHEMIN("f.txt"), VERROU_LOCKF, true);
              return 0;
            },
            [&] { R = CREATION ? CREER(CHEMIN("f.txt")) : OUVRIR(CHEMIN("f.txt")); }, &RAISON))
      GTEST_SKIP() << RAISON;
    ASSERT_TRUE(AUTRE && AUTRE->PRET()) << QUOI << ": the other program's lock taken in between";
    EXPECT_EQ(FLOCKS, 2) << QUOI;
    EXPECT_EQ(R, -5) << QUOI;
    AUTRE.reset();
    EXPECT_EQ(LIRE_TOUT(CHEMIN("f.txt")), "ancien\r\n") << QUOI;
    EXPECT_EQ(DESCRIPTEUR_LIBRE(), LIBRE) << QUOI;
  }
}

// Where record locks cannot be taken, a refused flock is another program's
// at once: with no record lock of its own to let go, the layer refuses the
// file without a second flock.
TEST_F(PlateformeRefus, SansVerrouDEnregistrementUnSeulFlock) {
  for (bool CREATION : {true, false}) {
    const char* QUOI = CREATION ? "create" : "open";
    ECRIRE("f.txt", "ancien\r\n");
    const int LIBRE = DESCRIPTEUR_LIBRE();
    int FLOCKS = 0;
    long R = 0;
    std::string RAISON, RAISON_FCNTL;
    if (!SOUS_FLOCKS_REPONDUS(
            [&](const seccomp_notif&) -> long { return ++FLOCKS == 1 ? -EWOULDBLOCK : 0; },
            [&] {
              // The record lock impossible here: every fcntl answers EINVAL.
              if (INSTALLER(FILTRE(FCNTL, SECCOMP_RET_ERRNO | EINVAL), 0, &RAISON_FCNTL) < 0) return;
              R = CREATION ? CREER(CHEMIN("f.txt")) : OUVRIR(CHEMIN("f.txt"));
            },
            &RAISON))
      GTEST_SKIP() << RAISON;
    ASSERT_EQ(RAISON_FCNTL, "") << QUOI;
    EXPECT_EQ(R, -5) << QUOI;
    EXPECT_EQ(FLOCKS, 1) << QUOI;
    EXPECT_EQ(LIRE_TOUT(CHEMIN("f.txt")), "ancien\r\n") << QUOI;
    EXPECT_EQ(DESCRIPTEUR_LIBRE(), LIBRE) << QUOI;
  }
}

// ENOENT past the open (the file gone under the descriptor, a file system
// that says so): "File not found" for fstat, truncate, lock and read alike,
// never the "Invalid filename" that the open of a missing directory gives.
TEST_F(PlateformeRefus, FichierAbsentApresLOuverture) {
  struct Cas {
    const char* NOM;
    std::vector<long> APPELS;
    bool CREATION;  // else the open
    bool GARDE;     // the file keeps its content
  };
  const Cas CAS[] = {
      {"fstat, create", FSTAT, true, true},
      {"fstat, open", FSTAT, false, true},
      {"ftruncate, create", FTRUNCATE, true, true},
      {"flock, create", {SYS_flock}, true, true},
      {"flock, open", {SYS_flock}, false, true},
  };
  for (const Cas& C : CAS) {
    ECRIRE("f.txt", "ancien\r\n");
    const int LIBRE = DESCRIPTEUR_LIBRE();
    long R = 0;
    std::string RAISON;
    if (!SOUS_REFUS(C.APPELS, ENOENT, [&] { R = C.CREATION ? CREER(CHEMIN("f.txt")) : OUVRIR(CHEMIN("f.txt")); },
                    &RAISON))
      GTEST_SKIP() << RAISON;
    EXPECT_EQ(R, -2) << C.NOM;
    EXPECT_EQ(LIRE_TOUT(CHEMIN("f.txt")), "ancien\r\n") << C.NOM;
    EXPECT_EQ(DESCRIPTEUR_LIBRE(), LIBRE) << C.NOM << ": the descriptor released";
  }
  // And a read refused so.
  const int FD = ::open(CHEMIN("f.txt").c_str(), O_RDONLY);
  ASSERT_GE(FD, 0);
  long R = 0;
  std::string RAISON;
  char B[16];
  if (!SOUS_REFUS({SYS_read}, ENOENT, [&] {
        size_t LUS = 99;
        const PF_ISSUE I = PF_LINUX_LIRE(FD, B, sizeof B, &LUS);
        R = VALEUR(I, static_cast<long>(LUS));
      }, &RAISON))
    GTEST_SKIP() << RAISON;
  ::close(FD);
  EXPECT_EQ(R, -2) << "read";
}

// The kernel's answers to the writes of one PF_LINUX_ECRIRE, in order: a
// count of bytes taken, or minus an error number. When the list is used up,
// each write takes one byte.
struct CasEcriture {
  const char* NOM;
  std::vector<long> REPONSES;
  bool COMPLETE;
  size_t ECRITS;  // the bytes in the file after it
  int32_t CODE = 0;  // a refusal's: the kernel's number mapped, 0 for a write that took nothing
};

// Answers each write of the filtered thread as the case says, doing that much
// of the write itself, until FINI. Beyond LIMITE calls the layer is looping:
// every further call fails with EIO, so that the test ends.
void REPONDRE(int ECOUTE, const std::vector<long>& REPONSES, size_t LIMITE, const std::atomic<bool>& FINI,
              size_t* APPELS) {
  size_t I = 0;
  while (!FINI) {
    pollfd P = {ECOUTE, POLLIN, 0};
    if (::poll(&P, 1, 10) <= 0 || (P.revents & POLLIN) == 0) continue;
    seccomp_notif DEMANDE;
    std::memset(&DEMANDE, 0, sizeof DEMANDE);
    if (ioctl(ECOUTE, SECCOMP_IOCTL_NOTIF_RECV, &DEMANDE) != 0) continue;
    seccomp_notif_resp REPONSE;
    std::memset(&REPONSE, 0, sizeof REPONSE);
    REPONSE.id = DEMANDE.id;
    const long A = I >= LIMITE ? -EIO : I < REPONSES.size() ? REPONSES[I] : 1;
    ++I;
    if (A < 0) {
      REPONSE.error = static_cast<int32_t>(A);
    } else {
      // Same process: the thread's descriptor and buffer are this one's.
      const size_t N = static_cast<size_t>(A) < DEMANDE.data.args[2] ? static_cast<size_t>(A) : DEMANDE.data.args[2];
      REPONSE.val = N == 0 ? 0
                           : ::write(static_cast<int>(DEMANDE.data.args[0]),
                                     reinterpret_cast<const void*>(DEMANDE.data.args[1]), N);
    }
    (void)ioctl(ECOUTE, SECCOMP_IOCTL_NOTIF_SEND, &REPONSE);
  }
  *APPELS = I;
}

// A write the kernel takes in pieces as small as one byte: the layer goes on
// until every byte is there, in order, one call per piece; an interrupted call
// or one not ready yet is tried again; a write that takes nothing, or that
// fails, is refused with the bytes taken before it kept.
TEST_F(PlateformeRefus, EcritureUnOctetALaFois) {
  const std::string TEXTE = "1.5;-2\r\n0.333333333333333;1E-6\r\n+Inf;Nan\r\n";
  const CasEcriture CAS[] = {
      {"one byte each", {}, true, TEXTE.size()},
      {"one, interrupted, one...", {1, -EINTR}, true, TEXTE.size()},
      {"not ready, then one byte each", {-EAGAIN}, true, TEXTE.size()},
      {"three, then one byte each", {3}, true, TEXTE.size()},
      {"one, then nothing taken", {1, 0}, false, 1},
      {"interrupted, then nothing taken", {-EINTR, 0}, false, 0},
      {"two, then the disk full", {1, 1, -ENOSPC}, false, 2, 101},
  };
  for (const CasEcriture& C : CAS) {
    const int FD = ::open(CHEMIN("e.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(FD, 0);
    std::atomic<bool> FINI{false};
    std::atomic<int> ECOUTE{-2};  // the filter not installed yet
    std::string RAISON;
    PF_ISSUE R = PF_SUCCES;
    std::thread ECRIVAIN([&] {
      const int E = INSTALLER(FILTRE({SYS_write}, SECCOMP_RET_USER_NOTIF), SECCOMP_FILTER_FLAG_NEW_LISTENER, &RAISON);
      ECOUTE = E < 0 ? -1 : E;
      if (E < 0) return;
      R = PF_LINUX_ECRIRE(FD, TEXTE.data(), TEXTE.size());
      FINI = true;
    });
    while (ECOUTE == -2) std::this_thread::yield();
    size_t APPELS = 0;
    if (ECOUTE >= 0) REPONDRE(ECOUTE, C.REPONSES, 2 * TEXTE.size() + C.REPONSES.size(), FINI, &APPELS);
    ECRIVAIN.join();
    ::close(FD);
    if (ECOUTE < 0) GTEST_SKIP() << RAISON;  // one write for all: the thread has ended
    ::close(ECOUTE);
    EXPECT_EQ(R.ECHEC, !C.COMPLETE) << C.NOM;
    if (!C.COMPLETE) {
      EXPECT_EQ(R.CODE, C.CODE) << C.NOM;
    }
    EXPECT_EQ(LIRE_TOUT(CHEMIN("e.txt")), TEXTE.substr(0, C.ECRITS)) << C.NOM;
    // Each byte taken once: as many calls as pieces, and the answers that took nothing.
    if (C.COMPLETE) {
      size_t ATTENDUS = 0, PRIS = 0;
      for (long A : C.REPONSES) {
        ++ATTENDUS;
        if (A > 0) PRIS += static_cast<size_t>(A);
      }
      EXPECT_EQ(APPELS, ATTENDUS + (TEXTE.size() - PRIS)) << C.NOM;
    }
  }
}

}  // namespace
