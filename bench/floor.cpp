// floor: the system calls of one vecprod or vecshow run and nothing else. It
// reads the same input in 256-byte blocks and makes the same writes, in the
// same order and of the same sizes, to the same outputs, but converts no
// number and builds no text: whatever a real program costs beyond it is ours.
//
//   floor vecprod N IN_BYTES OUT_BYTES FILE   < the input of a vecprod run
//   floor vecshow N                           < the input of a vecshow run
//
// vecprod: N elements per vector, IN_BYTES the size of its standard input (the
// count, 2N element lines, the file name line and the Enter line), OUT_BYTES
// the size of the twin-vector file it writes under the name FILE.
// vecshow: N lines in the file named by the first line of standard input.
//
// Written bytes are filler of the right length: the cost of a write does not
// depend on what it carries.
//
// With FLOOR_APPELS=PATH in the environment, the run writes to PATH the number
// of system calls it made itself (those of the loader and the C library's
// start-up are not counted): the measuring script adds the start-up's share,
// taken once under strace at a small size.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t BLOC = 256;
uint8_t REMPLISSAGE[BLOC];
// System calls made so far, each counted where it is made (a read retried
// after EINTR counts twice, as a tracer would count it).
int64_t APPELS = 0;

[[noreturn]] void ECHOUER(const char* QUOI) {
  std::fprintf(stderr, "floor: %s: %s\n", QUOI, std::strerror(errno));
  std::exit(2);
}

void ECRIRE(int FD, size_t N) {
  ++APPELS;
  if (::write(FD, REMPLISSAGE, N) != static_cast<ssize_t>(N)) ECHOUER("write");
}

size_t LIRE(int FD, uint8_t* TAMPON) {
  for (;;) {
    ++APPELS;
    ssize_t R = ::read(FD, TAMPON, BLOC);
    if (R >= 0) return static_cast<size_t>(R);
    if (errno != EINTR) ECHOUER("read");
  }
}

// Length of "case I = ": the digits of I are counted against the next power of
// ten, one compare per prompt.
struct TInvites {
  int64_t I = 0;
  int64_t SEUIL = 10;
  size_t LONGUEUR = 9;  // "case 0 = "
  void SUIVANTE() {
    ECRIRE(1, LONGUEUR);
    if (++I == SEUIL) {
      SEUIL *= 10;
      ++LONGUEUR;
    }
  }
};

int64_t ENTIER(const char* TEXTE) {
  char* FIN = nullptr;
  long long V = std::strtoll(TEXTE, &FIN, 10);
  if (*TEXTE == 0 || *FIN != 0 || V < 0) {
    std::fprintf(stderr, "floor: not a count: %s\n", TEXTE);
    std::exit(2);
  }
  return V;
}

// The programs' record lock on the whole file, held by the open file.
bool VERROU_ENTIER(int FD, short TYPE) {
  struct flock V = {};
  V.l_type = TYPE;
  V.l_whence = SEEK_SET;
  return ::fcntl(FD, F_OFD_SETLK, &V) == 0;
}

// The file operations of the platform layer: open (a new file first, then an
// existing one), fstat, both locks, truncate.
int CREER(const char* NOM) {
  ++APPELS;
  int FD = ::open(NOM, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (FD < 0 && errno == EEXIST) {
    ++APPELS;
    FD = ::open(NOM, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  }
  if (FD < 0) ECHOUER("open");
  struct stat ST;
  ++APPELS;
  if (::fstat(FD, &ST) != 0) ECHOUER("fstat");
  if (S_ISREG(ST.st_mode)) {
    APPELS += 3;
    if (!VERROU_ENTIER(FD, F_WRLCK)) ECHOUER("fcntl");
    if (::flock(FD, LOCK_EX | LOCK_NB) != 0) ECHOUER("flock");
    if (::ftruncate(FD, 0) != 0) ECHOUER("ftruncate");
  }
  return FD;
}

int OUVRIR(const std::string& NOM) {
  APPELS += 2;
  int FD = ::open(NOM.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (FD < 0) ECHOUER("open");
  struct stat ST;
  if (::fstat(FD, &ST) != 0) ECHOUER("fstat");
  if (S_ISREG(ST.st_mode)) {
    APPELS += 2;
    if (!VERROU_ENTIER(FD, F_RDLCK)) ECHOUER("fcntl");
    if (::flock(FD, LOCK_SH | LOCK_NB) != 0) ECHOUER("flock");
  }
  return FD;
}

void FERMER(int FD) {
  ++APPELS;
  if (::close(FD) != 0) ECHOUER("close");
}

// The count for FLOOR_APPELS, written once the run is over; the calls that
// write it are not counted.
void COMPTER() {
  const char* CHEMIN = std::getenv("FLOOR_APPELS");
  if (CHEMIN == nullptr) return;
  std::FILE* F = std::fopen(CHEMIN, "w");
  if (F == nullptr || std::fprintf(F, "%lld\n", static_cast<long long>(APPELS)) < 0 || std::fclose(F) != 0)
    ECHOUER(CHEMIN);
}

// "n = "; the element prompts spread over the input as the program meets its
// lines; the label, the product line and the name prompt; then the file in
// 256-byte blocks and its remainder at the close.
void VECPROD(int64_t N, int64_t ENTREE, int64_t SORTIE, const char* NOM) {
  uint8_t TAMPON[BLOC];
  const int64_t INVITES = 2 * N;
  TInvites P;
  int64_t K = 0;  // prompts written, both vectors; each vector counts from 0
  auto INVITE = [&] {
    P.SUIVANTE();
    if (++K == N) P = TInvites();
  };
  ECRIRE(1, 4);
  int64_t LU = 0;
  while (LU < ENTREE) {
    size_t R = LIRE(0, TAMPON);
    if (R == 0) break;
    LU += static_cast<int64_t>(R);
    // Prompts whose element lines start in what has been read so far.
    // In double: the product passes 2^63 near the largest counts, and a
    // prompt placed one line early or late changes no call.
    const int64_t JUSQUA = LU >= ENTREE ? INVITES
                                        : static_cast<int64_t>(static_cast<double>(INVITES) * static_cast<double>(LU) /
                                                               static_cast<double>(ENTREE));
    while (K < JUSQUA) INVITE();
  }
  while (K < INVITES) INVITE();
  ECRIRE(1, 17);  // "Produit croise = "
  ECRIRE(1, 26);  // the 24-character real and CR LF
  ECRIRE(1, 27);  // "Nom du fichier de sortie : "
  int FD = CREER(NOM);
  for (int64_t K = SORTIE / static_cast<int64_t>(BLOC); K > 0; --K) ECRIRE(FD, BLOC);
  if (SORTIE % static_cast<int64_t>(BLOC) != 0) ECRIRE(FD, static_cast<size_t>(SORTIE % static_cast<int64_t>(BLOC)));
  FERMER(FD);
}

// The listing of one vector: three frame lines, "case I = " and the real line
// per element, the closing frame line.
void LISTAGE(int64_t N) {
  ECRIRE(1, 22);  // 20 asterisks and CR LF
  ECRIRE(1, 22);  // "Affichage du tableau" and CR LF
  ECRIRE(1, 22);
  TInvites P;
  while (P.I < N) {
    P.SUIVANTE();
    ECRIRE(1, 26);
  }
  ECRIRE(1, 22);
}

// The name prompt, one read of standard input for the name, the whole file in
// blocks up to the read that finds its end, both listings, and the wait for
// Enter, which reads again only when the name's block held nothing after it.
void VECSHOW(int64_t N) {
  uint8_t TAMPON[BLOC];
  ECRIRE(1, 27);  // "Nom du fichier a traiter : "
  const size_t R = LIRE(0, TAMPON);
  size_t L = 0;
  while (L < R && TAMPON[L] != '\n' && TAMPON[L] != '\r') ++L;
  const std::string NOM(reinterpret_cast<const char*>(TAMPON), L);
  size_t APRES = L;
  if (APRES < R && TAMPON[APRES] == '\r') ++APRES;
  if (APRES < R && TAMPON[APRES] == '\n') ++APRES;
  int FD = OUVRIR(NOM);
  uint8_t BLOC_FICHIER[BLOC];
  while (LIRE(FD, BLOC_FICHIER) > 0) {
  }
  FERMER(FD);
  ECRIRE(1, 13);  // "Tableau 1 :" and CR LF
  LISTAGE(N);
  ECRIRE(1, 13);
  LISTAGE(N);
  if (APRES >= R) LIRE(0, TAMPON);
}

}  // namespace

int main(int argc, char** argv) {
  std::memset(REMPLISSAGE, '.', sizeof REMPLISSAGE);
  if (argc == 6 && std::strcmp(argv[1], "vecprod") == 0) {
    VECPROD(ENTIER(argv[2]), ENTIER(argv[3]), ENTIER(argv[4]), argv[5]);
    COMPTER();
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "vecshow") == 0) {
    VECSHOW(ENTIER(argv[2]));
    COMPTER();
    return 0;
  }
  std::fprintf(stderr,
               "usage: floor vecprod N IN_BYTES OUT_BYTES FILE < input\n"
               "       floor vecshow N < input\n");
  return 2;
}
