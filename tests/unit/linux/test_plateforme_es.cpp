// Kernel error numbers to input/output codes, and reads and writes on real
// descriptors in the conditions a stream meets.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>

#include "failure/Exceptions.h"
#include "failure/Lever.h"
#include "platform/Codes.h"
#include "platform/Plateforme.h"
#include "platform/linux/Erreurs.h"
#include "platform/linux/Descripteurs.h"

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
      {EACCES, PF_OP_CREATION, 5}, {EPERM, PF_OP_CREATION, 5}, {EISDIR, PF_OP_AUTRE, 5},
      {ETXTBSY, PF_OP_CREATION, 5}, {EEXIST, PF_OP_CREATION, 5}, {ENOTEMPTY, PF_OP_AUTRE, 5},
      {EWOULDBLOCK, PF_OP_OUVERTURE, 5},
      {EBADF, PF_OP_LECTURE, 6}, {EBADF, PF_OP_AUTRE, 6},
      {ENOSPC, PF_OP_AUTRE, 101}, {EDQUOT, PF_OP_CREATION, 101},
      {EROFS, PF_OP_CREATION, 150},
      {ENXIO, PF_OP_OUVERTURE, 152}, {ENODEV, PF_OP_CREATION, 152},
      {EIO, PF_OP_LECTURE, 161}, {EIO, PF_OP_AUTRE, 162}, {EIO, PF_OP_CREATION, 162},
      {EIO, PF_OP_OUVERTURE, 162},
      // Numbers without a row of their own: 1000 plus the number, never a
      // code of the programs (EINTR is not 4 "Too many open files", nor
      // ENETUNREACH 101 "Disk Full").
      // The numbers differ between processors (EILSEQ is 84 on x86-64, 88 on
      // MIPS): the row says the rule, 1000 plus the target's own number.
      {ENOMEM, PF_OP_AUTRE, 1000 + ENOMEM}, {EINVAL, PF_OP_CREATION, 1000 + EINVAL},
      {EILSEQ, PF_OP_OUVERTURE, 1000 + EILSEQ}, {ELOOP, PF_OP_OUVERTURE, 1000 + ELOOP},
      {EFBIG, PF_OP_AUTRE, 1000 + EFBIG}, {EINTR, PF_OP_LECTURE, 1000 + EINTR},
      {ENETUNREACH, PF_OP_AUTRE, 1000 + ENETUNREACH},
      // Numbers beyond any the kernel gives stay beyond the codes' range.
      {CODE_PLUS_GRAND, PF_OP_AUTRE, CODE_PLUS_GRAND}, {-1, PF_OP_AUTRE, CODE_PLUS_GRAND},
      // A failed call that left no number: still 0, which the streams, told
      // of the failure, turn into the operation's own code.
      {0, PF_OP_LECTURE, 0}, {0, PF_OP_CREATION, 0},
  };
  for (const CasErreur& C : CAS)
    EXPECT_EQ(PF_CODE_ERREUR(C.ERR, C.OP, "x"), C.CODE) << "errno " << C.ERR << " op " << C.OP;
}

// Every number the kernel has (1 to EHWPOISON: 133 on x86-64, 168 on MIPS,
// whose EDQUOT, 1133, lies beyond it and is taken too), for every operation:
// those with a row give its code; every other one gives 1000 plus itself, a
// code without a text, so that its report reads "Unknown Run-Time error :"
// with a number that is no code of the programs, never another code's text.
TEST(PlateformeCodeErreur, ChaqueNumeroDuNoyau) {
  constexpr PF_OPERATION OPS[] = {PF_OP_LECTURE, PF_OP_OUVERTURE, PF_OP_CREATION, PF_OP_AUTRE};
  // The rows: the code per operation, in the order of OPS.
  const std::map<int, std::array<int32_t, 4>> LIGNES = {
      {ENOENT, {2, 2, 3, 2}},        {ENOTDIR, {3, 3, 3, 3}},      {ENAMETOOLONG, {3, 3, 3, 3}},
      {EMFILE, {4, 4, 4, 4}},        {ENFILE, {4, 4, 4, 4}},       {EISDIR, {5, 5, 5, 5}},
      {EACCES, {5, 5, 5, 5}},        {EPERM, {5, 5, 5, 5}},        {ETXTBSY, {5, 5, 5, 5}},
      {EEXIST, {5, 5, 5, 5}},        {ENOTEMPTY, {5, 5, 5, 5}},    {EWOULDBLOCK, {5, 5, 5, 5}},
      {EBADF, {6, 6, 6, 6}},         {ENOSPC, {101, 101, 101, 101}}, {EDQUOT, {101, 101, 101, 101}},
      {EROFS, {150, 150, 150, 150}}, {ENXIO, {152, 152, 152, 152}}, {ENODEV, {152, 152, 152, 152}},
      {EIO, {161, 162, 162, 162}},
  };
  PREPARER_ECHEC_MEMOIRE();
  std::set<int> NUMEROS;
  for (int ERR = 1; ERR <= EHWPOISON; ++ERR) NUMEROS.insert(ERR);
  for (const auto& [ERR, CODES] : LIGNES) NUMEROS.insert(ERR);
  ASSERT_GE(NUMEROS.size(), 133u);
  for (const int ERR : NUMEROS) {
    const auto L = LIGNES.find(ERR);
    for (size_t I = 0; I < std::size(OPS); ++I) {
      const int32_t CODE = PF_CODE_ERREUR(ERR, OPS[I]);
      if (L != LIGNES.end()) {
        EXPECT_EQ(CODE, L->second[I]) << "errno " << ERR << " op " << OPS[I];
        continue;
      }
      EXPECT_EQ(CODE, DECALAGE_ERREUR_SANS_LIGNE + ERR) << "errno " << ERR << " op " << OPS[I];
      // What the failure layer makes of it: no text of its own, no other kind.
      try {
        LEVER_CODE(CODE);
        ADD_FAILURE() << "nothing raised for " << CODE;
      } catch (const Exception& E) {
        EXPECT_STREQ(E.NOM(), "EInOutError") << "errno " << ERR;
        EXPECT_EQ(E.Message, "Unknown Run-Time error : " + std::to_string(CODE)) << "errno " << ERR;
        EXPECT_EQ(E.Code, CODE) << "errno " << ERR;
      }
    }
  }
}

// ENOENT on opening tells a missing file from a missing directory by looking
// at the directory that would hold it. The current directory and the root
// each come after a missing directory, so that a directory left from the
// case before cannot pass for theirs.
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
      {"/vec_pas_de_tel_repertoire/autre", 3},
      {"/fichier_absent_de_la_racine", 2},
      // A directory longer than the kernel's longest path: it cannot exist.
      {"/" + std::string(5000, 'd') + "/fichier", 3},
  };
  for (const Cas& C : CAS)
    EXPECT_EQ(PF_CODE_ERREUR(ENOENT, PF_OP_OUVERTURE, C.CHEMIN.c_str()), C.CODE) << C.CHEMIN;
  // Creating: a missing component is always a path fault.
  EXPECT_EQ(PF_CODE_ERREUR(ENOENT, PF_OP_CREATION, (REP + "/absent").c_str()), 3);
  // Creating through a name that ends with "/": the directory itself is
  // refused access, a missing one (or a file) is a missing directory.
  EXPECT_EQ(PF_CODE_ERREUR(EISDIR, PF_OP_CREATION, (REP + "/").c_str()), 5);
  EXPECT_EQ(PF_CODE_ERREUR(EISDIR, PF_OP_CREATION, REP.c_str()), 5);
  EXPECT_EQ(PF_CODE_ERREUR(EISDIR, PF_OP_CREATION, (REP + "/absent/").c_str()), 3);
  rmdir(MODELE);
}

// Reads and writes on real descriptors, with the conditions a stream really
// meets: a write the kernel takes in parts, a descriptor not ready yet, a
// call interrupted by a signal, a reader or writer gone.
long LIRE(int FD, void* B, size_t N) {
  size_t LUS = 0;
  const PF_ISSUE R = PF_LINUX_LIRE(FD, B, N, &LUS);
  if (!R.ECHEC) return static_cast<long>(LUS);
  return R.CODE != 0 ? -R.CODE : -99999;  // a failure without a code is no success
}

// The code of a write: 0 when it succeeded.
int32_t ECRIRE(int FD, const void* T, size_t N) {
  const PF_ISSUE R = PF_LINUX_ECRIRE(FD, T, N);
  return !R.ECHEC ? 0 : R.CODE != 0 ? R.CODE : 99999;
}

// Reads everything from FD, slowly, until the end; in a thread of its own.
std::string LIRE_LENTEMENT(int FD) {
  std::string R;
  char B[4096];
  for (;;) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const ssize_t N = ::read(FD, B, sizeof B);
    // The timer of the interruption test may land on this thread: an
    // interrupted read is read again, or the writer would wait for ever.
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    R.append(B, static_cast<size_t>(N));
  }
  return R;
}

// A non-blocking socket with a small send buffer takes a long write in parts
// and is now and then full: every byte arrives, in order, in one call.
TEST(PlateformeEs, EcritureEnPlusieursFoisComplete) {
  int S[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, S), 0);
  const int PETIT = 4096;
  setsockopt(S[0], SOL_SOCKET, SO_SNDBUF, &PETIT, sizeof PETIT);
  fcntl(S[0], F_SETFL, fcntl(S[0], F_GETFL) | O_NONBLOCK);
  std::string TEXTE;
  for (int I = 0; I < 20000; ++I) TEXTE += "case " + std::to_string(I) + " = \r\n";
  auto LU = std::async(std::launch::async, LIRE_LENTEMENT, S[1]);
  EXPECT_EQ(ECRIRE(S[0], TEXTE.data(), TEXTE.size()), 0);
  close(S[0]);
  EXPECT_EQ(LU.get(), TEXTE);
  close(S[1]);
}

// A non-blocking pipe with no data yet is waited for, not refused.
TEST(PlateformeEs, LectureAttendLesDonnees) {
  int T[2];
  ASSERT_EQ(pipe(T), 0);
  fcntl(T[0], F_SETFL, fcntl(T[0], F_GETFL) | O_NONBLOCK);
  std::thread ECRIVAIN([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    (void)!::write(T[1], "12\r\n", 4);
  });
  char B[256];
  EXPECT_EQ(LIRE(T[0], B, sizeof B), 4);
  EXPECT_EQ(std::string(B, 4), "12\r\n");
  ECRIVAIN.join();
  close(T[1]);
  EXPECT_EQ(LIRE(T[0], B, sizeof B), 0);  // the writer gone: the end of input
  close(T[0]);
}

void SANS_EFFET(int) {}

// Whether a thread that sleeps under an interval timer's signals can be
// joined, tried in a child process: under qemu-user for 32-bit x86 the
// emulated C++ run-time ends such a process (std::terminate), though the same
// program passes when the processor runs it.
bool FILS_JOINT_SOUS_SIGNAUX() {
  const pid_t FILS = fork();
  if (FILS == 0) {
    struct sigaction SA = {};
    SA.sa_handler = SANS_EFFET;
    sigemptyset(&SA.sa_mask);
    sigaction(SIGALRM, &SA, nullptr);
    struct itimerval MINUTERIE = {{0, 1000}, {0, 1000}};
    setitimer(ITIMER_REAL, &MINUTERIE, nullptr);
    std::thread DORMEUR([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
    DORMEUR.join();
    _exit(0);
  }
  int STATUT = 0;
  return FILS > 0 && waitpid(FILS, &STATUT, 0) == FILS && WIFEXITED(STATUT) && WEXITSTATUS(STATUT) == 0;
}

// Signals that interrupt a read or a write, with no restart: the calls go on.
TEST(PlateformeEs, AppelsInterrompusRepris) {
  if (!FILS_JOINT_SOUS_SIGNAUX())
    GTEST_SKIP() << "a thread under a 1 ms interval timer cannot be joined here (the emulator of 32-bit x86 "
                    "ends the process): the threads of this test could not run";
  struct sigaction SA = {}, AVANT;
  SA.sa_handler = SANS_EFFET;  // no SA_RESTART: the kernel returns EINTR
  sigemptyset(&SA.sa_mask);
  sigaction(SIGALRM, &SA, &AVANT);
  struct itimerval MINUTERIE = {{0, 1000}, {0, 1000}};  // every millisecond
  setitimer(ITIMER_REAL, &MINUTERIE, nullptr);
  int T[2];
  ASSERT_EQ(pipe(T), 0);
  std::thread ECRIVAIN([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    (void)!::write(T[1], "abc", 3);
  });
  char B[256];
  const long N = LIRE(T[0], B, sizeof B);
  ECRIVAIN.join();
  std::string GROS(1 << 20, 'x');  // more than a pipe holds: the writer blocks, interrupted
  auto LU = std::async(std::launch::async, LIRE_LENTEMENT, T[0]);
  const int32_t CODE = ECRIRE(T[1], GROS.data(), GROS.size());
  close(T[1]);
  const std::string RECU = LU.get();
  struct itimerval ARRET = {};
  setitimer(ITIMER_REAL, &ARRET, nullptr);
  sigaction(SIGALRM, &AVANT, nullptr);
  EXPECT_EQ(N, 3);
  EXPECT_EQ(std::string(B, 3), "abc");
  EXPECT_EQ(CODE, 0);
  EXPECT_EQ(RECU, GROS);
  close(T[0]);
}

TEST(PlateformeEs, LectureRefuseeDonneLeCode) {
  char B[16];
  EXPECT_EQ(LIRE(-1, B, sizeof B), -6);
  const int REP = ::open("/", O_RDONLY | O_DIRECTORY);
  EXPECT_EQ(LIRE(REP, B, sizeof B), -5);  // EISDIR
  close(REP);
  const int MEMOIRE = ::open("/proc/self/mem", O_RDONLY);  // offset 0 is not mapped: EIO
  EXPECT_EQ(LIRE(MEMOIRE, B, sizeof B), -161);
  close(MEMOIRE);
}

// A refused read has read nothing: the count it gives back is 0, whatever
// the caller's variable held before.
TEST(PlateformeEs, LectureRefuseeNeLitRien) {
  const int REP = ::open("/", O_RDONLY | O_DIRECTORY);
  const int MEMOIRE = ::open("/proc/self/mem", O_RDONLY);
  for (const int FD : {-1, REP, MEMOIRE}) {
    char B[16];
    size_t LUS = 7;
    EXPECT_TRUE(PF_LINUX_LIRE(FD, B, sizeof B, &LUS).ECHEC) << FD;
    EXPECT_EQ(LUS, 0u) << FD;
  }
  close(REP);
  close(MEMOIRE);
}

// A refused write answers with the kernel's number mapped, as any operation
// does; the streams, not the platform, make every refused write 101.
TEST(PlateformeEs, EcritureRefuseeDonneLeCode) {
  EXPECT_EQ(ECRIRE(-1, "a", 1), 6);  // EBADF
  const int PLEIN = ::open("/dev/full", O_WRONLY);
  EXPECT_EQ(ECRIRE(PLEIN, "abc", 3), 101);  // ENOSPC
  close(PLEIN);
  EXPECT_EQ(ECRIRE(-1, "", 0), 0);  // nothing to write: no call at all
}

TEST(PlateformeEs, TubeSansLecteurRefuseSansSignal) {
  struct sigaction AVANT;
  sigaction(SIGPIPE, nullptr, &AVANT);
  PF_SYSTEME().DEMARRER();
  struct sigaction APRES, TAILLE;
  sigaction(SIGPIPE, nullptr, &APRES);
  sigaction(SIGXFSZ, nullptr, &TAILLE);
  EXPECT_EQ(APRES.sa_handler, SIG_IGN);
  EXPECT_EQ(TAILLE.sa_handler, SIG_IGN);
  int T[2];
  ASSERT_EQ(pipe(T), 0);
  close(T[0]);
  EXPECT_EQ(ECRIRE(T[1], "abc", 3), DECALAGE_ERREUR_SANS_LIGNE + EPIPE);  // no row of its own, and the process is still here
  close(T[1]);
  sigaction(SIGPIPE, &AVANT, nullptr);
}

}  // namespace
