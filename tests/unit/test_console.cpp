// The console: number tokens, line reads, end-of-line skips and writes, fed
// through the fake platform so that every refill and hand-over is seen.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "failure/Exceptions.h"
#include "flux/Verif.h"
#include "flux/Console.h"
#include "nombres/ConvReel.h"
#include "tests/unit/commun/AvecFaussePlateforme.h"

using namespace Flux;

namespace {

// Standard input in pieces of at most 256 bytes, as a pipe would give it.
std::vector<std::string> EN_MORCEAUX(const std::string& TEXTE) {
  std::vector<std::string> M;
  for (size_t I = 0; I < TEXTE.size(); I += 256) M.push_back(TEXTE.substr(I, 256));
  return M;
}

class Console : public TAvecFaussePlateforme {
 protected:
  void ENTREE_TEXTE(const std::string& T) { FAUX.ENTREE_TEXTE(T); }
  std::string TOUT_ECRIT() const { return FAUX.TOUT_ECRIT(); }
};

struct CasEntier {
  const char* NOM;
  std::string ENTREE;
  int64_t VALEUR;
  int32_t CODE;
  std::string RESTE;  // the line read right after the number
};

TEST_F(Console, LectureEntier) {
  const std::string LONG255 = std::string(253, '0') + "42";
  const std::string LONG256 = std::string(254, '0') + "42";
  const CasEntier CAS[] = {
      {"simple", "42\r\n", 42, 0, ""},
      {"blancs et lignes vides avant", " \t\r\n\n  -7 8 9\n", -7, 0, " 8 9"},
      {"fin d'entree", "", 0, 0, ""},
      {"lignes vides puis fin", "\n  \n\t", 0, 0, ""},
      {"octet 26", "\x1a" "5\n", 0, 0, ""},
      {"blancs puis octet 26", "  \x1a" "5\n", 0, 0, ""},
      {"octet 26 termine le jeton", "5\x1a" "7", 5, 0, ""},
      {"jeton refuse", "12abc\n", 0, 106, ""},
      {"octets au-dela de 127 dans le jeton", "1\xe9 2\n", 0, 106, " 2"},
      {"au-dela de 32 bits", "4294967298\n", 4294967298LL, 0, ""},
      {"255 octets", LONG255 + "\n", 42, 0, ""},
      // Too long to be a number: refused whole, not cut.
      {"256 octets", LONG256 + " x\n", 0, 106, " x"},
      {"300 chiffres", "1" + std::string(299, '0') + "\n", 0, 106, ""},
  };
  for (const CasEntier& C : CAS) {
    RECOMMENCER();
    ENTREE_TEXTE(C.ENTREE);
    EXPECT_EQ(LIRE_ENTIER(), C.VALEUR) << C.NOM;
    EXPECT_EQ(PRENDRE_CODE(), C.CODE) << C.NOM;
    EXPECT_EQ(LIRE_LIGNE(), C.RESTE) << C.NOM;
    EXPECT_EQ(PRENDRE_CODE(), 0) << C.NOM;
  }
}

struct CasReel {
  const char* NOM;
  std::string ENTREE;
  double VALEUR;
  int32_t CODE;
};

TEST_F(Console, LectureReel) {
  const CasReel CAS[] = {
      {"simple", "1.5\n", 1.5, 0},
      {"sans fin de ligne", "  2.5", 2.5, 0},
      {"lignes vides avant", "\n\r\n 3\n", 3.0, 0},
      {"virgule", "1,5\n", 0.0, 106},
      {"fin d'entree", "", 0.0, 106},
      // No invented zero when the input ends after blank lines.
      {"lignes vides puis fin", "\n \n", 0.0, 106},
      {"octet 26", "\x1a", 0.0, 106},
      {"blancs puis octet 26", " \n\x1a" "1\n", 0.0, 106},
      {"300 chiffres", "1" + std::string(299, '0') + "\n", 0.0, 106},
  };
  for (const CasReel& C : CAS) {
    RECOMMENCER();
    ENTREE_TEXTE(C.ENTREE);
    EXPECT_EQ(LIRE_REEL(), C.VALEUR) << C.NOM;
    EXPECT_EQ(PRENDRE_CODE(), C.CODE) << C.NOM;
  }
}

// The input of a case after a first line, so that the read under test finds
// its token already in the buffer (the first read of a run refills it).
void PASSER_LA_LIGNE_0() {
  ETAT().CODE_ES = 0;
  ASSERT_EQ(LIRE_LIGNE(), "0");
  SAUTER_FIN_LIGNE();
  ASSERT_EQ(ETAT().CODE_ES, 0);
}

// A number alone on its line is converted where it lies; whatever byte of 32
// or less ends it, the token stops there and that byte stays for the next read
// (a digit after it must not join the number).
TEST_F(Console, ReelTermineParChaqueOctetDeControle) {
  for (int B = 0; B <= 32; ++B) {
    RECOMMENCER();
    const std::string APRES = std::string(1, static_cast<char>(B)) + "5";
    ENTREE_TEXTE("0\n-7.25" + APRES + "\n");
    PASSER_LA_LIGNE_0();
    EXPECT_EQ(LIRE_REEL(), -7.25) << B;
    EXPECT_EQ(PRENDRE_CODE(), 0) << B;
    // The line read stops at once at a line end or a 26.
    const bool ARRET = B == 10 || B == 13 || B == 26;
    EXPECT_EQ(LIRE_LIGNE(), ARRET ? "" : APRES) << B;
  }
}

struct CasReelEtReste {
  const char* NOM;
  std::string ENTREE;
  std::string JETON;  // the number read, as its text
  std::string SUITE;  // the next line, after the end-of-line skip
};

TEST_F(Console, ReelPuisFinDeLigne) {
  // After the first line "0" and its LF, 254 bytes are left in the buffer.
  const std::string L253 = "1" + std::string(252, '0');
  const std::string L252 = "1" + std::string(251, '0');
  const CasReelEtReste CAS[] = {
      {"LF", "1.5\n2\n", "1.5", "2"},
      {"CR LF", "1.5\r\n2\n", "1.5", "2"},
      {"deux CR", "1.5\r\r\n2\n", "1.5", ""},
      {"blanc avant la fin", "1.5 \r\n2\n", "1.5", "2"},
      {"deux nombres", "1.5 2.5\n3\n", "1.5", "3"},
      {"LF au dernier octet du tampon", L253 + "\n2\n", L253, "2"},
      {"CR LF aux deux derniers", L252 + "\r\n2\n", L252, "2"},
      {"CR au dernier octet du tampon", L253 + "\r\n2\n", L253, "2"},
      {"26 avant CR LF", "1.5\x1a\r\n2\n", "1.5", ""},
      // a control byte that ends the number is no line end: the rest of the line goes too
      {"octet 0 puis la suite de la ligne", std::string("1.5\0x 9\n2\n", 10), "1.5", "2"},
      {"tabulation puis la suite", "1.5\t9\n2\n", "1.5", "2"},
  };
  for (const CasReelEtReste& C : CAS) {
    RECOMMENCER();
    ENTREE_TEXTE("0\n" + C.ENTREE);
    PASSER_LA_LIGNE_0();
    EXPECT_EQ(LIRE_REEL(), *Nombres::CONV_REEL(C.JETON)) << C.NOM;
    EXPECT_EQ(PRENDRE_CODE(), 0) << C.NOM;
    SAUTER_FIN_LIGNE();
    EXPECT_EQ(LIRE_LIGNE(), C.SUITE) << C.NOM;
  }
}

TEST_F(Console, MoinsZeroGardeSonSigne) {
  ENTREE_TEXTE("-0\n");
  double V = LIRE_REEL();
  EXPECT_EQ(PRENDRE_CODE(), 0);
  EXPECT_EQ(V, 0.0);
  EXPECT_TRUE(std::signbit(V));
}

TEST_F(Console, LectureReelRefuseeDonneEntreeInvalide) {
  ENTREE_TEXTE("abc\n");
  (void)LIRE_REEL();
  try {
    IOCHECK();
    FAIL() << "no failure";
  } catch (const EInOutError& E) {
    EXPECT_EQ(E.Code, 106);
    EXPECT_EQ(E.Message, "Invalid input");
  }
  EXPECT_EQ(ETAT.CODE_ES, 0);
}

// Every byte above 32 belongs to the token, one that no number has too (33,
// the lowest, 127, those above 127): the token is refused whole, and what
// follows it on the line stays. Both reads, with the token at the start of
// the input, already in the buffer, and across a refill (its first byte the
// buffer's last).
TEST_F(Console, JetonAvecUnOctetQuAucunNombreNA) {
  for (const char B : {'!', '#', '/', ':', '@', '\x7f', '\x80', '\xff'}) {
    for (const std::string& JETON : {std::string("2") + B, B + std::string("2"), "2" + std::string(1, B) + "5"}) {
      const std::string TEXTE = JETON + " 7\n";
      const std::vector<std::vector<std::string>> PLACES = {
          {TEXTE},
          {"0\n" + TEXTE},
          {"0\n" + std::string(253, ' ') + TEXTE[0], TEXTE.substr(1)},
      };
      for (size_t PLACE = 0; PLACE < PLACES.size(); ++PLACE) {
        for (const bool REEL : {false, true}) {
          const std::string CAS = "token \"" + JETON + "\", place " + std::to_string(PLACE) + (REEL ? ", real" : ", integer");
          RECOMMENCER();
          FAUX.MORCEAUX = PLACES[PLACE];
          if (PLACE > 0) PASSER_LA_LIGNE_0();
          if (REEL) {
            (void)LIRE_REEL();
          } else {
            (void)LIRE_ENTIER();
          }
          EXPECT_EQ(PRENDRE_CODE(), 106) << CAS;
          EXPECT_EQ(LIRE_LIGNE(), " 7") << CAS;
        }
      }
    }
  }
}

TEST_F(Console, OctetFinJamaisConsomme) {
  ENTREE_TEXTE("7\x1a" "8\n9\n");
  EXPECT_EQ(LIRE_ENTIER(), 7);
  for (int I = 0; I < 3; ++I) {
    SAUTER_FIN_LIGNE();
    EXPECT_EQ(LIRE_LIGNE(), "");
    EXPECT_EQ(LIRE_ENTIER(), 0);
    EXPECT_EQ(PRENDRE_CODE(), 0);
    (void)LIRE_REEL();
    EXPECT_EQ(PRENDRE_CODE(), 106);
  }
  EXPECT_EQ(FAUX.LECTURES, 1);  // the 26 stays in the buffer: nothing more is read
}

// A token cut by the end of a refill goes on in the next one; each refill is
// one read of at most 256 bytes, made only when the buffer is used up.
TEST_F(Console, JetonSurPlusieursRemplissages) {
  FAUX.MORCEAUX = {"  1", "23", "4\n5\n"};
  EXPECT_EQ(LIRE_ENTIER(), 1234);
  EXPECT_EQ(FAUX.LECTURES, 3);
  SAUTER_FIN_LIGNE();
  EXPECT_EQ(LIRE_ENTIER(), 5);  // typed ahead: served without a read
  EXPECT_EQ(FAUX.LECTURES, 3);
  for (size_t D : FAUX.DEMANDES) EXPECT_EQ(D, 256u);
}

struct CasReelCoupe {
  const char* NOM;
  std::vector<std::string> MORCEAUX;  // each one read of standard input
  std::string JETON;                  // the number read, as its text; empty: refused (106)
  std::string SUITE;                  // the next line, after the end-of-line skip
  int LECTURES;                       // reads made by the number's read
};

// A real cut by the fill's end: its head in one read (after a first line),
// the rest in the next.
// Whatever follows the cut, the number and the position after it are those
// of a token read across the refill, with the same reads.
TEST_F(Console, ReelCoupeParLaFinDuRemplissage) {
  const std::string Q40(40, '1');
  const CasReelCoupe CAS[] = {
      {"LF", {"1.2", "5\n2\n"}, "1.25", "2", 2},
      {"CR LF", {"-12.5", "e1\r\n2\n"}, "-12.5e1", "2", 2},
      {"LF au debut du remplissage", {"1.5", "\n2\n"}, "1.5", "2", 2},
      {"CR LF au debut du remplissage", {"1.5", "\r\n2\n"}, "1.5", "2", 2},
      {"CR seul au debut, LF plus loin", {"1.5", "\r2\n3\n"}, "1.5", "2", 2},
      {"blanc avant la fin de ligne", {"1.", "5 x\n2\n"}, "1.5", "2", 2},
      {"deux nombres", {"1.", "5 2.5\n3\n"}, "1.5", "3", 2},
      {"octet 26 avant la fin de ligne", {"1.", "5\x1a\n2\n"}, "1.5", "", 2},
      {"suite de 40 octets", {"1", std::string(40, '0') + "\n2\n"}, "1" + std::string(40, '0'), "2", 2},
      {"tete de 40 octets", {Q40, ".5\n2\n"}, Q40 + ".5", "2", 2},
      {"tete de 32 octets", {Q40.substr(0, 32), ".5\n2\n"}, Q40.substr(0, 32) + ".5", "2", 2},
      {"suite sans fin de ligne", {"1.", "5", "\n2\n"}, "1.5", "2", 3},
      {"suite refusee", {"1.", "x5\n2\n"}, "", "2", 2},
      {"fin d'entree apres la tete", {"-1.5"}, "-1.5", "", 2},
      {"refusee apres la tete", {"1.x"}, "", "", 2},
  };
  for (const CasReelCoupe& C : CAS) {
    RECOMMENCER();
    FAUX.MORCEAUX = C.MORCEAUX;
    FAUX.MORCEAUX[0] = "0\n" + FAUX.MORCEAUX[0];
    PASSER_LA_LIGNE_0();
    const double V = LIRE_REEL();
    EXPECT_EQ(FAUX.LECTURES, C.LECTURES) << C.NOM;
    if (C.JETON.empty()) {
      EXPECT_EQ(PRENDRE_CODE(), 106) << C.NOM;
    } else {
      EXPECT_EQ(PRENDRE_CODE(), 0) << C.NOM;
      EXPECT_EQ(V, *Nombres::CONV_REEL(C.JETON)) << C.NOM;
    }
    SAUTER_FIN_LIGNE();  // a held end of input asks nothing
    EXPECT_EQ(FAUX.LECTURES, C.LECTURES) << C.NOM;
    EXPECT_EQ(LIRE_LIGNE(), C.SUITE) << C.NOM;
    EXPECT_EQ(PRENDRE_CODE(), 0) << C.NOM;
  }
}

// The same number at every place across the end of a 256-byte fill, with
// either line end: the first line's length puts the cut in it at each byte.
TEST_F(Console, ReelCoupeAChaqueOctet) {
  const std::string NOMBRE = "-123.45678901234567e-2";
  for (const std::string FIN : {"\n", "\r\n"}) {
    for (size_t K = 0; K <= NOMBRE.size() + FIN.size(); ++K) {
      RECOMMENCER();
      const std::string AVANT(256 - K - 1, '0');
      ENTREE_TEXTE(AVANT + "\n" + NOMBRE + FIN + "2\n");
      ASSERT_EQ(LIRE_LIGNE(), AVANT);
      SAUTER_FIN_LIGNE();
      EXPECT_EQ(LIRE_REEL(), *Nombres::CONV_REEL(NOMBRE)) << K;
      EXPECT_EQ(PRENDRE_CODE(), 0) << K;
      SAUTER_FIN_LIGNE();
      EXPECT_EQ(LIRE_LIGNE(), "2") << K;
      EXPECT_EQ(FAUX.LECTURES, 2) << K;
      for (size_t D : FAUX.DEMANDES) EXPECT_EQ(D, 256u) << K;
    }
  }
}

TEST_F(Console, JetonTropLongSurDeuxRemplissages) {
  FAUX.MORCEAUX = {std::string(200, '1'), std::string(56, '2') + "\n3\n"};
  EXPECT_EQ(LIRE_ENTIER(), 0);
  EXPECT_EQ(PRENDRE_CODE(), 106);
  RECOMMENCER();
  FAUX.MORCEAUX = {std::string(200, '1'), std::string(55, '0') + "\n"};
  (void)LIRE_REEL();  // 255 bytes: long enough, not too long
  EXPECT_EQ(PRENDRE_CODE(), 0);
}

struct CasLignes {
  const char* NOM;
  std::vector<std::string> MORCEAUX;
  std::vector<std::string> LIGNES;  // line read, then end-of-line skip, in turn
};

TEST_F(Console, LignesEtFinsDeLigne) {
  const std::string LONGUE = std::string(300, 'a') + std::string(300, 'b');
  const CasLignes CAS[] = {
      {"blancs gardes", {"  nom  \r\nsuite\n"}, {"  nom  ", "suite", ""}},
      {"CR LF coupe par un remplissage", {"a\r", "\nb\n"}, {"a", "b", ""}},
      {"LF puis CR: une ligne vide", {"a\n\rb"}, {"a", "", "b", ""}},
      {"CR seul", {"a\rb\r"}, {"a", "b", ""}},
      {"ligne plus longue que le tampon", EN_MORCEAUX(LONGUE + "\nz"), {LONGUE, "z", ""}},
      {"octet 26 dans la ligne", {"x\x1ay\n"}, {"x", "", ""}},
      {"octets gardes tels quels", {"\t\x01\xe9 z\n"}, {"\t\x01\xe9 z", ""}},
      {"fin d'entree", {}, {"", ""}},
  };
  for (const CasLignes& C : CAS) {
    RECOMMENCER();
    FAUX.MORCEAUX = C.MORCEAUX;
    for (size_t I = 0; I < C.LIGNES.size(); ++I) {
      EXPECT_EQ(LIRE_LIGNE(), C.LIGNES[I]) << C.NOM << ", line " << I;
      SAUTER_FIN_LIGNE();
    }
    EXPECT_EQ(PRENDRE_CODE(), 0) << C.NOM;
  }
}

// On its own the skip is the wait for Enter: it drops the rest of the line.
TEST_F(Console, SautDeFinDeLigneJetteLeResteDeLaLigne) {
  ENTREE_TEXTE("abc def\nX\n");
  SAUTER_FIN_LIGNE();
  EXPECT_EQ(LIRE_LIGNE(), "X");
  RECOMMENCER();
  SAUTER_FIN_LIGNE();  // at the end of input: returns at once
  EXPECT_EQ(PRENDRE_CODE(), 0);
}

enum class TLecture { ENTIER, REEL, LIGNE };

struct CasFinDansLInstruction {
  const char* NOM;
  TLecture LECTURE;
  std::vector<std::string> AVANT;  // the pieces before the end
  std::string VALEUR;              // what the value's read gives, as text
};

// A terminal's end of input is one answer of no bytes; the read after it
// waits for more. A read statement (the value's read, then its line skip)
// that meets it ends there: its skip does not ask the platform again. The
// statement after it asks, be it a read and its skip, or the wait for Enter.
TEST_F(Console, FinDEntreeTenueJusquAuBoutDeLInstruction) {
  const std::string LONGUE(256, 'a');
  const CasFinDansLInstruction CAS[] = {
      {"entier, la fin d'abord", TLecture::ENTIER, {}, "0"},
      {"entier apres des lignes vides", TLecture::ENTIER, {"\n \n"}, "0"},
      {"entier coupe par la fin", TLecture::ENTIER, {"12"}, "12"},
      {"entier sur deux remplissages", TLecture::ENTIER, {"  1", "2"}, "12"},
      {"reel coupe par la fin", TLecture::REEL, {"1.5"}, "1.5"},
      {"reel apres une ligne vide", TLecture::REEL, {"\n", "-2"}, "-2"},
      {"ligne, la fin d'abord", TLecture::LIGNE, {}, ""},
      {"ligne coupee par la fin", TLecture::LIGNE, {"nom"}, "nom"},
      {"ligne sur deux remplissages", TLecture::LIGNE, {LONGUE, "b"}, LONGUE + "b"},
  };
  for (const CasFinDansLInstruction& C : CAS) {
    for (const bool ATTENTE : {false, true}) {
      const std::string NOM = std::string(C.NOM) + (ATTENTE ? ", then the wait for Enter" : ", then a line");
      RECOMMENCER();
      FAUX.MORCEAUX = C.AVANT;
      FAUX.MORCEAUX.push_back("");  // the end, once
      FAUX.MORCEAUX.push_back("7\n");
      const int LUES = static_cast<int>(C.AVANT.size()) + 1;
      switch (C.LECTURE) {
        case TLecture::ENTIER:
          EXPECT_EQ(std::to_string(LIRE_ENTIER()), C.VALEUR) << NOM;
          break;
        case TLecture::REEL:
          EXPECT_EQ(LIRE_REEL(), *Nombres::CONV_REEL(C.VALEUR)) << NOM;
          break;
        case TLecture::LIGNE:
          EXPECT_EQ(LIRE_LIGNE(), C.VALEUR) << NOM;
          break;
      }
      EXPECT_EQ(PRENDRE_CODE(), 0) << NOM;
      EXPECT_EQ(FAUX.LECTURES, LUES) << NOM;
      SAUTER_FIN_LIGNE();
      EXPECT_EQ(FAUX.LECTURES, LUES) << NOM << ": the statement's skip asked again";
      if (ATTENTE) {
        SAUTER_FIN_LIGNE();  // takes the line "7" whole
        EXPECT_EQ(FAUX.LECTURES, LUES + 1) << NOM;
        EXPECT_EQ(LIRE_LIGNE(), "") << NOM;  // the platform's own end, asked for
        EXPECT_EQ(FAUX.LECTURES, LUES + 2) << NOM;
      } else {
        EXPECT_EQ(LIRE_LIGNE(), "7") << NOM;
        EXPECT_EQ(FAUX.LECTURES, LUES + 1) << NOM;
        SAUTER_FIN_LIGNE();  // its LF is in the buffer
        EXPECT_EQ(FAUX.LECTURES, LUES + 1) << NOM;
      }
      EXPECT_EQ(PRENDRE_CODE(), 0) << NOM;
    }
  }
}

// A refused refill is no end of input: once its code is taken, the skip
// reads on. Each read, refused at once or in the middle of its token.
TEST_F(Console, LectureRefuseeNEstPasUneFinTenue) {
  const struct {
    const char* NOM;
    TLecture LECTURE;
    std::vector<std::string> AVANT;  // the pieces before the refused read
  } CAS[] = {
      {"entier", TLecture::ENTIER, {}},
      {"entier au milieu du jeton", TLecture::ENTIER, {"12"}},
      {"reel apres une ligne vide", TLecture::REEL, {"\n"}},
      {"ligne", TLecture::LIGNE, {}},
      {"ligne au milieu", TLecture::LIGNE, {"nom"}},
  };
  for (const auto& C : CAS) {
    RECOMMENCER();
    FAUX.MORCEAUX = C.AVANT;
    FAUX.MORCEAUX.push_back("x\n");
    FAUX.LECTURE_REFUSEE_A = static_cast<int>(C.AVANT.size());
    FAUX.CODE_LECTURE = 161;
    switch (C.LECTURE) {
      case TLecture::ENTIER: (void)LIRE_ENTIER(); break;
      case TLecture::REEL: (void)LIRE_REEL(); break;
      case TLecture::LIGNE: (void)LIRE_LIGNE(); break;
    }
    EXPECT_EQ(PRENDRE_CODE(), 161) << C.NOM;
    SAUTER_FIN_LIGNE();  // takes the line "x"
    EXPECT_EQ(FAUX.LECTURES, FAUX.LECTURE_REFUSEE_A + 2) << C.NOM;
    EXPECT_EQ(LIRE_LIGNE(), "") << C.NOM;
    EXPECT_EQ(PRENDRE_CODE(), 0) << C.NOM;
  }
}

// A held end lasts until the stream is read again: a read that refills
// before the skip (no statement does; the file reader may) ends it, and the
// skip at a used-up buffer asks.
TEST_F(Console, FinTenueJusquALaLectureSuivante) {
  FAUX.MORCEAUX = {"", "5\n"};
  EXPECT_EQ(LIRE_ENTIER(), 0);
  EXPECT_EQ(LIRE_ENTIER(), 5);
  SAUTER_FIN_LIGNE();  // the LF after 5
  EXPECT_EQ(FAUX.LECTURES, 2);
  SAUTER_FIN_LIGNE();
  EXPECT_EQ(FAUX.LECTURES, 3);
  EXPECT_EQ(PRENDRE_CODE(), 0);
}

// The wait for Enter is a statement of its own: each one that meets the end
// asks the platform for it, and one end does not serve the next.
TEST_F(Console, AttentesSuccessivesDemandentChacune) {
  FAUX.MORCEAUX = {"", "", "x\n"};
  SAUTER_FIN_LIGNE();
  SAUTER_FIN_LIGNE();
  EXPECT_EQ(FAUX.LECTURES, 2);
  EXPECT_EQ(LIRE_LIGNE(), "x");
  EXPECT_EQ(FAUX.LECTURES, 3);
  EXPECT_EQ(PRENDRE_CODE(), 0);
}

struct CasErreurLecture {
  int32_t SYSTEME;  // the platform's answer
  int32_t CODE;     // the code reported
  const char* MESSAGE;
};

// A refused read, with the system's number; a refusal without a number, or
// with one beyond the 16-bit codes, is still a failure.
TEST_F(Console, LectureRefusee) {
  const CasErreurLecture CAS[] = {
      {6, 6, "Invalid file handle"},
      {161, 161, "Unknown Run-Time error : 161"},
      {0, 161, "Unknown Run-Time error : 161"},
      {65536, 65535, "Unknown Run-Time error : 65535"},
      {70000, 65535, "Unknown Run-Time error : 65535"},
  };
  for (const CasErreurLecture& C : CAS) {
    RECOMMENCER();
    FAUX.LECTURE_REFUSEE_A = 0;
    FAUX.CODE_LECTURE = C.SYSTEME;
    EXPECT_EQ(LIRE_ENTIER(), 0);
    EXPECT_EQ(ETAT.CODE_ES, C.CODE);
    // While the code is pending, nothing reads or writes.
    (void)LIRE_REEL();
    (void)LIRE_LIGNE();
    SAUTER_FIN_LIGNE();
    ECRIRE_TEXTE("x");
    FIN_ECRITURE();
    EXPECT_EQ(FAUX.LECTURES, 1);
    EXPECT_TRUE(FAUX.ECRITS.empty());
    try {
      IOCHECK();
      ADD_FAILURE() << "no failure for code " << C.CODE;
    } catch (const EInOutError& E) {
      EXPECT_EQ(E.Code, C.CODE);
      EXPECT_EQ(E.Message, C.MESSAGE);
    }
  }
}

// A refused refill in the middle of a token reports the refusal, not 106.
TEST_F(Console, LectureRefuseeAuMilieuDuJeton) {
  FAUX.MORCEAUX = {"12"};
  FAUX.LECTURE_REFUSEE_A = 1;
  FAUX.CODE_LECTURE = 161;
  (void)LIRE_REEL();
  EXPECT_EQ(PRENDRE_CODE(), 161);
}

TEST_F(Console, EcrituresRemisesEnFinDInstruction) {
  ECRIRE_TEXTE("n");
  ECRIRE_TEXTE(" = ");
  EXPECT_TRUE(FAUX.ECRITS.empty());
  FIN_ECRITURE();
  ASSERT_EQ(FAUX.ECRITS.size(), 1u);
  EXPECT_EQ(FAUX.ECRITS[0], "n = ");
  FIN_ECRITURE();  // nothing waiting: nothing handed over
  EXPECT_EQ(FAUX.ECRITS.size(), 1u);

  const std::string T(300, 'x');
  ECRIRE_TEXTE(T);  // a full buffer goes at once, the rest at the end of the statement
  ASSERT_EQ(FAUX.ECRITS.size(), 2u);
  EXPECT_EQ(FAUX.ECRITS[1].size(), 256u);
  FIN_ECRITURE();
  ASSERT_EQ(FAUX.ECRITS.size(), 3u);
  EXPECT_EQ(FAUX.ECRITS[2].size(), 44u);
  EXPECT_EQ(PRENDRE_CODE(), 0);
}

// A statement of one piece makes the writes that appending it and ending the
// statement make, whatever the buffer holds before and however long the
// piece: empty, short, 256 bytes (one block), 257 and 600 (blocks and a rest).
TEST_F(Console, InstructionDUnMorceauCommeAjoutPuisFin) {
  for (size_t AVANT : {size_t(0), size_t(3), size_t(255)}) {
    for (size_t L : {size_t(0), size_t(1), size_t(9), size_t(255), size_t(256), size_t(257), size_t(600)}) {
      std::string MORCEAU;
      for (size_t I = 0; I < L; ++I) MORCEAU += static_cast<char>('a' + I % 26);
      const std::string DEBUT(AVANT, '#');
      FAUX.ECRITS.clear();
      ECRIRE_TEXTE(DEBUT);
      ECRIRE_TEXTE(MORCEAU);
      FIN_ECRITURE();
      const std::vector<std::string> ATTENDU = FAUX.ECRITS;
      FAUX.ECRITS.clear();
      ECRIRE_TEXTE(DEBUT);
      ECRIRE_TEXTE_FIN(MORCEAU);
      EXPECT_EQ(FAUX.ECRITS, ATTENDU) << AVANT << " bytes waiting, piece of " << L;
      EXPECT_EQ(ETAT.SORTIE.FIN, 0) << AVANT << " " << L;
      EXPECT_EQ(PRENDRE_CODE(), 0);
    }
  }
}

TEST_F(Console, InstructionDUnMorceauRefuseeOuEnAttente) {
  FAUX.ECRITURE_REFUSEE = true;
  ECRIRE_TEXTE_FIN("case 0 = ");
  EXPECT_EQ(PRENDRE_CODE(), 101);
  FAUX.ECRITURE_REFUSEE = false;
  ETAT.CODE_ES = 106;  // an earlier failure not yet checked: nothing goes out
  ECRIRE_TEXTE_FIN("case 1 = ");
  EXPECT_TRUE(FAUX.ECRITS.empty());
  EXPECT_EQ(PRENDRE_CODE(), 106);
}

TEST_F(Console, FormesEcrites) {
  ECRIRE_TEXTE("case ");
  ECRIRE_ENTIER(-7);
  ECRIRE_TEXTE(" = ");
  ECRIRE_REEL(1.5);
  ECRIRE_FIN_LIGNE();
  ECRIRE_ENTIER(0);
  ECRIRE_REEL(-2.0);
  FIN_ECRITURE();
  EXPECT_EQ(TOUT_ECRIT(), "case -7 =  1.5000000000000000E+000\r\n0-2.0000000000000000E+000");
}

// A refused write is "Disk Full" whatever number came with it: none, one
// that cut to 16 bits would read 0, or any other.
TEST_F(Console, EcritureRefuseeDonneDisquePlein) {
  for (int32_t SYSTEME : {101, 0, 65536, 70000, 5}) {
    RECOMMENCER();
    FAUX.ECRITURE_REFUSEE = true;
    FAUX.CODE_ECRITURE = SYSTEME;
    ECRIRE_TEXTE("n = ");
    EXPECT_EQ(ETAT.CODE_ES, 0);  // still in the buffer
    FIN_ECRITURE();
    try {
      IOCHECK();
      ADD_FAILURE() << "no failure for " << SYSTEME;
    } catch (const EInOutError& E) {
      EXPECT_EQ(E.Code, 101) << SYSTEME;
      EXPECT_EQ(E.Message, "Disk Full") << SYSTEME;
    }
  }
}

}  // namespace
