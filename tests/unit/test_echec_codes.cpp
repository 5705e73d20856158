// Messages of the input/output codes, raising by code and by message, the
// input/output check, and the code of a floating-point condition.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Codes.h"
#include "failure/Exceptions.h"
#include "failure/Flottants.h"
#include "failure/Lever.h"
#include "failure/Messages.h"
#include "flux/Verif.h"
#include "platform/Config.h"
#include "platform/Fpu.h"
#include "platform/Pile.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"

namespace TEMOIN_ECHEC {

uintptr_t RETOUR = 0;
int LIGNE = 0;

// Raises from a routine of known name, recording its own return address.
VEC_HORS_LIGNE void LEVEUR(int32_t CODE, uintptr_t LIEU) {
  RETOUR = VEC_ICI();
  LIGNE = __LINE__ + 1;
  LEVER_CODE(CODE, LIEU);
}

VEC_HORS_LIGNE void LEVEUR_ICI(int32_t CODE) {
  RETOUR = VEC_ICI();
  LEVER_CODE(CODE, VEC_ICI());
}

uintptr_t RETOUR_ENVELOPPE = 0;

VEC_HORS_LIGNE void ENVELOPPE(int32_t CODE) {
  RETOUR_ENVELOPPE = VEC_ICI();
  LEVEUR_ICI(CODE);
  asm volatile("" ::: "memory");
}

VEC_HORS_LIGNE void VERIFIE(uint16_t EN_ATTENTE) {
  Flux::ETAT().CODE_ES = EN_ATTENTE;
  LIGNE = __LINE__ + 1;
  IOCHECK();
  asm volatile("" ::: "memory");
}

VEC_HORS_LIGNE void RECURSIF(int N);
void (*volatile SUITE)(int) = RECURSIF;  // called through: no tail call, no loop

VEC_HORS_LIGNE void RECURSIF(int N) {
  if (N == 0) LEVER_CODE(201);
  SUITE(N - 1);
  asm volatile("" ::: "memory");
}

VEC_HORS_LIGNE void CONVERTIT(const std::string& CHAMP) {
  RETOUR = VEC_ICI();
  LEVER_CONVERSION("\"" + CHAMP + "\" is an invalid float");
}

VEC_HORS_LIGNE void DEFAUT() {
  RETOUR = VEC_ICI();
  LIGNE = __LINE__ + 1;
  LEVER_DEFAUT("Run-time state used before it was installed");
}

}  // namespace TEMOIN_ECHEC

namespace {

using namespace TEMOIN_ECHEC;

// The failure that APPEL raises, of kind TGenre; a test failure when it
// raises nothing.
template <class TGenre, class TAppel>
TGenre LEVEE(TAppel APPEL) {
  try {
    APPEL();
  } catch (const TGenre& E) {
    return E;
  }
  ADD_FAILURE() << "nothing raised";
  return TGenre{std::string()};
}

std::string ROUTINE_DE(uintptr_t A) {
  const char* R = PF_SYMBOLISER(A, true).ROUTINE;
  return R ? R : "(inconnu)";
}

TEST(EchecMessages, TableDesCodes) {
  const struct {
    int32_t CODE;
    const char* MESSAGE;
  } CAS[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "Access denied"},
      {6, "Invalid file handle"},
      {15, "Invalid drive specified"},
      {101, "Disk Full"},
      {106, "Invalid input"},
      {12, "Unknown Run-Time error : 012"},
      {123, "Unknown Run-Time error : 123"},
      {152, "Unknown Run-Time error : 152"},
      {161, "Unknown Run-Time error : 161"},
      {1, "Unknown Run-Time error : 001"},
      {0, "Unknown Run-Time error : 000"},
      {1234, "Unknown Run-Time error : 1234"},
      {65535, "Unknown Run-Time error : 65535"},
  };
  for (const auto& C : CAS) EXPECT_EQ(MESSAGE_ES(C.CODE), C.MESSAGE) << C.CODE;
}

TEST(EchecLever, GenreEtMessageSelonLeCode) {
  PREPARER_ECHEC_MEMOIRE();
  const struct {
    int32_t CODE;
    const char* GENRE;
    const char* MESSAGE;
    int32_t CODE_GARDE;  // the code kept in the failure
  } CAS[] = {
      {1, "EOutOfMemory", "Out of memory", 0},
      {203, "EOutOfMemory", "Out of memory", 0},
      {201, "ERangeError", "Range check error", 0},
      {205, "EOverflow", "Floating point overflow", 0},
      {206, "EUnderflow", "Floating point underflow", 0},
      {207, "EInvalidOp", "Invalid floating point operation", 0},
      {208, "EZeroDivide", "Floating point division by zero", 0},
      {2, "EInOutError", "File not found", 2},
      {101, "EInOutError", "Disk Full", 101},
      {106, "EInOutError", "Invalid input", 106},
      {123, "EInOutError", "Unknown Run-Time error : 123", 123},
      {202, "EInOutError", "Unknown Run-Time error : 202", 202},
  };
  for (const auto& C : CAS) {
    try {
      LEVER_CODE(C.CODE);
      ADD_FAILURE() << "no failure for " << C.CODE;
    } catch (const Exception& E) {
      EXPECT_STREQ(E.NOM(), C.GENRE) << C.CODE;
      EXPECT_EQ(E.Message, C.MESSAGE) << C.CODE;
      EXPECT_EQ(E.Code, C.CODE_GARDE) << C.CODE;
    }
  }
}

// Thrown as the kind's own class: a handler of a base catches it.
TEST(EchecLever, ArbreDesGenres) {
  EXPECT_THROW(LEVER_CODE(201), EIntError);
  EXPECT_THROW(LEVER_CODE(205), EMathError);
  EXPECT_THROW(LEVER_CODE(207), EExternal);
  EXPECT_THROW(LEVER_CODE(208), EZeroDivide);
  EXPECT_THROW(LEVER_CODE(203), EHeapMemoryError);
  EXPECT_THROW(LEVER_CODE(2), EInOutError);
  EXPECT_THROW(LEVER_CONVERSION("x"), EConvertError);
}

// The memory failure's message lives inside the object: copying it for the
// raise takes no memory.
TEST(EchecLever, EchecMemoireSansMemoire) {
  PREPARER_ECHEC_MEMOIRE();
  try {
    LEVER_CODE(203);
    ADD_FAILURE() << "nothing raised";
  } catch (const EOutOfMemory& E) {
    const char* D = E.Message.data();
    const char* DEBUT = reinterpret_cast<const char*>(&E);
    EXPECT_TRUE(D >= DEBUT && D < DEBUT + sizeof E);
    EXPECT_EQ(E.Message, "Out of memory");
  }
}

TEST(EchecLieu, LieuZeroEstApresLAppel) {
  const EInOutError E = LEVEE<EInOutError>([] { LEVEUR(5, 0); });
  EXPECT_EQ(ROUTINE_DE(E.Lieu), "TEMOIN_ECHEC::LEVEUR");
  EXPECT_EQ(PF_SYMBOLISER(E.Lieu, true).LIGNE, LIGNE);
  ASSERT_GE(E.NbAppelants, 1);
  EXPECT_EQ(E.Appelants[0], RETOUR);
  EXPECT_EQ(E.Code, 5);
}

TEST(EchecLieu, AppelantsApresLeLieuDonne) {
  const EInOutError E = LEVEE<EInOutError>([] { ENVELOPPE(2); });
  EXPECT_EQ(E.Lieu, RETOUR);
  EXPECT_EQ(ROUTINE_DE(E.Lieu), "TEMOIN_ECHEC::ENVELOPPE");
  ASSERT_GE(E.NbAppelants, 1);
  EXPECT_EQ(E.Appelants[0], RETOUR_ENVELOPPE);
}

// Raised thirty calls deep: the report keeps the sixteen innermost callers,
// no more, each a return address into the recursion. It never returns, so it
// calls itself through a pointer the compiler cannot see through: a direct
// call would be a recursion without end to it.
VEC_HORS_LIGNE void PROFOND(int N);
void (*volatile PLUS_PROFOND)(int) = PROFOND;

VEC_HORS_LIGNE void PROFOND(int N) {
  if (N == 0) LEVER_CODE(CODE_ENTREE_INVALIDE);
  PLUS_PROFOND(N - 1);
  asm volatile("");  // no tail call: every level keeps its frame
}

TEST(EchecLieu, SeizeAppelantsAuPlus) {
  const EInOutError E = LEVEE<EInOutError>([] { PROFOND(30); });
  ASSERT_EQ(E.NbAppelants, 16);
  for (int I = 0; I < E.NbAppelants; ++I) EXPECT_EQ(ROUTINE_DE(E.Appelants[I]), "PROFOND") << I;
}

// A location that is no return address on the stack (a faulting instruction):
// the callers start after the raising routine.
TEST(EchecLieu, LieuHorsDeLaPile) {
  const EInvalidOp E = LEVEE<EInvalidOp>([] { LEVEUR(207, 0x1234); });
  EXPECT_EQ(E.Lieu, 0x1234u);
  ASSERT_GE(E.NbAppelants, 2);
  EXPECT_EQ(ROUTINE_DE(E.Appelants[0]), "TEMOIN_ECHEC::LEVEUR");
  EXPECT_EQ(E.Appelants[1], RETOUR);
}

TEST(EchecLieu, AuPlusSeizeAppelants) {
  const ERangeError E = LEVEE<ERangeError>([] { RECURSIF(40); });
  EXPECT_EQ(E.NbAppelants, MAX_APPELANTS);
  EXPECT_EQ(ROUTINE_DE(E.Lieu), "TEMOIN_ECHEC::RECURSIF");
  for (int I = 0; I < MAX_APPELANTS; ++I) EXPECT_EQ(ROUTINE_DE(E.Appelants[I]), "TEMOIN_ECHEC::RECURSIF") << I;
}

TEST(EchecLieu, Conversion) {
  const EConvertError E = LEVEE<EConvertError>([] { CONVERTIT("abc"); });
  EXPECT_EQ(E.Message, "\"abc\" is an invalid float");
  EXPECT_EQ(ROUTINE_DE(E.Lieu), "TEMOIN_ECHEC::CONVERTIT");
  ASSERT_GE(E.NbAppelants, 1);
  EXPECT_EQ(E.Appelants[0], RETOUR);
}

// A failure of the base kind raised without a location is located right
// after its raise, in the routine that raised it.
TEST(EchecLieu, DefautSansLieuEstApresLAppel) {
  const Exception E = LEVEE<Exception>([] { DEFAUT(); });
  EXPECT_EQ(E.Message, "Run-time state used before it was installed");
  EXPECT_EQ(ROUTINE_DE(E.Lieu), "TEMOIN_ECHEC::DEFAUT");
  EXPECT_EQ(PF_SYMBOLISER(E.Lieu, true).LIGNE, LIGNE);
  ASSERT_GE(E.NbAppelants, 1);
  EXPECT_EQ(E.Appelants[0], RETOUR);
}

class EchecVerif : public TAvecFaussePlateforme {};

TEST_F(EchecVerif, RienEnAttenteRienNeSePasse) { EXPECT_NO_THROW(VERIFIE(0)); }

TEST_F(EchecVerif, CodeEnAttenteLeveApresLaVerification) {
  const EInOutError E = LEVEE<EInOutError>([] { VERIFIE(6); });
  EXPECT_EQ(E.Code, 6);
  EXPECT_EQ(E.Message, "Invalid file handle");
  EXPECT_EQ(ETAT.CODE_ES, 0);
  // The location is the point right after the check, in the routine that made it.
  PF_SYMBOLE S = PF_SYMBOLISER(E.Lieu, true);
  EXPECT_EQ(std::string(S.ROUTINE ? S.ROUTINE : ""), "TEMOIN_ECHEC::VERIFIE");
  EXPECT_EQ(S.LIGNE, LIGNE);
}

TEST(EchecFlottants, OrdreDesConditions) {
  const int I = PF_FE_INVALIDE, Z = PF_FE_ZERO, D = PF_FE_DEPASSEMENT;
  const struct {
    int DRAPEAUX;
    int32_t CODE;
  } CAS[] = {{0, 0}, {I, 207}, {Z, 208}, {D, 205}, {I | Z, 207}, {I | D, 207}, {Z | D, 208}, {I | Z | D, 207}};
  for (const auto& C : CAS) EXPECT_EQ(CODE_FLOTTANT(C.DRAPEAUX), C.CODE) << C.DRAPEAUX;
}

}  // namespace
