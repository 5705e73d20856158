// The twin-vector file: the writer's bytes and blocks, the reader's line forms
// and failures, on real files in a temporary directory, with faults injected
// through the fake platform.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <random>
#include <vector>

#include "Unites/UFichierTexte.h"
#include "Unites/UTableau.h"
#include "failure/Exceptions.h"
#include "flux/Verif.h"
#include "flux/Console.h"
#include "flux/Fichier.h"
#include "nombres/AnalyseChamp.h"
#include "nombres/ConvReel.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"
#include "tests/unit/commun/DossierTemporaire.h"

using namespace Flux;
using namespace UTableau;
using namespace UFichierTexte;

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

std::string LIRE_FICHIER(const std::string& CHEMIN) {
  std::ifstream F(CHEMIN, std::ios::binary);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

void ECRIRE_FICHIER(const std::string& CHEMIN, const std::string& CONTENU) {
  std::ofstream F(CHEMIN, std::ios::binary | std::ios::trunc);
  F << CONTENU;
}

void REMPLIR_DE(TTableau& T, const std::vector<double>& V) {
  DIMENSIONNER(T, static_cast<int64_t>(V.size()));
  for (size_t I = 0; I < V.size(); ++I) T[static_cast<int32_t>(I)] = V[I];
}

std::vector<double> CONTENU(const TTableau& T) { return std::vector<double>(T.D, T.D + T.LONGUEUR); }

// Vectors compared bit for bit, so that a NaN equals a NaN and -0 is not +0.
bool MEMES_BITS(const std::vector<double>& A, const std::vector<double>& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    if (std::isnan(A[I]) && std::isnan(B[I])) continue;
    if (A[I] != B[I] || std::signbit(A[I]) != std::signbit(B[I])) return false;
  }
  return true;
}

class FichierTexte : public TAvecFaussePlateforme {
 protected:
  std::string REP;

  void SetUp() override {
    TAvecFaussePlateforme::SetUp();
    REP = NOUVEAU_DOSSIER("vec_fichier_");
    ASSERT_FALSE(REP.empty());
  }
  void TearDown() override {
    // Files a failure left open, as the programs leave them.
    for (PF_FLUX F : FAUX.OUVERTS) (void)PF_SYSTEME().FERMER(F);
    std::error_code ERREUR;
    if (!REP.empty()) std::filesystem::remove_all(REP, ERREUR);
    TAvecFaussePlateforme::TearDown();
  }
  std::string CHEMIN(const std::string& NOM) const { return REP + "/" + NOM; }
};

// ---- writing ----

struct CasEcriture {
  const char* NOM;
  std::vector<double> T1, T2;
  char DS;
  std::string OCTETS;
};

TEST_F(FichierTexte, SauverTwinOctets) {
  const CasEcriture CAS[] = {
      {"un element", {1.5}, {-2}, '.', "1.5;-2\r\n"},
      {"vide", {}, {}, '.', ""},
      {"T2 plus long", {1.5, 2}, {3, 4, 99}, '.', "1.5;3\r\n2;4\r\n"},
      {"virgule decimale", {1.5, -0.25}, {-2.5, 1e-6}, ',', "1,5;-2,5\r\n-0,25;1E-6\r\n"},
      {"textes fixes", {INF, -0.0}, {-INF, std::numeric_limits<double>::quiet_NaN()}, '.', "+Inf;-Inf\r\n0;Nan\r\n"},
  };
  for (const CasEcriture& C : CAS) {
    TTableau T1, T2;
    REMPLIR_DE(T1, C.T1);
    REMPLIR_DE(T2, C.T2);
    FIXER_SEPARATEURS({C.DS, ','});
    const std::string F = CHEMIN("twin.txt");
    ECRIRE_FICHIER(F, "an older and longer content that must go away\r\n");
    SAUVER_TWIN(T1, T2, F);
    EXPECT_EQ(LIRE_FICHIER(F), C.OCTETS) << C.NOM;
    EXPECT_EQ(CONTENU(T2).size(), C.T2.size()) << C.NOM << ": the vectors are not changed";
  }
  EXPECT_TRUE(FAUX.OUVERTS.empty());
}

// The file gets blocks of 256 bytes and the rest at the close, not a write per line.
TEST_F(FichierTexte, SauverTwinParBlocs) {
  TTableau T1, T2;
  DIMENSIONNER(T1, 100);
  DIMENSIONNER(T2, 100);
  for (int32_t I = 0; I < 100; ++I) {
    T1[I] = 1.5;
    T2[I] = -2;
  }
  SAUVER_TWIN(T1, T2, CHEMIN("blocs.txt"));
  EXPECT_EQ(FAUX.BLOCS, (std::vector<size_t>{256, 256, 256, 32}));
  std::string ATTENDU;
  for (int I = 0; I < 100; ++I) ATTENDU += "1.5;-2\r\n";
  EXPECT_EQ(LIRE_FICHIER(CHEMIN("blocs.txt")), ATTENDU);
}

// A full disk: 101 at the operation that hands the failing block over; the
// file keeps the blocks taken before. A failed line write leaves the file open
// and its buffer unwritten; a failed close still releases the file.
TEST_F(FichierTexte, SauverTwinDisquePlein) {
  struct Cas {
    int LIGNES;  // of 8 bytes each
    int ECHEC_A;
    size_t GARDES;
    bool FERME;
  };
  const Cas CAS[] = {{100, 2, 512, false}, {10, 0, 0, true}, {65, 2, 512, true}};
  for (const Cas& C : CAS) {
    FAUX.BLOC_REFUSE_A = C.ECHEC_A;
    FAUX.BLOCS.clear();
    TTableau T1, T2;
    DIMENSIONNER(T1, C.LIGNES);
    DIMENSIONNER(T2, C.LIGNES);
    for (int32_t I = 0; I < C.LIGNES; ++I) {
      T1[I] = 1.5;
      T2[I] = -2;
    }
    const std::string F = CHEMIN("plein" + std::to_string(C.LIGNES) + ".txt");
    const int FERMETURES_AVANT = FAUX.FERMETURES;
    try {
      SAUVER_TWIN(T1, T2, F);
      ADD_FAILURE() << C.LIGNES << " lines: no failure";
    } catch (const EInOutError& E) {
      EXPECT_EQ(E.Code, 101);
      EXPECT_EQ(E.Message, "Disk Full");
    }
    std::string ATTENDU;
    for (int I = 0; I < C.LIGNES; ++I) ATTENDU += "1.5;-2\r\n";
    EXPECT_EQ(LIRE_FICHIER(F), ATTENDU.substr(0, C.GARDES)) << C.LIGNES << " lines";
    EXPECT_EQ(FAUX.FERMETURES, FERMETURES_AVANT + (C.FERME ? 1 : 0)) << C.LIGNES << " lines";
    EXPECT_EQ(ETAT.CODE_ES, 0);
  }
}

// Lines of many lengths, so that the block ends fall at every place in a
// line, its CR and its LF included: the file gets the lines whole and in
// order, in blocks of 256 bytes and the rest at the close; a refused block
// keeps the blocks before it and drops the line that ran past its end.
TEST_F(FichierTexte, SauverTwinLignesAChevalSurLesBlocs) {
  constexpr int LIGNES = 300;
  TTableau T1, T2;
  DIMENSIONNER(T1, LIGNES);
  DIMENSIONNER(T2, LIGNES);
  std::string ATTENDU;
  for (int32_t I = 0; I < LIGNES; ++I) {
    // Integers print as their digits; the third is the 15-digit form of 1/3.
    T1[I] = I * 37 % 1000;
    T2[I] = I % 3 == 0 ? 1.0 / 3 : -static_cast<double>(I);
    ATTENDU += std::to_string(I * 37 % 1000) + ";" +
               (I % 3 == 0 ? std::string("0.333333333333333") : "-" + std::to_string(I)) + "\r\n";
  }
  ASSERT_GT(ATTENDU.size() % 256, 0u);
  SAUVER_TWIN(T1, T2, CHEMIN("cheval.txt"));
  std::vector<size_t> BLOCS(ATTENDU.size() / 256, 256);
  BLOCS.push_back(ATTENDU.size() % 256);
  EXPECT_EQ(FAUX.BLOCS, BLOCS);
  EXPECT_EQ(LIRE_FICHIER(CHEMIN("cheval.txt")), ATTENDU);

  for (int ECHEC_A : {0, 1, 3}) {
    FAUX.BLOC_REFUSE_A = ECHEC_A;
    FAUX.BLOCS.clear();
    const std::string F = CHEMIN("cheval" + std::to_string(ECHEC_A) + ".txt");
    try {
      SAUVER_TWIN(T1, T2, F);
      ADD_FAILURE() << "block " << ECHEC_A << " refused: no failure";
    } catch (const EInOutError& E) {
      EXPECT_EQ(E.Code, 101);
    }
    EXPECT_EQ(LIRE_FICHIER(F), ATTENDU.substr(0, 256 * static_cast<size_t>(ECHEC_A))) << "block " << ECHEC_A;
    EXPECT_EQ(ETAT.CODE_ES, 0);
  }
}

// An empty name: standard output, each line handed over at its line end.
TEST_F(FichierTexte, SauverTwinNomVide) {
  TTableau T1, T2;
  REMPLIR_DE(T1, {1, 2, 3});
  REMPLIR_DE(T2, {4, 5, 6});
  SAUVER_TWIN(T1, T2, "");
  EXPECT_EQ(FAUX.ECRITS, (std::vector<std::string>{"1;4\r\n", "2;5\r\n", "3;6\r\n"}));
  EXPECT_EQ(FAUX.OUVERTURES, 0);
  EXPECT_EQ(FAUX.FERMETURES, 0);
}

// The longest line, 47 bytes, both ways: in the file's buffer, across its
// block ends, and, for an empty name, through the routine's own copy.
TEST_F(FichierTexte, SauverTwinLignesLesPlusLongues) {
  constexpr int LIGNES = 12;
  const double PLUS_PETIT = -std::numeric_limits<double>::denorm_min();
  const std::string LIGNE = "-4.94065645841247E-324;-4.94065645841247E-324\r\n";
  ASSERT_EQ(LIGNE.size(), 47u);
  TTableau T1, T2;
  REMPLIR_DE(T1, std::vector<double>(LIGNES, PLUS_PETIT));
  REMPLIR_DE(T2, std::vector<double>(LIGNES, PLUS_PETIT));
  SAUVER_TWIN(T1, T2, CHEMIN("longues.txt"));
  std::string ATTENDU;
  for (int I = 0; I < LIGNES; ++I) ATTENDU += LIGNE;
  EXPECT_EQ(LIRE_FICHIER(CHEMIN("longues.txt")), ATTENDU);
  EXPECT_EQ(FAUX.BLOCS, (std::vector<size_t>{256, 256, ATTENDU.size() - 512}));
  FAUX.ECRITS.clear();
  SAUVER_TWIN(T1, T2, "");
  EXPECT_EQ(FAUX.ECRITS, std::vector<std::string>(LIGNES, LIGNE));
}

struct CasCreation {
  const char* NOM;
  std::string CHEMIN;
  int32_t CODE;
  const char* MESSAGE;
};

TEST_F(FichierTexte, CreationRefusee) {
  ASSERT_TRUE(std::filesystem::create_directory(CHEMIN("rep")));
  // Never cut to 255 characters: too long for the platform is 3.
  const std::string LONG(300, 'n');
  const CasCreation CAS[] = {
      {"repertoire absent", CHEMIN("absent/x.txt"), 3, "Invalid filename"},
      {"un repertoire", CHEMIN("rep"), 5, "Access denied"},
      {"nom trop long", CHEMIN(LONG), 3, "Invalid filename"},
  };
  TTableau T1, T2;
  REMPLIR_DE(T1, {1});
  REMPLIR_DE(T2, {2});
  for (const CasCreation& C : CAS) {
    try {
      SAUVER_TWIN(T1, T2, C.CHEMIN);
      ADD_FAILURE() << C.NOM << ": no failure";
    } catch (const EInOutError& E) {
      EXPECT_EQ(E.Code, C.CODE) << C.NOM;
      EXPECT_EQ(E.Message, C.MESSAGE) << C.NOM;
    }
  }
  std::error_code ERREUR;
  EXPECT_FALSE(std::filesystem::exists(CHEMIN(LONG.substr(0, 255)), ERREUR)) << "no file under the cut name";
  EXPECT_EQ(FAUX.OUVERTURES, 0);
}

// A refused file operation is a failure whatever number the system gave
// with it: none at all, or one beyond the 16 bits of the pending code (which
// cut to 16 bits would read 0, success, or another code). A write is "Disk
// Full" whatever its number; a refusal without a number gets its operation's
// own code; a number out of range is reported as the top of the range.
TEST_F(FichierTexte, RefusSansNumeroOuHorsDesCodes) {
  enum TOperation { LECTURE, ECRITURE, CREATION, OUVERTURE, FERMETURE_ECRITURE, FERMETURE_LECTURE };
  const char* const NOMS[] = {"read", "write", "create", "open", "close after writing", "close after reading"};
  struct Cas {
    TOperation OP;
    int32_t SYSTEME;  // what the platform answers
    int32_t CODE;     // what the failure reports
    const char* MESSAGE;
  };
  const Cas CAS[] = {
      {LECTURE, 0, 161, "Unknown Run-Time error : 161"},
      {LECTURE, 65536, 65535, "Unknown Run-Time error : 65535"},
      {LECTURE, 70000, 65535, "Unknown Run-Time error : 65535"},
      {LECTURE, -1, 65535, "Unknown Run-Time error : 65535"},
      {ECRITURE, 0, 101, "Disk Full"},
      {ECRITURE, 65536, 101, "Disk Full"},
      {ECRITURE, 70000, 101, "Disk Full"},
      {CREATION, 0, 5, "Access denied"},
      {CREATION, 65536, 65535, "Unknown Run-Time error : 65535"},
      {CREATION, 70000, 65535, "Unknown Run-Time error : 65535"},
      {CREATION, -70000, 65535, "Unknown Run-Time error : 65535"},
      {OUVERTURE, 0, 5, "Access denied"},
      {OUVERTURE, 65536, 65535, "Unknown Run-Time error : 65535"},
      {OUVERTURE, 70000, 65535, "Unknown Run-Time error : 65535"},
      {FERMETURE_ECRITURE, 0, 101, "Disk Full"},
      {FERMETURE_ECRITURE, 65536, 65535, "Unknown Run-Time error : 65535"},
      {FERMETURE_ECRITURE, 70000, 65535, "Unknown Run-Time error : 65535"},
      {FERMETURE_LECTURE, 0, 101, "Disk Full"},
      {FERMETURE_LECTURE, 65536, 65535, "Unknown Run-Time error : 65535"},
      {FERMETURE_LECTURE, 70000, 65535, "Unknown Run-Time error : 65535"},
      // Numbers within the range pass as they are.
      {LECTURE, 65535, 65535, "Unknown Run-Time error : 65535"},
      {FERMETURE_LECTURE, 6, 6, "Invalid file handle"},
  };
  const std::string LU = CHEMIN("lu.txt"), ECRIT = CHEMIN("ecrit.txt");
  for (const Cas& C : CAS) {
    const std::string QUOI = std::string(NOMS[C.OP]) + " answered " + std::to_string(C.SYSTEME);
    for (PF_FLUX F : FAUX.OUVERTS) (void)PF_SYSTEME().FERMER(F);
    RECOMMENCER();
    ECRIRE_FICHIER(LU, "1;2\r\n3;4\r\n");
    ECRIRE_FICHIER(ECRIT, "ancien\r\n");
    switch (C.OP) {
      case LECTURE:
        FAUX.LECTURE_FICHIER_REFUSEE_A = 0;
        FAUX.CODE_LECTURE_FICHIER = C.SYSTEME;
        break;
      case ECRITURE:
        FAUX.BLOC_REFUSE_A = 0;
        FAUX.CODE_BLOC = C.SYSTEME;
        break;
      case CREATION:
        FAUX.CREATION_REFUSEE = true;
        FAUX.CODE_CREATION = C.SYSTEME;
        break;
      case OUVERTURE:
        FAUX.OUVERTURE_REFUSEE = true;
        FAUX.CODE_OUVERTURE = C.SYSTEME;
        break;
      case FERMETURE_ECRITURE:
      case FERMETURE_LECTURE:
        FAUX.FERMETURE_REFUSEE = true;
        FAUX.CODE_FERMETURE = C.SYSTEME;
        break;
    }
    TTableau T1, T2;
    const bool ECRIRE = C.OP == ECRITURE || C.OP == CREATION || C.OP == FERMETURE_ECRITURE;
    if (ECRIRE) {
      REMPLIR_DE(T1, {1.5});
      REMPLIR_DE(T2, {-2});
    }
    try {
      if (ECRIRE) SAUVER_TWIN(T1, T2, ECRIT);
      else CHARGER_TWIN(LU, T1, T2);
      ADD_FAILURE() << QUOI << ": no failure";
    } catch (const EInOutError& E) {
      EXPECT_EQ(E.Code, C.CODE) << QUOI;
      EXPECT_EQ(E.Message, C.MESSAGE) << QUOI;
    }
    EXPECT_EQ(ETAT.CODE_ES, 0) << QUOI;
    // A refused close still released the file, and what had been handed over
    // before it is there.
    if (C.OP == FERMETURE_ECRITURE) {
      EXPECT_EQ(LIRE_FICHIER(ECRIT), "1.5;-2\r\n") << QUOI;
      EXPECT_TRUE(FAUX.OUVERTS.empty()) << QUOI;
    }
    if (C.OP == FERMETURE_LECTURE) {
      EXPECT_EQ(CONTENU(T1), (std::vector<double>{1, 3})) << QUOI;
      EXPECT_EQ(CONTENU(T2), (std::vector<double>{2, 4})) << QUOI;
      EXPECT_TRUE(FAUX.OUVERTS.empty()) << QUOI;
    }
    // A refused create changes nothing; a refused open leaves the vectors.
    if (C.OP == CREATION) {
      EXPECT_EQ(LIRE_FICHIER(ECRIT), "ancien\r\n") << QUOI;
    }
    if (C.OP == OUVERTURE) {
      EXPECT_EQ(T1.LONGUEUR + T2.LONGUEUR, 0) << QUOI;
    }
  }
}

// ---- reading ----

struct CasLecture {
  const char* NOM;
  std::string CONTENU;
  std::vector<double> T1, T2;
  std::string ECHEC;  // message of the EConvertError, or empty
};

TEST_F(FichierTexte, ChargerTwinFormesDeLignes) {
  const CasLecture CAS[] = {
      {"CR LF", "1;2\r\n3;4\r\n", {1, 3}, {2, 4}, ""},
      {"LF sans fin de ligne finale", "1;2\n3;4", {1, 3}, {2, 4}, ""},
      {"CR seul", "1;2\r3;4\r", {1, 3}, {2, 4}, ""},
      {"fichier vide", "", {}, {}, ""},
      {"octet 26 en debut de ligne", "1;2\r\n\x1a" "3;4\r\n", {1}, {2}, ""},
      {"octet 26 dans la ligne", "1;2\x1a;3\r\n5;6\r\n", {1}, {2}, ""},
      {"blancs et tabulations", " 1 ;\t2 \r\n", {1}, {2}, ""},
      {"nombres ecrits par le programme", "1.5;-2\r\n+Inf;-Inf\r\n0;1E-6\r\n", {1.5, INF, 0}, {-2, -INF, 1e-6}, ""},
      {"hors de portee", "1e400;1e-400\r\n", {INF}, {0}, ""},
      {"ligne vide finale", "1;2\r\n\r\n", {1, 0}, {2, 0}, "\"\" is an invalid float"},
      {"sans point-virgule", "12\r\n", {0}, {0}, "\"\" is an invalid float"},
      {"second champ vide", "12;\r\n", {12}, {0}, "\"\" is an invalid float"},
      {"deux points-virgules", "1;2;3\r\n", {1}, {0}, "\"2;3\" is an invalid float"},
      {"champ refuse", "abc;1\r\n", {0}, {0}, "\"abc\" is an invalid float"},
      {"marque d'ordre des octets", "\xEF\xBB\xBF" "1;2\r\n", {0}, {0}, "\"\xEF\xBB\xBF" "1\" is an invalid float"},
      {"virgule sous un point", "1,5;2\r\n", {0}, {0}, "\"1,5\" is an invalid float"},
      {"mauvais champ a la derniere ligne", "1;2\r\n3;4\r\n5;x\r\n", {1, 3, 5}, {2, 4, 0}, "\"x\" is an invalid float"},
  };
  int N = 0;
  for (const CasLecture& C : CAS) {
    // A file of its own for each case: a failure leaves its file open, and a
    // system with sharing modes would not let it be written again.
    const std::string F = CHEMIN("lu" + std::to_string(N++) + ".txt");
    ECRIRE_FICHIER(F, C.CONTENU);
    TTableau T1, T2;
    try {
      CHARGER_TWIN(F, T1, T2);
      EXPECT_EQ(C.ECHEC, "") << C.NOM << ": no failure";
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message, C.ECHEC) << C.NOM;
    }
    EXPECT_TRUE(MEMES_BITS(CONTENU(T1), C.T1)) << C.NOM;
    EXPECT_TRUE(MEMES_BITS(CONTENU(T2), C.T2)) << C.NOM;
  }
}

// The loader cuts a line's second field only once its first has been read:
// a line without ";" has an empty first field, which must fail whatever the
// separators of the run, so that the second is never looked at.
TEST(ChampVide, RefuseSousChaquePaireDeSeparateurs) {
  int ACCEPTES = 0;
  for (int DS = 0; DS < 256; ++DS) {
    for (int TS = 0; TS < 256; ++TS) ACCEPTES += Nombres::ANALYSE_CHAMP("", char(DS), char(TS)).has_value();
  }
  EXPECT_EQ(ACCEPTES, 0);
}

// The separators of the run decide: a comma file is read under a comma.
TEST_F(FichierTexte, ChargerTwinVirguleDecimale) {
  FIXER_SEPARATEURS({',', '.'});
  ECRIRE_FICHIER(CHEMIN("v.txt"), "1,5;2\r\n-0,25;1E-6\r\n");
  TTableau T1, T2;
  CHARGER_TWIN(CHEMIN("v.txt"), T1, T2);
  EXPECT_EQ(CONTENU(T1), (std::vector<double>{1.5, -0.25}));
  EXPECT_EQ(CONTENU(T2), (std::vector<double>{2, 1e-6}));
  ECRIRE_FICHIER(CHEMIN("p.txt"), "1.5;2\r\n");
  EXPECT_THROW(CHARGER_TWIN(CHEMIN("p.txt"), T1, T2), EConvertError);
}

// The vectors are not emptied first: n lines give n elements, no line keeps them.
TEST_F(FichierTexte, ChargerTwinVecteursNonVides) {
  TTableau T1, T2;
  REMPLIR_DE(T1, {9, 9, 9});
  REMPLIR_DE(T2, {8, 8, 8});
  ECRIRE_FICHIER(CHEMIN("vide.txt"), "");
  CHARGER_TWIN(CHEMIN("vide.txt"), T1, T2);
  EXPECT_EQ(CONTENU(T1), (std::vector<double>{9, 9, 9}));
  ECRIRE_FICHIER(CHEMIN("un.txt"), "1;2\r\n");
  CHARGER_TWIN(CHEMIN("un.txt"), T1, T2);
  EXPECT_EQ(CONTENU(T1), (std::vector<double>{1}));
  EXPECT_EQ(CONTENU(T2), (std::vector<double>{2}));
}

// A CR that ends one block and the LF that starts the next make one line end;
// lines longer than the buffer are read whole.
TEST_F(FichierTexte, ChargerTwinAuxBordsDuTampon) {
  const std::string L1 = "1;" + std::string(252, ' ') + "2";  // 255 bytes, then CR at 255, LF at 256
  const std::string L2 = std::string(250, ' ') + "3;" + std::string(250, '\t') + "4";
  ECRIRE_FICHIER(CHEMIN("bords.txt"), L1 + "\r\n" + L2 + "\r\n5;6");
  TTableau T1, T2;
  CHARGER_TWIN(CHEMIN("bords.txt"), T1, T2);
  EXPECT_EQ(CONTENU(T1), (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(CONTENU(T2), (std::vector<double>{2, 4, 6}));
  EXPECT_EQ(FAUX.OUVERTURES, 1);
  EXPECT_TRUE(FAUX.OUVERTS.empty());
}

TEST_F(FichierTexte, ChargerTwinBeaucoupDeLignes) {
  std::string TEXTE;
  for (int I = 0; I < 20000; ++I) TEXTE += std::to_string(I) + ";-" + std::to_string(I) + "\r\n";
  ECRIRE_FICHIER(CHEMIN("gros.txt"), TEXTE);
  TTableau T1, T2;
  CHARGER_TWIN(CHEMIN("gros.txt"), T1, T2);
  ASSERT_EQ(T1.LONGUEUR, 20000);
  ASSERT_EQ(T2.LONGUEUR, 20000);
  for (int32_t I = 0; I < 20000; ++I) {
    ASSERT_EQ(T1[I], I);
    ASSERT_EQ(T2[I], -I);
  }
  // One read per 256 bytes, plus the one that finds the end.
  EXPECT_EQ(FAUX.LECTURES_FICHIER, static_cast<int>((TEXTE.size() + 255) / 256) + 1);
}

// A read error is the system's code; the lines before it are stored, the
// line being read is not, and the file stays open.
TEST_F(FichierTexte, ChargerTwinLectureRefusee) {
  std::string TEXTE;
  for (int I = 0; I < 100; ++I) TEXTE += "1;2\r\n";  // 256 bytes: 51 lines and the "1" of the next
  ECRIRE_FICHIER(CHEMIN("eio.txt"), TEXTE);
  FAUX.LECTURE_FICHIER_REFUSEE_A = 1;
  FAUX.CODE_LECTURE_FICHIER = 161;
  TTableau T1, T2;
  try {
    CHARGER_TWIN(CHEMIN("eio.txt"), T1, T2);
    FAIL() << "no failure";
  } catch (const EInOutError& E) {
    EXPECT_EQ(E.Code, 161);
  }
  EXPECT_EQ(T1.LONGUEUR, 51);
  EXPECT_EQ(T2.LONGUEUR, 51);
  EXPECT_EQ(FAUX.FERMETURES, 0);
}

TEST_F(FichierTexte, OuvertureRefusee) {
  ASSERT_TRUE(std::filesystem::create_directory(CHEMIN("rep")));
  const CasCreation CAS[] = {
      {"fichier absent", CHEMIN("absent.txt"), 2, "File not found"},
      {"repertoire absent", CHEMIN("absent/x.txt"), 3, "Invalid filename"},
      {"un repertoire", CHEMIN("rep"), 5, "Access denied"},
  };
  for (const CasCreation& C : CAS) {
    TTableau T1, T2;
    REMPLIR_DE(T1, {7});
    try {
      CHARGER_TWIN(C.CHEMIN, T1, T2);
      ADD_FAILURE() << C.NOM << ": no failure";
    } catch (const EInOutError& E) {
      EXPECT_EQ(E.Code, C.CODE) << C.NOM;
      EXPECT_EQ(E.Message, C.MESSAGE) << C.NOM;
    }
    EXPECT_EQ(CONTENU(T1), (std::vector<double>{7})) << C.NOM;
    EXPECT_EQ(T2.LONGUEUR, 0) << C.NOM;
  }
}

// An empty name reads the console's own input, right after what the console
// has already read: nothing already taken into its buffer is lost.
TEST_F(FichierTexte, ChargerTwinNomVideLitLaConsole) {
  FAUX.MORCEAUX = {"\n1;2\n3;4\n"};
  const std::string NOM = LIRE_LIGNE();
  SAUTER_FIN_LIGNE();
  ASSERT_EQ(NOM, "");
  TTableau T1, T2;
  CHARGER_TWIN(NOM, T1, T2);
  EXPECT_EQ(CONTENU(T1), (std::vector<double>{1, 3}));
  EXPECT_EQ(CONTENU(T2), (std::vector<double>{2, 4}));
  SAUTER_FIN_LIGNE();  // the wait for Enter: at the end of input, at once
  EXPECT_EQ(ETAT.CODE_ES, 0);
  EXPECT_EQ(FAUX.FERMETURES, 0) << "standard input is not closed";
  // One read for the name and the lines, one that finds their end, and the
  // wait's own: the end of input is not sticky.
  EXPECT_EQ(FAUX.LECTURES, 3);
}

// SAUVER_TWIN then CHARGER_TWIN: the values of the 15-digit texts come back.
TEST_F(FichierTexte, AllerRetour) {
  const std::vector<double> A = {1.5, -2.5, 0.1 + 0.2, 1.0 / 3, 1e300, -1e-300, INF, 123456789012345.0};
  const std::vector<double> B = {0, -0.0, 2.0 / 3, 99999.99999999999, 1e15, 4.9406564584124654e-324, -INF, 1e-5};
  const std::vector<double> A15 = {1.5, -2.5, 0.3, 0.333333333333333, 1e300, -1e-300, INF, 123456789012345.0};
  const std::vector<double> B15 = {0, 0, 0.666666666666667, 100000, 1e15, 4.94065645841247e-324, -INF, 1e-5};
  for (char DS : {'.', ','}) {
    FIXER_SEPARATEURS({DS, DS == '.' ? ',' : '.'});
    TTableau T1, T2, U1, U2;
    REMPLIR_DE(T1, A);
    REMPLIR_DE(T2, B);
    SAUVER_TWIN(T1, T2, CHEMIN("ar.txt"));
    CHARGER_TWIN(CHEMIN("ar.txt"), U1, U2);
    EXPECT_TRUE(MEMES_BITS(CONTENU(U1), A15)) << DS;
    EXPECT_TRUE(MEMES_BITS(CONTENU(U2), B15)) << DS;
  }
}

// The unit's one-vector routines, which no program calls: one number per
// line, read back the same way.
TEST_F(FichierTexte, SauverEtChargerUnVecteur) {
  TTableau T, U;
  // The last value has a form of the greatest length, 22 bytes.
  REMPLIR_DE(T, {1.5, -2, INF, 1e-6, -1.23456789012345e-5});
  SAUVER(T, CHEMIN("un.txt"));
  EXPECT_EQ(LIRE_FICHIER(CHEMIN("un.txt")), "1.5\r\n-2\r\n+Inf\r\n1E-6\r\n-0.0000123456789012345\r\n");
  REMPLIR_DE(U, {7, 7, 7, 7, 7, 7});
  CHARGER(CHEMIN("un.txt"), U);
  EXPECT_EQ(CONTENU(U), (std::vector<double>{1.5, -2, INF, 1e-6, -1.23456789012345e-5}));
  EXPECT_TRUE(FAUX.OUVERTS.empty()) << "both routines close their file";
  ECRIRE_FICHIER(CHEMIN("mauvais.txt"), "1\r\n2;3\r\n");
  EXPECT_THROW(CHARGER(CHEMIN("mauvais.txt"), U), EConvertError);
  EXPECT_THROW(SAUVER(T, CHEMIN("absent/un.txt")), EInOutError);
}

// ---- regional separators ----

// Values whose texts hold every byte that the writer puts in a field: the
// fixed texts, both ends of the range (the largest reads back as an
// infinity, the smallest normal as its 15-digit neighbour), the smallest
// subnormal, an integer and fractions, with and without an exponent.
const std::vector<double> VALEURS_SYMBOLES = {
    INF, -INF, std::numeric_limits<double>::quiet_NaN(), 0, std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(), 42, -1.5, 0.1 + 0.2, 1.25e-7, -6.02214076e23};

// Whether byte C can stand inside a number that the conversion accepts:
// some byte after the first of an accepted text, replaced by C, leaves it
// accepted. Found by converting, not from a list of the grammar's bytes.
bool PRIS_DANS_UN_NOMBRE(char C) {
  for (std::string TEXTE : {"1.5E+5", "1.5E-5", "-Inf", "-Nan"})
    for (size_t I = 1; I < TEXTE.size(); ++I) {
      std::string T = TEXTE;
      T[I] = C;
      if (Nombres::CONV_REEL(T)) return true;
    }
  return false;
}

// Whether the reader takes byte C for a blank: a field with C on both sides
// of a number reads as that number under the defaults. Found by reading.
bool PRIS_POUR_UN_BLANC(char C) {
  const std::optional<double> V = Nombres::ANALYSE_CHAMP(std::string{C} + "4" + C, '.', ',');
  return V && *V == 4;
}

class Separateurs : public FichierTexte {
 protected:
  int FICHIERS = 0;
  std::vector<double> REF1, REF2;
  std::string REF_OCTETS;

  void SetUp() override {
    FichierTexte::SetUp();
    if (HasFatalFailure()) return;
    // The reference: written and read back under the defaults.
    ASSERT_TRUE(ALLER_RETOUR(REF1, REF2, REF_OCTETS));
    // Where the 15-digit text is exact, the reference is the value itself.
    const std::vector<size_t> EXACTS = {0, 1, 2, 3, 7, 8, 9, 11, 12};
    for (size_t I : EXACTS) {
      EXPECT_TRUE(MEMES_BITS({REF1[I]}, {VALEURS_SYMBOLES[I]})) << I;
      EXPECT_TRUE(MEMES_BITS({REF2[REF2.size() - 1 - I]}, {VALEURS_SYMBOLES[I]})) << I;
    }
  }

  // Both vectors written under the running separators, their file's bytes,
  // and read back under the same: false when the read refuses a field.
  bool ALLER_RETOUR(std::vector<double>& U1, std::vector<double>& U2, std::string& OCTETS) {
    TTableau T1, T2, L1, L2;
    REMPLIR_DE(T1, VALEURS_SYMBOLES);
    REMPLIR_DE(T2, std::vector<double>(VALEURS_SYMBOLES.rbegin(), VALEURS_SYMBOLES.rend()));
    // A file of its own each time: a refused read leaves its file open.
    const std::string F = CHEMIN("s" + std::to_string(FICHIERS++) + ".txt");
    SAUVER_TWIN(T1, T2, F);
    OCTETS = LIRE_FICHIER(F);
    try {
      CHARGER_TWIN(F, L1, L2);
    } catch (const EConvertError&) {
      return false;
    }
    U1 = CONTENU(L1);
    U2 = CONTENU(L2);
    return true;
  }

  // Whether the file written under DS and TS, forced into the state, reads
  // back as the reference.
  bool RELU_SOUS(char DS, char TS) {
    FIXER_SEPARATEURS({DS, TS});
    std::vector<double> U1, U2;
    std::string OCTETS;
    return ALLER_RETOUR(U1, U2, OCTETS) && MEMES_BITS(U1, REF1) && MEMES_BITS(U2, REF2);
  }

  // The separators that the program takes from the platform's DECIMAL and
  // MILLIERS: each the platform's or its default; the file written under them
  // reads back as the reference, and holds the decimal symbol taken where
  // the reference holds the point.
  std::pair<char, char> PRIS(char DECIMAL, char MILLIERS) {
    FAUX.SEPARATEURS = {DECIMAL, MILLIERS};
    LIRE_SEPARATEURS(FAUX.TABLE);
    const char DS = SEPARATEURS().DECIMAL, TS = SEPARATEURS().MILLIERS;
    const std::string CAS = testing::PrintToString(std::string{DECIMAL, MILLIERS});
    EXPECT_TRUE(DS == DECIMAL || DS == '.') << CAS;
    EXPECT_TRUE(TS == MILLIERS || TS == ',') << CAS;
    std::vector<double> U1, U2;
    std::string OCTETS;
    EXPECT_TRUE(ALLER_RETOUR(U1, U2, OCTETS)) << CAS;
    EXPECT_TRUE(MEMES_BITS(U1, REF1) && MEMES_BITS(U2, REF2)) << CAS;
    std::string ATTENDU = REF_OCTETS;
    for (char& C : ATTENDU)
      if (C == '.') C = DS;
    EXPECT_EQ(OCTETS, ATTENDU) << CAS;
    return {DS, TS};
  }
};

// Every byte as the decimal symbol, beside the default thousands symbol: the
// file reads back, or the symbol is refused; and it is refused only when its
// file would not read back, the conversion takes it inside a number, or the
// reader takes it for a blank. A blank symbol would make a hand-written field
// mean another number: " 4" (from the line "3; 4") would read as 0.4.
TEST_F(Separateurs, ChaqueSymboleDecimal) {
  for (int O = 1; O < 256; ++O) {
    const char C = char(O);
    const auto [DS, TS] = PRIS(C, ',');
    EXPECT_EQ(TS, ',') << O;
    const bool DANS_UN_NOMBRE = C != '.' && PRIS_DANS_UN_NOMBRE(C);
    const bool BLANC = PRIS_POUR_UN_BLANC(C);
    if (BLANC) {
      EXPECT_NE(Nombres::ANALYSE_CHAMP(std::string{C} + "4", C, ','), std::optional<double>(4))
          << O << ": a blank that would not change the field's number";
    }
    if (DANS_UN_NOMBRE || BLANC) {
      EXPECT_EQ(DS, '.') << O << (BLANC ? ": a blank is refused" : ": a byte of numbers is refused");
    } else if (DS != C) {
      EXPECT_FALSE(RELU_SOUS(C, ',')) << O << ": refused, yet harmless";
    }
  }
}

// Every byte as the thousands symbol, beside the default decimal symbol.
TEST_F(Separateurs, ChaqueSymboleDeMilliers) {
  for (int O = 1; O < 256; ++O) {
    const char C = char(O);
    const auto [DS, TS] = PRIS('.', C);
    EXPECT_EQ(DS, '.') << O;
    const bool DANS_UN_NOMBRE = C != '.' && PRIS_DANS_UN_NOMBRE(C);
    if (DANS_UN_NOMBRE) {
      EXPECT_EQ(TS, ',') << O << ": a byte of numbers is refused";
    } else if (TS != C) {
      EXPECT_FALSE(RELU_SOUS('.', C)) << O << ": refused, yet harmless";
    }
  }
}

// A hand-written line under a blank or a tab as the platform's decimal
// symbol: the blank beside the number is a blank, not the symbol.
TEST_F(Separateurs, LigneEcriteALaMainSousUnSymboleBlanc) {
  for (char C : {' ', '\t'}) {
    FAUX.SEPARATEURS = {C, '\''};
    LIRE_SEPARATEURS(FAUX.TABLE);
    const std::string F = CHEMIN("main" + std::to_string(FICHIERS++) + ".txt");
    ECRIRE_FICHIER(F, std::string("3;") + C + "4\r\n" + C + "5;6" + C + "\r\n");
    TTableau T1, T2;
    CHARGER_TWIN(F, T1, T2);
    EXPECT_EQ(CONTENU(T1), (std::vector<double>{3, 5})) << int(C);
    EXPECT_EQ(CONTENU(T2), (std::vector<double>{4, 6})) << int(C);
  }
}

// The thousands symbol is judged beside the decimal symbol in force, the
// default when the platform's was refused.
TEST_F(Separateurs, PairesDeSymboles) {
  const struct {
    char DECIMAL, MILLIERS, DS, TS;
  } CAS[] = {
      {',', '.', ',', '.'},    // the usual pair of a comma country
      {',', ',', ',', ','},    // one byte for both
      {'n', '.', '.', '.'},    // refused: the point, which the grouping symbol is too
      {'n', 'n', '.', ','},    // refused both
      {'\'', 'e', '\'', ','},  // a symbol kept, the other refused
      {'a', ' ', '.', ' '},
      {'\xE2', '\xC2', '\xE2', '\xC2'},  // first bytes of longer symbols
      {'\0', '\0', '.', '\0'},          // the byte that ends a field: harmless beside the numbers
      {' ', ' ', '.', ' '},              // a blank: refused as the decimal symbol, kept as the other
      {'\t', '\'', '.', '\''},
  };
  for (const auto& C : CAS) {
    const auto [DS, TS] = PRIS(C.DECIMAL, C.MILLIERS);
    EXPECT_EQ(DS, C.DS) << testing::PrintToString(std::string{C.DECIMAL, C.MILLIERS});
    EXPECT_EQ(TS, C.TS) << testing::PrintToString(std::string{C.DECIMAL, C.MILLIERS});
  }
}

// An operation on a file that is not open in its mode does nothing but leave
// "File not open" (103), and the file stays as it was.
TEST_F(FichierTexte, OperationHorsDeSonMode) {
  ECRIRE_FICHIER(CHEMIN("lu.txt"), "1;2\r\n");
  const struct {
    const char* NOM;
    void (*OPERATION)(Flux::TFichier&);
    bool OUVRIR_EN_LECTURE;
  } CAS[] = {
      {"ecrire sans creer", [](Flux::TFichier& F) { Flux::FICHIER_ECRIRE_LIGNE(F, "3;4\r\n"); }, false},
      {"ecrire un fichier lu", [](Flux::TFichier& F) { Flux::FICHIER_ECRIRE_LIGNE(F, "3;4\r\n"); }, true},
      {"fin sans ouvrir", [](Flux::TFichier& F) { EXPECT_TRUE(Flux::FICHIER_FIN(F)); }, false},
      {"ligne sans ouvrir",
       [](Flux::TFichier& F) {
         std::string STOCKAGE;
         EXPECT_EQ(Flux::FICHIER_PRENDRE_LIGNE(F, STOCKAGE), "");
       },
       false},
      {"fermer sans ouvrir", [](Flux::TFichier& F) { Flux::FICHIER_FERMER(F); }, false},
  };
  for (const auto& C : CAS) {
    RECOMMENCER();
    Flux::TFichier F;
    Flux::FICHIER_ASSIGNER(F, CHEMIN("lu.txt"));
    if (C.OUVRIR_EN_LECTURE) {
      Flux::FICHIER_OUVRIR(F);
      ASSERT_EQ(PRENDRE_CODE(), 0) << C.NOM;
    }
    C.OPERATION(F);
    EXPECT_EQ(PRENDRE_CODE(), 103) << C.NOM;
    EXPECT_EQ(LIRE_FICHIER(CHEMIN("lu.txt")), "1;2\r\n") << C.NOM;
    if (C.OUVRIR_EN_LECTURE) {
      Flux::FICHIER_FERMER(F);
      EXPECT_EQ(PRENDRE_CODE(), 0) << C.NOM;
    }
    EXPECT_TRUE(FAUX.OUVERTS.empty()) << C.NOM;
  }
}

}  // namespace
