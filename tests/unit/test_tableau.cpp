// The vector unit: sizing and growth, the console entry and listing, and the
// mean product with its floating-point faults.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Unites/StockageTableau.h"
#include "Unites/UTableau.h"
#include "failure/Exceptions.h"
#include "flux/Verif.h"
#include "nombres/ConvReel.h"
#include "platform/Fpu.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"

using namespace UTableau;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
const double NAN_ = std::numeric_limits<double>::quiet_NaN();

std::vector<double> CONTENU(const TTableau& T) { return std::vector<double>(T.D, T.D + T.LONGUEUR); }

void REMPLIR_DE(TTableau& T, const std::vector<double>& V) {
  DIMENSIONNER(T, static_cast<int64_t>(V.size()));
  for (size_t I = 0; I < V.size(); ++I) T[static_cast<int32_t>(I)] = V[I];
}

TEST(Tableau, DimensionnerGardeLeDebutEtCompleteParDesZeros) {
  TTableau T;
  DIMENSIONNER(T, 3);
  EXPECT_EQ(CONTENU(T), (std::vector<double>{0, 0, 0}));
  T[0] = 1;
  T[1] = 2;
  T[2] = 3;
  DIMENSIONNER(T, 5);
  EXPECT_EQ(CONTENU(T), (std::vector<double>{1, 2, 3, 0, 0}));
  DIMENSIONNER(T, 2);
  EXPECT_EQ(CONTENU(T), (std::vector<double>{1, 2}));
  DIMENSIONNER(T, 4);  // what was cut does not come back
  EXPECT_EQ(CONTENU(T), (std::vector<double>{1, 2, 0, 0}));
  EXPECT_FALSE(std::signbit(T[3]));
  DIMENSIONNER(T, 0);
  EXPECT_EQ(T.LONGUEUR, 0);
  EXPECT_EQ(T.D, nullptr);
}

// One element less, then one more, sized to the exact storage each time: the
// cut touches nothing past its new end (the storage now ends there; the
// sanitizer build sees any store beyond it), the growth adds one +0.0.
TEST(Tableau, DimensionnerDUnElementDeMoinsPuisDePlus) {
  for (int32_t L = 2; L <= 9; ++L) {
    TTableau T;
    std::vector<double> V;
    for (int32_t I = 0; I < L; ++I) V.push_back(I + 1);
    REMPLIR_DE(T, V);
    DIMENSIONNER(T, L - 1);
    V.pop_back();
    EXPECT_EQ(CONTENU(T), V) << L;
    EXPECT_EQ(T.CAPACITE, L - 1) << L;
    DIMENSIONNER(T, L);
    V.push_back(0);
    EXPECT_EQ(CONTENU(T), V) << L;
    EXPECT_FALSE(std::signbit(T[L - 1])) << L;
  }
}

// A count that a 32-bit signed count cannot hold is refused, never wrapped.
TEST(Tableau, CompteHorsIntervalleRefuse) {
  const int64_t CAS[] = {-1, -2147483648LL, 2147483648LL, 4294967298LL, -2147483649LL, 4294967295LL,
                         std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
  for (int64_t N : CAS) {
    TTableau T;
    REMPLIR_DE(T, {7, 8});
    try {
      DIMENSIONNER(T, N);
      ADD_FAILURE() << "no failure for " << N;
    } catch (const ERangeError& E) {
      EXPECT_EQ(E.Message, "Range check error") << N;
    }
    EXPECT_EQ(CONTENU(T), (std::vector<double>{7, 8})) << "unchanged after " << N;
  }
}

// Grown to nothing, a vector is released like one sized to nothing: no
// element is left to read, and its storage goes back.
TEST(Tableau, AgrandirAZeroLibere) {
  TTableau T;
  REMPLIR_DE(T, {7, 8, 9});
  AGRANDIR(T, 0);
  EXPECT_EQ(T.LONGUEUR, 0);
  EXPECT_EQ(T.CAPACITE, 0);
  EXPECT_EQ(T.D, nullptr);
  AGRANDIR(T, 2);  // grows again from nothing: the old values do not come back
  EXPECT_EQ(CONTENU(T), (std::vector<double>{0, 0}));
}

TEST(Tableau, AgrandirUnParUnEstGeometrique) {
  TTableau T;
  int CHANGEMENTS = 0;
  int32_t CAPACITE = 0;
  for (int32_t I = 0; I < 100000; ++I) {
    AGRANDIR(T, I + 1);
    ASSERT_EQ(T.LONGUEUR, I + 1);
    ASSERT_EQ(T[I], 0.0);
    T[I] = I;
    if (T.CAPACITE != CAPACITE) ++CHANGEMENTS;
    CAPACITE = T.CAPACITE;
  }
  EXPECT_LE(CHANGEMENTS, 20);
  for (int32_t I = 0; I < 100000; ++I) ASSERT_EQ(T[I], I);
  // A cut then a growth within the capacity: the new elements are zeros again.
  AGRANDIR(T, 2);
  AGRANDIR(T, 4);
  EXPECT_EQ(CONTENU(T), (std::vector<double>{0, 1, 0, 0}));
  LIBERER(T);
  EXPECT_EQ(T.D, nullptr);
  EXPECT_EQ(T.LONGUEUR, 0);
  EXPECT_EQ(T.CAPACITE, 0);
  LIBERER(T);  // releasing an empty vector does nothing
  EXPECT_EQ(T.D, nullptr);
}

// How much storage a growth takes, up to where a count ends: the doubling of
// more than 2^30 elements would not fit in a count, and stops at 2^31-1.
TEST(Tableau, CapaciteDeCroissance) {
  constexpr int32_t MAX = 2147483647;
  constexpr int32_t P30 = 1 << 30;
  const struct {
    int32_t CAPACITE, N, ATTENDUE;
  } CAS[] = {
      {0, 1, 16},          {5, 6, 16},           {16, 16, 16},
      {16, 17, 32},        {20, 39, 40},         {20, 41, 41},
      {0, 100, 100},
      {P30 - 1, P30, MAX - 1},
      {P30, P30, P30},     {P30, P30 + 1, MAX},  {P30 + 5, P30 + 6, MAX},
      {MAX - 1, MAX, MAX}, {0, MAX, MAX},        {MAX, MAX, MAX},
  };
  for (const auto& C : CAS) {
    EXPECT_EQ(CAPACITE_POUR(C.CAPACITE, C.N), C.ATTENDUE) << C.CAPACITE << ", " << C.N;
  }
}

// The bytes of a capacity at both widths of size_t, whatever the build's; and
// the sizing of a vector to each count whose bytes the build's size_t cannot
// hold (from 2^29 elements on with 32 bits, none with 64): out of memory, the
// vector as it was. A wrapped size would have given realloc 0 bytes (storage
// freed, then freed again when the vector goes) or a few (a fill far past them).
TEST(Tableau, OctetsDUneCapacite) {
  constexpr int32_t MAX = 2147483647;
  constexpr int32_t P29 = 1 << 29;
  const struct {
    int32_t CAPACITE;
    uint32_t OCTETS_32;  // 0: beyond 32 bits
    uint64_t OCTETS_64;
  } CAS[] = {
      {1, 8, 8},
      {16, 128, 128},
      {P29 - 1, 4294967288u, 4294967288u},
      {P29, 0, 4294967296u},
      {P29 + 1, 0, 4294967304u},
      {P29 + 2, 0, 4294967312u},
      {1 << 30, 0, 8589934592u},
      {MAX, 0, 17179869176u},
  };
  for (const auto& C : CAS) {
    EXPECT_EQ(OCTETS_POUR<uint32_t>(C.CAPACITE), C.OCTETS_32) << C.CAPACITE;
    EXPECT_EQ(OCTETS_POUR<uint64_t>(C.CAPACITE), C.OCTETS_64) << C.CAPACITE;
    const uint64_t OCTETS = sizeof(size_t) == 4 ? C.OCTETS_32 : C.OCTETS_64;
    EXPECT_EQ(OCTETS_POUR(C.CAPACITE), OCTETS) << C.CAPACITE << ": the build's size_t";
    if (OCTETS != 0 || C.CAPACITE < P29) continue;
    // Storage held (the realloc) or not (the first allocation); the count
    // given at once, or grown to.
    for (bool PLEIN : {true, false}) {
      for (bool CROISSANCE : {false, true}) {
        TTableau T;
        if (PLEIN) REMPLIR_DE(T, {7, 8});
        const std::vector<double> AVANT = CONTENU(T);
        const int32_t CAPACITE = T.CAPACITE;
        const double* const D = T.D;
        try {
          if (CROISSANCE) AGRANDIR(T, C.CAPACITE);
          else DIMENSIONNER(T, C.CAPACITE);
          ADD_FAILURE() << "no failure for " << C.CAPACITE;
        } catch (const EOutOfMemory& E) {
          EXPECT_EQ(E.Message, "Out of memory");
        }
        EXPECT_EQ(CONTENU(T), AVANT) << C.CAPACITE << (PLEIN ? ", held" : ", empty");
        EXPECT_EQ(T.CAPACITE, CAPACITE) << C.CAPACITE;
        EXPECT_EQ(T.D, D) << C.CAPACITE;
      }
    }
  }
}

// The inline growth against AGRANDIR itself, from vectors of every shape:
// empty, full, cut within their storage (stale values past the length).
TEST(Tableau, AgrandirViteCommeAgrandir) {
  struct TDepart {
    const char* NOM;
    std::vector<double> VALEURS;
    int32_t COUPE;  // the length after a cut by AGRANDIR, or -1
  };
  const TDepart DEPARTS[] = {
      {"vide", {}, -1},
      {"plein", {1, 2}, -1},
      {"coupe", {1, 2, 3, 4}, 2},
      {"coupe a zero", {1, 2}, 0},
  };
  const int32_t CROISSANCES[] = {-1, 0, 1, 2, 3, 5, 40};
  for (const TDepart& D : DEPARTS) {
    for (int32_t DELTA : CROISSANCES) {
      TTableau A, B;
      for (TTableau* T : {&A, &B}) {
        REMPLIR_DE(*T, D.VALEURS);
        if (D.COUPE >= 0) AGRANDIR(*T, D.COUPE);
      }
      const int32_t N = A.LONGUEUR + DELTA;
      if (N < 0) {
        EXPECT_THROW(AGRANDIR_VITE(B, N), ERangeError) << D.NOM;
        continue;
      }
      AGRANDIR(A, N);
      AGRANDIR_VITE(B, N);
      EXPECT_EQ(CONTENU(B), CONTENU(A)) << D.NOM << " +" << DELTA;
      EXPECT_EQ(B.CAPACITE, A.CAPACITE) << D.NOM << " +" << DELTA;
    }
  }
}

// ---- the mean product ----

struct CasProduit {
  const char* NOM;
  std::vector<double> T1, T2;
  double RESULTAT;  // when no failure
  int32_t FAUTE;    // 0, 205 (EOverflow) or 207 (EInvalidOp)
};

int32_t CODE_DE(const Exception& E) {
  if (dynamic_cast<const EOverflow*>(&E)) return 205;
  if (dynamic_cast<const EInvalidOp*>(&E)) return 207;
  if (dynamic_cast<const EZeroDivide*>(&E)) return 208;
  if (dynamic_cast<const EUnderflow*>(&E)) return 206;
  return -1;
}

class Produit : public ::testing::Test {
 protected:
  void SetUp() override { PF_FPU_INIT(); }
  void TearDown() override { PF_FPU_INIT(); }
};

TEST_F(Produit, Table) {
  const CasProduit CAS[] = {
      {"exemple", {1.5, 2}, {3, 4}, 6.25, 0},
      {"T2 plus long: la suite ignoree", {2}, {3, 1e308}, 6, 0},
      {"vide: 0/0", {}, {}, 0, 207},
      {"produit trop grand", {1e200}, {1e200}, 0, 205},
      {"somme trop grande", {1e308, 1e308}, {1, 1}, 0, 205},
      {"infini fois zero", {INF}, {0}, 0, 207},
      {"infini fois deux", {INF}, {2}, INF, 0},
      {"infinis de signes opposes", {INF, -INF}, {1, 1}, 0, 207},
      // A subnormal operand seen first does not decide the kind.
      {"sous-normal puis depassement", {1e-310, 1e200}, {1, 1e200}, 0, 205},
      {"depassement puis infini fois zero", {1e200, INF}, {1e200, 0}, 0, 205},
      {"infini fois zero puis depassement", {INF, 1e200}, {0, 1e200}, 0, 207},
      {"sous-depassement silencieux", {1e-300}, {1e-300}, 0, 0},
  };
  for (const CasProduit& C : CAS) {
    TTableau T1, T2;
    REMPLIR_DE(T1, C.T1);
    REMPLIR_DE(T2, C.T2);
    try {
      double R = PRODCROISE(T1, T2);
      EXPECT_EQ(C.FAUTE, 0) << C.NOM << ": no failure";
      EXPECT_EQ(R, C.RESULTAT) << C.NOM;
    } catch (const Exception& E) {
      EXPECT_EQ(CODE_DE(E), C.FAUTE) << C.NOM << ": " << E.NOM() << " " << E.Message;
    }
  }
}

TEST_F(Produit, NanSansFaute) {
  TTableau T1, T2;
  REMPLIR_DE(T1, {NAN_});
  REMPLIR_DE(T2, {1});
  EXPECT_TRUE(std::isnan(PRODCROISE(T1, T2)));
}

// The NaN that a typed Nan gives is quiet by the target's own encoding: the
// product carries it through, in either vector, at any place, with no fault.
TEST_F(Produit, NanLuSansFaute) {
  const std::optional<double> LU = Nombres::CONV_REEL("nan");
  ASSERT_TRUE(LU);
  const double L = *LU;
  const struct {
    std::vector<double> T1, T2;
  } CAS[] = {{{L}, {1}}, {{1}, {L}}, {{L}, {L}}, {{2, L, 3}, {1, 5, L}}, {{L, 1e-310}, {0, 1}}};
  for (const auto& C : CAS) {
    TTableau T1, T2;
    REMPLIR_DE(T1, C.T1);
    REMPLIR_DE(T2, C.T2);
    double R = 0;
    EXPECT_NO_THROW(R = PRODCROISE(T1, T2)) << C.T1.size() << " elements";
    EXPECT_TRUE(std::isnan(R)) << C.T1.size() << " elements";
  }
}

// The sum starts at +0.0: a single -0 product gives +0.0.
TEST_F(Produit, SommeDepartPlusZero) {
  TTableau T1, T2;
  REMPLIR_DE(T1, {-0.0});
  REMPLIR_DE(T2, {1});
  double R = PRODCROISE(T1, T2);
  EXPECT_EQ(R, 0.0);
  EXPECT_FALSE(std::signbit(R));
}

// Summed in index order, one rounding per product and per sum.
TEST_F(Produit, OrdreDesOperations) {
  TTableau T1, T2;
  REMPLIR_DE(T1, {1e16, 1, -1e16});
  REMPLIR_DE(T2, {1, 1, 1});
  // (1e16 + 1) rounds back to 1e16, then -1e16 gives 0.
  EXPECT_EQ(PRODCROISE(T1, T2), 0.0);
  REMPLIR_DE(T1, {0.1, 0.2, 0.3});
  REMPLIR_DE(T2, {3, 3, 3});
  volatile double A = 0.1 * 3, B = 0.2 * 3, C = 0.3 * 3;
  volatile double S = ((+0.0 + A) + B) + C;
  EXPECT_EQ(PRODCROISE(T1, T2), S / 3);
}

// Above 2^24 elements the divisor is the exact count.
TEST_F(Produit, DiviseurExact) {
  const int32_t N = 16777217;
  TTableau T1, T2;
  DIMENSIONNER(T1, N);
  DIMENSIONNER(T2, N);
  for (int32_t I = 0; I < N; ++I) T1[I] = T2[I] = 1.0;
  EXPECT_EQ(PRODCROISE(T1, T2), 1.0);
}

// A fault leaves nothing behind: the next product starts clean.
TEST_F(Produit, ApresUneFaute) {
  TTableau T1, T2;
  REMPLIR_DE(T1, {1e200});
  REMPLIR_DE(T2, {1e200});
  EXPECT_THROW(PRODCROISE(T1, T2), EOverflow);
  REMPLIR_DE(T1, {1.5, 2});
  REMPLIR_DE(T2, {3, 4});
  EXPECT_EQ(PRODCROISE(T1, T2), 6.25);
}

// ---- console entry and listing ----

class Dialogue : public TAvecFaussePlateforme {
 protected:
  std::vector<std::string>& ENTREES = FAUX.MORCEAUX;
  std::vector<std::string>& JOURNAL = FAUX.JOURNAL;  // "R" per read, "W:" and the bytes of each write
  std::string SORTIE_TOTALE() const { return FAUX.TOUT_ECRIT(); }
};

// Each prompt reaches standard output before the read that waits for its answer.
TEST_F(Dialogue, SaisieInviteAvantChaqueLecture) {
  ENTREES = {"1.5 2.5\n", "\n", "-0\n", "3\n"};
  TTableau T;
  DIMENSIONNER(T, 3);
  SAISIE(T);
  EXPECT_EQ(JOURNAL, (std::vector<std::string>{"W:case 0 = ", "R", "W:case 1 = ", "R", "R", "W:case 2 = ", "R"}));
  ASSERT_EQ(T.LONGUEUR, 3);
  EXPECT_EQ(T[0], 1.5);
  EXPECT_EQ(T[1], 0.0);
  EXPECT_TRUE(std::signbit(T[1]));
  EXPECT_EQ(T[2], 3.0);
}

TEST_F(Dialogue, SaisieVideNeFaitRien) {
  ENTREES = {"1\n"};
  TTableau T;
  SAISIE(T);
  EXPECT_TRUE(JOURNAL.empty());
}

TEST_F(Dialogue, SaisieFinDEntree) {
  ENTREES = {"1\n", "\n"};
  TTableau T;
  DIMENSIONNER(T, 3);
  try {
    SAISIE(T);
    FAIL() << "no failure";
  } catch (const EInOutError& E) {
    EXPECT_EQ(E.Code, 106);
    EXPECT_EQ(E.Message, "Invalid input");
  }
  EXPECT_EQ(SORTIE_TOTALE(), "case 0 = case 1 = ");
  EXPECT_EQ(T[0], 1.0);
  EXPECT_EQ(T[1], 0.0);
}

TEST_F(Dialogue, AfficherVide) {
  TTableau T;
  AFFICHER(T);
  EXPECT_EQ(SORTIE_TOTALE(),
            "********************\r\nAffichage du tableau\r\n********************\r\n********************\r\n");
}

TEST_F(Dialogue, AfficherDeuxElements) {
  TTableau T;
  REMPLIR_DE(T, {1.5, -2});
  AFFICHER(T);
  EXPECT_EQ(SORTIE_TOTALE(),
            "********************\r\nAffichage du tableau\r\n********************\r\n"
            "case 0 =  1.5000000000000000E+000\r\n"
            "case 1 = -2.0000000000000000E+000\r\n"
            "********************\r\n");
  // One hand-over per statement: each line, and each "case I = " on its own.
  EXPECT_EQ(JOURNAL.size(), 8u);
  EXPECT_EQ(JOURNAL[3], "W:case 0 = ");
}

// The prompt's index is counted up in text: every index up to one that has
// six digits, each prompt against the index printed by the C library.
TEST_F(Dialogue, AfficherInvitesJusquASixChiffres) {
  constexpr int32_t N = 100001;
  TTableau T;
  DIMENSIONNER(T, N);
  AFFICHER(T);
  ASSERT_EQ(JOURNAL.size(), static_cast<size_t>(3 + 2 * N + 1));
  char ATTENDU[32];
  for (int32_t I = 0; I < N; ++I) {
    std::snprintf(ATTENDU, sizeof ATTENDU, "W:case %d = ", static_cast<int>(I));
    ASSERT_EQ(JOURNAL[static_cast<size_t>(3 + 2 * I)], ATTENDU);
    ASSERT_EQ(JOURNAL[static_cast<size_t>(4 + 2 * I)], "W: 0.0000000000000000E+000\r\n");
  }
}

// ---- the two routines that no program calls ----

TEST(Tableau, TriEtMediane) {
  struct Cas {
    std::vector<double> V, TRIE;
    double MEDIANE;
  };
  const Cas CAS[] = {
      {{3, 1, 2}, {1, 2, 3}, 2},
      {{4, -1, 3, 2}, {-1, 2, 3, 4}, 2.5},
      {{5}, {5}, 5},
      {{1.7e308, 1.7e308}, {1.7e308, 1.7e308}, 1.7e308},
  };
  for (const Cas& C : CAS) {
    TTableau T;
    REMPLIR_DE(T, C.V);
    EXPECT_EQ(MEDIANE(T), C.MEDIANE);
    EXPECT_EQ(CONTENU(T), C.V) << "the median leaves the vector as it was";
    TRI_BULLES(T);
    EXPECT_EQ(CONTENU(T), C.TRIE);
  }
  TTableau VIDE;
  EXPECT_TRUE(std::isnan(MEDIANE(VIDE)));
  TRI_BULLES(VIDE);
  EXPECT_EQ(VIDE.LONGUEUR, 0);
}

// NaNs sort after every number, infinities included; the median is the middle
// of that order.
TEST(Tableau, TriEtMedianeAvecNan) {
  TTableau T;
  REMPLIR_DE(T, {NAN_, 2, -INF, NAN_, 1});
  EXPECT_EQ(MEDIANE(T), 2.0);
  TRI_BULLES(T);
  ASSERT_EQ(T.LONGUEUR, 5);
  EXPECT_EQ(T[0], -INF);
  EXPECT_EQ(T[1], 1.0);
  EXPECT_EQ(T[2], 2.0);
  EXPECT_TRUE(std::isnan(T[3]));
  EXPECT_TRUE(std::isnan(T[4]));
}

}  // namespace
