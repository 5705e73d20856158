// The failure report: its lines, their order and shapes, captured from the
// writes to standard error through the fake platform.
#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Codes.h"
#include "failure/Lever.h"
#include "failure/Exceptions.h"
#include "failure/Rapport.h"
#include "flux/Console.h"
#include "flux/Verif.h"
#include "platform/Config.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"

namespace TEMOIN_RAPPORT {

// Set by LEVEUR just before it raises, and read by FormeComplete once the report is written, to
// build the expected location line.
int LIGNE = 0;

VEC_HORS_LIGNE void LEVEUR(int32_t CODE) {
  LIGNE = __LINE__ + 1;
  LEVER_CODE(CODE);
}

VEC_HORS_LIGNE void APPELANT(int32_t CODE) {
  LEVEUR(CODE);
  asm volatile("" ::: "memory");
}

// A failing operation in a routine inlined into its caller: the location
// lies in the caller's code, and the report names the inlined routine.
int LIGNE_EN_LIGNE = 0;

VEC_EN_LIGNE inline void VIDER_EN_LIGNE() {
  Flux::FIN_ECRITURE();
  LIGNE_EN_LIGNE = __LINE__ + 1;
  IOCHECK();
}

VEC_HORS_LIGNE void APPELANT_EN_LIGNE() {
  VIDER_EN_LIGNE();
  asm volatile("" ::: "memory");
}

}  // namespace TEMOIN_RAPPORT

// A name long enough to push the location line past its 255 bytes.
namespace UN_ESPACE_DE_NOMS_TRES_LONG_POUR_DEPASSER_LA_LONGUEUR_D_UNE_LIGNE_DE_LIEU_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA {
int LIGNE_LONGUE = 0;
VEC_HORS_LIGNE uintptr_t ICI_LONG() { return VEC_ICI(); }
VEC_HORS_LIGNE uintptr_t ROUTINE_AU_NOM_LONG() {
  LIGNE_LONGUE = __LINE__ + 1;
  uintptr_t R = ICI_LONG();
  asm volatile("" ::: "memory");
  return R;
}
int LIGNE_LEVEE = 0;
VEC_HORS_LIGNE void LEVER_AU_NOM_LONG() {
  LIGNE_LEVEE = __LINE__ + 1;
  LEVER_CODE(2);
}
}  // namespace UN_ESPACE_...
namespace ESPACE_LONG = UN_ESPACE_DE_NOMS_TRES_LONG_POUR_DEPASSER_LA_LONGUEUR_D_UNE_LIGNE_DE_LIEU_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA;

namespace {

using namespace TEMOIN_RAPPORT;

std::string HEX16(uintptr_t A) {
  // Sixteen digits and the terminating zero. The cast matches the format on 32-bit targets too, so
  // 0xABCDEF gives 0000000000ABCDEF.
  char T[17];
  std::snprintf(T, sizeof T, "%016llX", static_cast<unsigned long long>(A));
  return T;
}

class EchecRapport : public TAvecFaussePlateforme {
 protected:
  void SetUp() override {
    TAvecFaussePlateforme::SetUp();
    PREPARER_ECHEC_MEMOIRE();
  }
  // A reference, not a copy: clearing it empties the fake platform's own record.
  std::vector<std::string>& ECRITURES = FAUX.ECRITURES_ERREUR;  // each write to standard error

  // Raises the code from a known routine and reports it.
  Exception RAPPORTER(int32_t CODE) {
    try {
      APPELANT(CODE);
    } catch (const Exception& E) {
      // Reported inside the handler, where E still has its own kind. The copy returned next is a
      // plain Exception, which keeps the location and callers but not the kind's class.
      ECRIRE_RAPPORT(E, FAUX.TABLE);
      return E;
    }
    // Reached only when nothing was raised; no report was written then, so the callers' checks on
    // the number of writes fail.
    return Exception("none");
  }
};

// Must equal the path that the report prints for this source, so moving the file means changing
// it.
const std::string FICHIER = "tests/unit/test_echec_rapport.cpp";

// "  $" and 16 upper-case hex digits, then nothing, or a routine, or a source.
bool FORME_LIEU(const std::string& L) {
  // Three characters of prefix and sixteen digits make 19, the shortest valid line.
  if (L.size() < 19 || L.compare(0, 3, "  $") != 0) return false;
  for (size_t I = 3; I < 19; ++I)
    if (!std::isdigit(static_cast<unsigned char>(L[I])) && (L[I] < 'A' || L[I] > 'F')) return false;
  const std::string RESTE = L.substr(19);
  if (RESTE.empty()) return true;
  // Shapes without a routine name, where the source or the line number directly follows the
  // address.
  if (RESTE.compare(0, 4, " of ") == 0 || RESTE.compare(0, 6, " line ") == 0) return true;
  return RESTE.size() > 2 && RESTE.compare(0, 2, "  ") == 0 && RESTE[2] != ' ';
}

TEST_F(EchecRapport, FormeComplete) {
  Exception E = RAPPORTER(2);
  ASSERT_GE(ECRITURES.size(), 4u);
  // Each line is handed over on its own, complete with CR LF.
  std::vector<std::string> L;
  for (const std::string& W : ECRITURES) {
    ASSERT_GE(W.size(), 2u);
    EXPECT_EQ(W.substr(W.size() - 2), "\r\n");
    // The first line feed is also the last byte, so no write holds two lines.
    EXPECT_EQ(W.find('\n'), W.size() - 1) << W;
    L.push_back(W.substr(0, W.size() - 2));
  }
  EXPECT_EQ(L[0], "An unhandled exception occurred at $" + HEX16(E.Lieu) + ":");
  EXPECT_EQ(L[1], "EInOutError: File not found");
  EXPECT_EQ(L[2], "  $" + HEX16(E.Lieu) + "  TEMOIN_RAPPORT::LEVEUR,  line " + std::to_string(LIGNE) + " of " + FICHIER);
  // The heading's text up to and including the dollar sign is 36 characters long, and a location
  // line's is 3; both addresses must agree.
  EXPECT_EQ(L[0].substr(36, 16), L[2].substr(3, 16));
  EXPECT_EQ(L.back(), "");
  // Heading, message and final empty line are taken off: 6 lines leave 3 locations, the raise and
  // two callers.
  const size_t LIEUX = L.size() - 3;  // between the message and the empty line
  EXPECT_EQ(LIEUX, 1u + static_cast<size_t>(E.NbAppelants));
  EXPECT_LE(LIEUX, 17u);
  for (size_t I = 2; I < L.size() - 1; ++I) {
    EXPECT_TRUE(FORME_LIEU(L[I])) << L[I];
    EXPECT_EQ(L[I].substr(3, 16), HEX16(I == 2 ? E.Lieu : E.Appelants[I - 3]));
  }
  const std::string APPELANT = "  $" + HEX16(E.Appelants[0]) + "  TEMOIN_RAPPORT::APPELANT,  line ";
  EXPECT_EQ(L[3].substr(0, APPELANT.size()), APPELANT);
}

TEST_F(EchecRapport, RoutineEnLigneNommee) {
  FAUX.ECRITURE_REFUSEE = true;
  // Gives the flush in VIDER_EN_LIGNE something to hand over, so that the refusal can happen.
  Flux::ECRIRE_TEXTE("x");
  try {
    APPELANT_EN_LIGNE();
    ADD_FAILURE() << "no failure";
  } catch (const Exception& E) {
    ECRIRE_RAPPORT(E, FAUX.TABLE);
    ASSERT_GE(ECRITURES.size(), 3u);
    // The address belongs to APPELANT_EN_LIGNE's code, yet the name and line expected are those of
    // the inlined routine.
    EXPECT_EQ(ECRITURES[2], "  $" + HEX16(E.Lieu) + "  TEMOIN_RAPPORT::VIDER_EN_LIGNE,  line " +
                                std::to_string(LIGNE_EN_LIGNE) + " of " + FICHIER + "\r\n");
  }
}

TEST_F(EchecRapport, GenresEtMessages) {
  const struct {
    int32_t CODE;
    const char* LIGNE2;
  } CAS[] = {
      {203, "EOutOfMemory: Out of memory"},
      {201, "ERangeError: Range check error"},
      {205, "EOverflow: Floating point overflow"},
      {207, "EInvalidOp: Invalid floating point operation"},
      {123, "EInOutError: Unknown Run-Time error : 123"},
  };
  for (const auto& C : CAS) {
    // Without this, index 1 would still be the first case's message.
    ECRITURES.clear();
    RAPPORTER(C.CODE);
    ASSERT_GE(ECRITURES.size(), 2u);
    EXPECT_EQ(ECRITURES[1], std::string(C.LIGNE2) + "\r\n");
  }
}

TEST_F(EchecRapport, LongMessageEntier) {
  const std::string CHAMP(3000, '7');
  try {
    LEVER_CONVERSION("\"" + CHAMP + "\" is an invalid float");
  } catch (const Exception& E) {
    ECRIRE_RAPPORT(E, FAUX.TABLE);
  }
  std::string TOUT;
  for (const std::string& W : ECRITURES) TOUT += W;
  // Starts with the heading's line end and stops at the next location, so a cut or a break inside
  // the 3000 digits would be found. The writes are joined first, so the message may span several.
  const std::string ATTENDU = "\r\nEConvertError: \"" + CHAMP + "\" is an invalid float\r\n  $";
  EXPECT_NE(TOUT.find(ATTENDU), std::string::npos);
}

// A second line of up to 1024 bytes, CR LF included, is handed over whole,
// in one write; only a longer one goes in pieces, and whole too.
TEST_F(EchecRapport, LigneDe1024OctetsEnUneRemise) {
  // "EConvertError: \"" + field + "\" is an invalid float\r\n"
  const size_t AUTOUR = std::strlen("EConvertError: \"\" is an invalid float\r\n");
  for (const size_t LONGUEUR : {size_t(1023), size_t(1024), size_t(1025), size_t(1026)}) {
    ECRITURES.clear();
    const std::string CHAMP(LONGUEUR - AUTOUR, '7');
    try {
      LEVER_CONVERSION("\"" + CHAMP + "\" is an invalid float");
    } catch (const Exception& E) {
      ECRIRE_RAPPORT(E, FAUX.TABLE);
    }
    const std::string LIGNE = "EConvertError: \"" + CHAMP + "\" is an invalid float\r\n";
    ASSERT_EQ(LIGNE.size(), LONGUEUR);
    if (LONGUEUR <= 1024) {
      ASSERT_GE(ECRITURES.size(), 3u) << LONGUEUR;
      EXPECT_EQ(ECRITURES[1], LIGNE) << LONGUEUR;
    } else {
      // The name, ": ", the message and the line end, each on its own.
      ASSERT_GE(ECRITURES.size(), 6u) << LONGUEUR;
      EXPECT_EQ(ECRITURES[1], "EConvertError") << LONGUEUR;
      EXPECT_EQ(ECRITURES[1] + ECRITURES[2] + ECRITURES[3] + ECRITURES[4], LIGNE) << LONGUEUR;
    }
  }
}

// In the report too, a location line is cut at 255 bytes, and its CR LF
// still follows.
TEST_F(EchecRapport, LieuCoupeA255) {
  try {
    ESPACE_LONG::LEVER_AU_NOM_LONG();
    ADD_FAILURE() << "no failure";
  } catch (const Exception& E) {
    ECRIRE_RAPPORT(E, FAUX.TABLE);
    const std::string COMPLETE = "  $" + HEX16(E.Lieu) + "  UN_ESPACE_DE_NOMS_TRES_LONG_POUR_DEPASSER_LA_LONGUEUR_D_UNE_LIGNE_DE_LIEU_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                                 "::LEVER_AU_NOM_LONG,  line " +
                                 std::to_string(ESPACE_LONG::LIGNE_LEVEE) + " of " + FICHIER;
    ASSERT_GT(COMPLETE.size(), 255u);
    ASSERT_GE(ECRITURES.size(), 3u);
    EXPECT_EQ(ECRITURES[2], COMPLETE.substr(0, 255) + "\r\n");
  }
}

TEST_F(EchecRapport, ErreursDEcritureIgnorees) {
  FAUX.ERREUR_REFUSEE = true;
  try {
    LEVER_CODE(101);
  } catch (const Exception& E) {
    EXPECT_NO_THROW(ECRIRE_RAPPORT(E, FAUX.TABLE));
  }
  // The fake keeps no record of refused writes, and the refusal must not raise a second failure
  // from the report.
  EXPECT_TRUE(ECRITURES.empty());
}

TEST(EchecLigneLieu, AdresseSeuleQuandRienNEstConnu) {
  char S[256];
  const struct {
    uintptr_t A;
    const char* LIGNE;
  } CAS[] = {
      {0, "  $0000000000000000"},
      {0xABCDEF, "  $0000000000ABCDEF"},
      // 16 digits whatever the address width: a 32-bit target's highest address
      // has eight leading zeros.
      {~uintptr_t{0}, sizeof(uintptr_t) == 8 ? "  $FFFFFFFFFFFFFFFF" : "  $00000000FFFFFFFF"},
  };
  for (const auto& C : CAS) {
    int N = LIGNE_LIEU(C.A, S, PF_SYSTEME());
    EXPECT_EQ(std::string(S, static_cast<size_t>(N)), C.LIGNE);
  }
}

}  // namespace

TEST(EchecLigneLieu, CoupeeA255) {
  using namespace UN_ESPACE_DE_NOMS_TRES_LONG_POUR_DEPASSER_LA_LONGUEUR_D_UNE_LIGNE_DE_LIEU_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA;
  const uintptr_t A = ROUTINE_AU_NOM_LONG();
  const std::string COMPLETE =
      "  $" + HEX16(A) +
      "  UN_ESPACE_DE_NOMS_TRES_LONG_POUR_DEPASSER_LA_LONGUEUR_D_UNE_LIGNE_DE_LIEU_AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
      "::ROUTINE_AU_NOM_LONG,  line " + std::to_string(LIGNE_LONGUE) + " of " + FICHIER;
  ASSERT_GT(COMPLETE.size(), 255u);
  char S[256];
  int N = LIGNE_LIEU(A, S, PF_SYSTEME());
  EXPECT_EQ(N, 255);
  EXPECT_EQ(std::string(S, 255), COMPLETE.substr(0, 255));
}
