// The scanners of the input buffers (line read, end-of-line skip, end test,
// number token) against a plain model of their rules, on random inputs cut
// into random refills. Stop bytes left in the buffer past the fill count by
// an earlier, longer refill must never end a line or a token. And the output
// buffer, whose small pieces are copied in fixed-size moves: whatever the
// pieces, the bytes go out in order, in full blocks of 256.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "nombres/Arrets.h"
#include "nombres/RechercheTroisOctets.h"
#include "nombres/ConvReel.h"
#include "flux/Balayage.h"
#include "flux/Console.h"
#include "flux/Etat.h"
#include "flux/Flux.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"

using namespace Flux;
using namespace Nombres;

namespace {

bool ARRET(uint8_t C) { return C == 10 || C == 13 || C == 26; }

// The rules, one byte at a time, on the whole input.
struct TModele {
  const std::string& S;
  size_t P = 0;

  uint8_t AT(size_t I) const { return static_cast<uint8_t>(S[I]); }
  std::string LIGNE() {
    const size_t D = P;
    while (P < S.size() && !ARRET(AT(P))) ++P;
    return S.substr(D, P - D);
  }
  void SAUTER() {
    while (P < S.size() && !ARRET(AT(P))) ++P;
    if (P == S.size() || AT(P) == 26) return;
    const uint8_t C = AT(P++);
    if (C == 13 && P < S.size() && AT(P) == 10) ++P;
  }
  bool FIN() const { return P == S.size() || AT(P) == 26; }
  // The real read: the bits of the value, or 106 for no token, a token over
  // 255 bytes (consumed whole) or a rejected one.
  uint64_t REEL() {
    while (P < S.size() && AT(P) <= 32 && AT(P) != 26) ++P;
    if (P == S.size() || AT(P) == 26) return 106;
    const size_t D = P;
    while (P < S.size() && AT(P) > 32) ++P;
    if (P - D > 255) return 106;
    const uint64_t B = CONV_REEL_BITS(std::string_view(S).substr(D, P - D));
    return B == BITS_REJET ? 106 : B;
  }
};

// The same through the buffer under test; a pending code is taken and cleared
// as the input/output check would.
uint64_t REEL_TAMPON() {
  const double V = LIRE_REEL();
  uint16_t& CODE = ETAT().CODE_ES;
  if (CODE != 0) {
    const uint64_t C = CODE;
    CODE = 0;
    return C;
  }
  return std::bit_cast<uint64_t>(V);
}

std::string TEXTE_ALEATOIRE(std::mt19937& G, bool JETONS) {
  static const char CHIFFRES[] = "0123456789.e-+";
  static const uint8_t SEPARATEURS[] = {' ', '\t', '\r', '\n', '\n', 1, 31, 32};
  std::string S;
  const int MORCEAUX = std::uniform_int_distribution<int>(0, 40)(G);
  for (int M = 0; M < MORCEAUX; ++M) {
    const int L = G() % 8 == 0 ? std::uniform_int_distribution<int>(240, 270)(G)
                               : std::uniform_int_distribution<int>(1, 40)(G);
    for (int I = 0; I < L; ++I) {
      if (JETONS) S += CHIFFRES[G() % (sizeof CHIFFRES - 1)];
      else S += static_cast<char>(G() % 4 == 0 ? 0x80 + G() % 128 : 'a' + G() % 26);
    }
    const int NS = std::uniform_int_distribution<int>(1, 3)(G);
    for (int I = 0; I < NS; ++I) S += static_cast<char>(SEPARATEURS[G() % sizeof SEPARATEURS]);
  }
  if (G() % 20 == 0) S.insert(G() % (S.size() + 1), 1, static_cast<char>(26));
  return S;
}

class Balayage : public TAvecFaussePlateforme {
 protected:
  // A fresh fake whose standard input gives S in refills: full blocks, as a
  // file gives them, or pieces of any size, as a pipe does.
  void PREPARER(std::mt19937& G, const std::string& S, bool BLOCS = false) {
    RECOMMENCER();
    const bool FICHIER = BLOCS || G() % 3 == 0;
    for (size_t P = 0; P < S.size();) {
      const size_t T = FICHIER ? 256 : std::uniform_int_distribution<size_t>(1, 256)(G);
      FAUX.MORCEAUX.push_back(S.substr(P, T));
      P += T;
    }
  }
};

TEST_F(Balayage, LignesSautsEtFinCommeLeModele) {
  std::mt19937 G(20240501);
  for (int CAS = 0; CAS < 3000; ++CAS) {
    const std::string S = TEXTE_ALEATOIRE(G, false);
    PREPARER(G, S);
    // A buffer full of stop bytes from an earlier life.
    TFlux T;
    FLUX_OUVRIR(T, FAUX.TABLE, TFaussePlateforme::ENTREE);
    std::memset(T.OCTETS, G() % 2 ? '\n' : 26, sizeof T.OCTETS);
    TModele M{S};
    for (int OP = 0; OP < 60; ++OP) {
      switch (G() % 4) {
        case 0: {
          std::string L = "x";  // the read appends
          FLUX_LIRE_LIGNE(T, L);
          ASSERT_EQ(L, "x" + M.LIGNE()) << "case " << CAS << " op " << OP;
          break;
        }
        case 1:
          FLUX_SAUTER_LIGNE(T);
          M.SAUTER();
          break;
        case 2: {
          std::string STOCKAGE = "stale";
          const std::string LIGNE = M.LIGNE();
          ASSERT_EQ(FLUX_PRENDRE_LIGNE(T, STOCKAGE), LIGNE) << "case " << CAS << " op " << OP;
          M.SAUTER();
          break;
        }
        default:
          ASSERT_EQ(FLUX_FIN(T), M.FIN()) << "case " << CAS << " op " << OP;
      }
      ASSERT_EQ(ETAT.CODE_ES, 0);
    }
  }
}

// Lines of every length around a block, ended by each kind of line end, by
// a 26, or by nothing.
std::string LIGNES_ALEATOIRES(std::mt19937& G) {
  static const char* const FINS[] = {"\r\n", "\r\n", "\n", "\r", "\n\r", "\x1a", "\x1a\r\n", ""};
  std::string S;
  const int LIGNES = std::uniform_int_distribution<int>(0, 30)(G);
  for (int I = 0; I < LIGNES; ++I) {
    const int L = G() % 5 == 0 ? std::uniform_int_distribution<int>(250, 262)(G)
                               : std::uniform_int_distribution<int>(0, 40)(G);
    for (int K = 0; K < L; ++K) S += static_cast<char>('a' + G() % 26);
    S += FINS[G() % (sizeof FINS / sizeof FINS[0])];
  }
  return S;
}

// The line taken with its line end in one call against a line read and a
// skip: the same lines, the same reads (a line end at the end of input, or a
// CR at the buffer's last byte, costs a refill), and the same refused read.
// Taken with the place of its first ";" too, that place is the line's own.
// The lines hold ";" (none, one or several, anywhere around the words and
// the buffer's end) and control bytes that end no line.
TEST_F(Balayage, PrendreLigneCommeLireEtSauter) {
  std::mt19937 G(4242);
  for (int CAS = 0; CAS < 3000; ++CAS) {
    std::string S = CAS % 2 ? LIGNES_ALEATOIRES(G) : TEXTE_ALEATOIRE(G, false);
    const unsigned DENSITE = 2 + G() % 30;
    for (char& C : S)
      if (C >= 'a' && C <= 'z' && G() % DENSITE == 0) C = ';';
    const int REFUS = G() % 4 == 0 ? static_cast<int>(G() % 6) : -1;
    const std::mt19937 DEPART = G;
    std::vector<std::string> VU[3];
    int LECTURES[3];
    for (int VOIE = 0; VOIE < 3; ++VOIE) {
      std::mt19937 H = DEPART;
      PREPARER(H, S, H() % 2 == 0);
      FAUX.LECTURE_REFUSEE_A = REFUS;
      FAUX.CODE_LECTURE = 5;
      TFlux T;
      FLUX_OUVRIR(T, FAUX.TABLE, TFaussePlateforme::ENTREE);
      std::memset(T.OCTETS, H() % 2 ? '\r' : 26, sizeof T.OCTETS);
      for (int K = 0; K < 40; ++K) {
        std::string LIGNE = "stale";
        if (VOIE == 0) {
          LIGNE.clear();
          FLUX_LIRE_LIGNE(T, LIGNE);
          FLUX_SAUTER_LIGNE(T);
        } else if (VOIE == 1) {
          LIGNE = std::string(FLUX_PRENDRE_LIGNE(T, LIGNE));
        } else {
          size_t OU = 12345;
          LIGNE = std::string(FLUX_PRENDRE_LIGNE(T, LIGNE, ';', OU));
          ASSERT_EQ(OU, LIGNE.find(';')) << "case " << CAS << " line " << K << ": " << LIGNE;
        }
        VU[VOIE].push_back(LIGNE + "|" + std::to_string(PRENDRE_CODE()) + "|" + std::to_string(FLUX_FIN(T)));
      }
      LECTURES[VOIE] = FAUX.LECTURES;
    }
    ASSERT_EQ(VU[1], VU[0]) << "case " << CAS;
    ASSERT_EQ(LECTURES[1], LECTURES[0]) << "case " << CAS;
    ASSERT_EQ(VU[2], VU[0]) << "case " << CAS;
    ASSERT_EQ(LECTURES[2], LECTURES[0]) << "case " << CAS;
  }
}

// While a code is pending, the line reads take nothing, also when the line
// and its end already lie in the buffer: the position stays, and once the
// code is taken the same lines come.
TEST_F(Balayage, LignesRienQuandUnCodeAttend) {
  const struct {
    const char* NOM;
    void (*OPERATION)(TFlux&);
  } CAS[] = {
      {"prendre", [](TFlux& T) {
         std::string STOCKAGE = "stale";
         EXPECT_EQ(FLUX_PRENDRE_LIGNE(T, STOCKAGE), "");
       }},
      {"lire", [](TFlux& T) {
         std::string L = "x";
         FLUX_LIRE_LIGNE(T, L);
         EXPECT_EQ(L, "x");
       }},
      {"sauter", [](TFlux& T) { FLUX_SAUTER_LIGNE(T); }},
  };
  for (const auto& C : CAS) {
    for (const char* TEXTE : {"un\r\ndeux\r\n", "\ndeux\r\n"}) {
      RECOMMENCER();
      FAUX.MORCEAUX = {TEXTE};
      TFlux T;
      FLUX_OUVRIR(T, FAUX.TABLE, TFaussePlateforme::ENTREE);
      ASSERT_TRUE(FLUX_REMPLIR(T));
      ETAT.CODE_ES = 106;
      C.OPERATION(T);
      EXPECT_EQ(T.POS, 0) << C.NOM;
      EXPECT_EQ(PRENDRE_CODE(), 106) << C.NOM;
      std::string STOCKAGE;
      EXPECT_EQ(std::string(FLUX_PRENDRE_LIGNE(T, STOCKAGE)), TEXTE[0] == 'u' ? "un" : "") << C.NOM;
      EXPECT_EQ(FLUX_PRENDRE_LIGNE(T, STOCKAGE), "deux") << C.NOM;
      EXPECT_EQ(FAUX.LECTURES, 1) << C.NOM << ": no read while the code waits";
    }
  }
}

// A line that ends in the buffer is given where it lies, the storage left
// as it was, also an empty one whose end is a 26 at the buffer's first byte;
// one whose end the buffer does not show is collected into the storage.
TEST_F(Balayage, LigneDonneeOuElleEst) {
  const struct {
    const char* TEXTE;
    int PRISES;  // the line looked at is the last one taken
    const char* LIGNE;
    int DEBUT;  // where it lies in the buffer, or -1: in the storage
  } CAS[] = {
      {"\x1a", 1, "", 0},
      {"\x1a" "deux\r\n", 1, "", 0},
      {"\nx", 1, "", 0},
      {"un\x1a", 1, "un", 0},
      {"un\r\ndeux\n", 1, "un", 0},
      {"un\r\ndeux\n", 2, "deux", 4},
      {"un\n\x1a", 2, "", 3},
      {"un\rx", 1, "un", 0},
      {"un\r", 1, "un", -1},  // whether an LF follows is not known yet
      {"un", 1, "un", -1},
  };
  for (const auto& C : CAS) {
    RECOMMENCER();
    FAUX.MORCEAUX = {C.TEXTE};
    TFlux T;
    FLUX_OUVRIR(T, FAUX.TABLE, TFaussePlateforme::ENTREE);
    ASSERT_TRUE(FLUX_REMPLIR(T));
    std::string STOCKAGE;
    std::string_view V;
    for (int I = 0; I < C.PRISES; ++I) {
      STOCKAGE = "stale";
      V = FLUX_PRENDRE_LIGNE(T, STOCKAGE);
    }
    EXPECT_EQ(V, C.LIGNE) << C.TEXTE;
    if (C.DEBUT >= 0) {
      EXPECT_EQ(static_cast<const void*>(V.data()), static_cast<const void*>(T.OCTETS + C.DEBUT)) << C.TEXTE;
      EXPECT_EQ(STOCKAGE, "stale") << C.TEXTE;
    } else {
      EXPECT_EQ(static_cast<const void*>(V.data()), static_cast<const void*>(STOCKAGE.data())) << C.TEXTE;
      EXPECT_EQ(STOCKAGE, C.LIGNE) << C.TEXTE;
    }
    EXPECT_EQ(PRENDRE_CODE(), 0) << C.TEXTE;
  }
}

TEST_F(Balayage, JetonsCommeLeModele) {
  std::mt19937 G(7);
  for (int CAS = 0; CAS < 3000; ++CAS) {
    const std::string S = TEXTE_ALEATOIRE(G, true);
    PREPARER(G, S);
    std::memset(ETAT.ENTREE.OCTETS, ' ', sizeof ETAT.ENTREE.OCTETS);
    TModele M{S};
    for (int OP = 0; OP < 60; ++OP) {
      if (G() % 4 == 0) {
        SAUTER_FIN_LIGNE();
        M.SAUTER();
      } else {
        ASSERT_EQ(REEL_TAMPON(), M.REEL()) << "case " << CAS << " op " << OP;
      }
    }
  }
}

// Lines that end on every position around the end of a refill (which is the
// end of the buffer's array), read and taken from a buffer whose stale bytes
// past the fill count would end them early.
TEST_F(Balayage, LignesAutourDeLaFinDUnRemplissage) {
  for (size_t DECALAGE = 0; DECALAGE < 40; ++DECALAGE) {
    for (size_t L = 1; L <= 40; ++L) {
      const std::string AVANT(DECALAGE, 'a');
      const std::string LIGNE(L, 'b');
      // The line is cut by the end of a refill when DECALAGE + L >= 256.
      const std::string S = std::string(216, 'z') + "\n" + AVANT + "\n" + LIGNE + "\r\nfin";
      std::mt19937 G(static_cast<unsigned>(DECALAGE * 100 + L));
      PREPARER(G, S, true);
      TFlux T;
      FLUX_OUVRIR(T, FAUX.TABLE, TFaussePlateforme::ENTREE);
      std::memset(T.OCTETS, '\r', sizeof T.OCTETS);
      TModele M{S};
      for (int K = 0; K < 3; ++K) {
        std::string X;
        FLUX_LIRE_LIGNE(T, X);
        ASSERT_EQ(X, M.LIGNE()) << DECALAGE << " " << L;
        FLUX_SAUTER_LIGNE(T);
        M.SAUTER();
      }
      std::string X;
      FLUX_LIRE_LIGNE(T, X);
      EXPECT_EQ(X, "fin");
      EXPECT_TRUE(FLUX_FIN(T));
      // The same lines taken with their line ends.
      PREPARER(G, S, true);
      FLUX_OUVRIR(T, FAUX.TABLE, TFaussePlateforme::ENTREE);
      std::memset(T.OCTETS, '\r', sizeof T.OCTETS);
      TModele M2{S};
      for (int K = 0; K < 4; ++K) {
        std::string STOCKAGE;
        const std::string LIGNE = M2.LIGNE();
        ASSERT_EQ(FLUX_PRENDRE_LIGNE(T, STOCKAGE), LIGNE) << DECALAGE << " " << L;
        M2.SAUTER();
      }
      EXPECT_TRUE(FLUX_FIN(T));
    }
  }
}

TEST_F(Balayage, AjoutsEnBlocsComplets) {
  std::mt19937 G(99);
  for (int CAS = 0; CAS < 500; ++CAS) {
    RECOMMENCER();
    const std::vector<std::string>& BLOCS_ECRITS = FAUX.ECRITS;
    TFlux T;
    FLUX_OUVRIR(T, FAUX.TABLE, TFaussePlateforme::SORTIE);
    std::string ATTENDU;
    const int PIECES = std::uniform_int_distribution<int>(0, 60)(G);
    for (int I = 0; I < PIECES; ++I) {
      // mostly the sizes of prompts and lines, now and then a long piece
      const size_t L = G() % 10 == 0 ? G() % 600 : G() % 70;
      std::string P;
      for (size_t K = 0; K < L; ++K) P += static_cast<char>('A' + (ATTENDU.size() + K) % 53);
      FLUX_AJOUTER(T, P.data(), P.size());
      ATTENDU += P;
    }
    FLUX_VIDER(T);
    ASSERT_EQ(ETAT.CODE_ES, 0);
    std::string TOUT;
    for (size_t I = 0; I < BLOCS_ECRITS.size(); ++I) {
      if (I + 1 < BLOCS_ECRITS.size()) {
        ASSERT_EQ(BLOCS_ECRITS[I].size(), 256u) << "case " << CAS;
      }
      TOUT += BLOCS_ECRITS[I];
    }
    ASSERT_EQ(TOUT, ATTENDU) << "case " << CAS;
    ASSERT_EQ(BLOCS_ECRITS.size(), (ATTENDU.size() + 255) / 256) << "case " << CAS;
  }
}

// A piece that fills the buffer to its last byte hands the block over at
// once, whatever the bytes waiting before it (the buffer never holds 256
// between writes); one byte short, nothing is handed over yet.
TEST_F(Balayage, AjoutQuiRemplitLeTamponLeRemetAussitot) {
  const size_t AVANT[] = {0, 1, 100, 191, 192, 200, 224, 240, 248, 252, 254, 255};
  for (size_t A : AVANT) {
    for (size_t MANQUE : {size_t{0}, size_t{1}}) {
      if (A + MANQUE >= 256) continue;
      RECOMMENCER();
      TFlux T;
      FLUX_OUVRIR(T, FAUX.TABLE, TFaussePlateforme::SORTIE);
      const std::string DEBUT(A, 'a');
      const std::string PIECE(256 - A - MANQUE, 'b');
      FLUX_AJOUTER(T, DEBUT.data(), DEBUT.size());
      ASSERT_TRUE(FAUX.ECRITS.empty()) << A;
      FLUX_AJOUTER(T, PIECE.data(), PIECE.size());
      if (MANQUE == 0) {
        EXPECT_EQ(FAUX.ECRITS, std::vector<std::string>{DEBUT + PIECE}) << A;
        EXPECT_EQ(T.FIN, 0) << A;
      } else {
        EXPECT_TRUE(FAUX.ECRITS.empty()) << A;
        EXPECT_EQ(T.FIN, 255) << A;
      }
      EXPECT_EQ(ETAT.CODE_ES, 0) << A;
    }
  }
}

// The first byte C from any place to any end within the buffer, against one
// byte at a time: C anywhere in the array, past the end too (where it is no
// answer), or, a third of the time, nowhere before the end.
TEST_F(Balayage, PremierOctetCommeUnParUn) {
  std::mt19937 G(41);
  for (int ESSAI = 0; ESSAI < 20000; ++ESSAI) {
    TFlux T;
    const uint8_t C = static_cast<uint8_t>(G() % 2 ? 10 : G() % 256);
    for (uint8_t& O : T.OCTETS) O = static_cast<uint8_t>(G() % 8 == 0 ? C : 'a' + G() % 26);
    const size_t DEBUT = G() % 256;
    const size_t FIN = DEBUT + 1 + G() % (256 - DEBUT);
    if (G() % 3 == 0)  // none before the end
      for (size_t I = DEBUT; I < FIN; ++I)
        if (T.OCTETS[I] == C) T.OCTETS[I] = static_cast<uint8_t>(C ^ 1);
    size_t ATTENDU = DEBUT;
    while (ATTENDU < FIN && T.OCTETS[ATTENDU] != C) ++ATTENDU;
    const uint8_t* const R = PREMIER(T.OCTETS + DEBUT, T.OCTETS + FIN, C);
    ASSERT_EQ(R - T.OCTETS, static_cast<ptrdiff_t>(ATTENDU)) << "case " << ESSAI;
  }
}

// The search in a text of its own: every length up to 48 and every place of
// the first stop byte (or none), later stop bytes and stop bytes just before
// the text included. The text sits at the end of storage of its exact size,
// so the sanitizer build sees any read past it; none may come from before it.
TEST(ChercherDans, PremierArretSansLireAuDela) {
  std::mt19937 G(7);
  for (size_t N = 0; N <= 48; ++N) {
    for (size_t PREMIER = 0; PREMIER <= N; ++PREMIER) {  // PREMIER = N: no stop byte
      std::vector<uint8_t> STOCK(8 + N);
      std::memset(STOCK.data(), ';', 8);  // before the text: never reported
      uint8_t* const T = STOCK.data() + 8;
      for (size_t I = 0; I < N; ++I) T[I] = static_cast<uint8_t>('a' + G() % 26);
      for (size_t I = PREMIER; I < N; ++I)
        if (I == PREMIER || G() % 4 == 0) T[I] = ';';
      const uint8_t* const R = CHERCHER_DANS(static_cast<const uint8_t*>(T), T + N, ';', ';', ';');
      ASSERT_EQ(R - T, static_cast<ptrdiff_t>(PREMIER)) << "length " << N;
    }
  }
}

// Three stop bytes at once, among bytes one off each of them (whose marks a
// borrow from a stop byte below may fake) and bytes with the top bit set:
// the first stop byte found is the first of the text, for every length up
// to 40, against the search one byte at a time.
TEST(ChercherDans, TroisArretsParmiLeursVoisins) {
  const uint8_t ARRETS[3] = {0, ';', '.'};
  const uint8_t OCTETS[] = {0, 1, 0xFF, ';', ':', '<', '.', '/', '-', 'a', 0x80, 0x7F};
  std::mt19937 G(11);
  long TROUVES = 0;
  for (int ESSAI = 0; ESSAI < 200000; ++ESSAI) {
    const size_t N = G() % 41;
    std::vector<uint8_t> T(N);
    // Stop bytes rare enough that many texts hold a long run without one.
    for (uint8_t& C : T) C = G() % 8 == 0 ? OCTETS[G() % sizeof OCTETS] : OCTETS[1 + G() % 2 + 3 * (G() % 3)];
    size_t PREMIER = 0;
    while (PREMIER < N && T[PREMIER] != ARRETS[0] && T[PREMIER] != ARRETS[1] && T[PREMIER] != ARRETS[2]) ++PREMIER;
    const uint8_t* const R = CHERCHER_DANS(T.data(), T.data() + N, ARRETS[0], ARRETS[1], ARRETS[2]);
    ASSERT_EQ(R - T.data(), static_cast<ptrdiff_t>(PREMIER)) << "case " << ESSAI;
    TROUVES += PREMIER < N;
  }
  EXPECT_GT(TROUVES, 50000);
}

// The stop masks of sixteen bytes, both paths against one byte at a time:
// every byte value in every lane, among neighbours that are stop bytes, the
// byte asked for, or bytes of 128 and over (which words and signed compares
// could take for small ones), for several bytes asked for.
TEST(Arrets16, ChaqueOctetDansChaqueVoie) {
  std::mt19937 G(1616);
  static const uint8_t VOISINS[] = {0, 10, 13, 26, 27, 32, 33, 59, 127, 128, 155, 160, 255};
  for (const uint8_t C : {uint8_t(';'), uint8_t(0), uint8_t(26), uint8_t(27), uint8_t(200)}) {
    for (int VOIE = 0; VOIE < 16; ++VOIE) {
      for (int V = 0; V < 256; ++V) {
        uint8_t T[16];
        for (uint8_t& O : T) O = G() % 2 ? VOISINS[G() % sizeof VOISINS] : static_cast<uint8_t>(G());
        T[VOIE] = static_cast<uint8_t>(V);
        uint32_t BAS27 = 0, BAS33 = 0, EGAUX = 0;
        for (int I = 0; I < 16; ++I) {
          BAS27 |= uint32_t(T[I] < 27) << I;
          BAS33 |= uint32_t(T[I] < 33) << I;
          EGAUX |= uint32_t(T[I] == C) << I;
        }
        for (const TArrets A : {ARRETS_16_PORTABLE<27>(T, C), ARRETS_16<27>(T, C)}) {
          ASSERT_EQ(A.BAS, BAS27) << "byte " << V << " lane " << VOIE << " C " << int(C);
          ASSERT_EQ(A.EGAUX, EGAUX) << "byte " << V << " lane " << VOIE << " C " << int(C);
        }
        for (const TArrets A : {ARRETS_16_PORTABLE<33>(T, C), ARRETS_16<33>(T, C)}) {
          ASSERT_EQ(A.BAS, BAS33) << "byte " << V << " lane " << VOIE << " C " << int(C);
          ASSERT_EQ(A.EGAUX, EGAUX) << "byte " << V << " lane " << VOIE << " C " << int(C);
        }
      }
    }
  }
}

}  // namespace
