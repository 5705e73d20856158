// Routine names for the report, from the linkage names that the debug
// information gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/NomRoutine.h"

namespace {

TEST(PlateformeNoms, FinDuNomDemele) {
  const struct {
    const char* DEMELE;
    const char* NOM;
  } CAS[] = {
      {"UTableau::PRODCROISE(UTableau::TTableau const&, UTableau::TTableau const&)", "UTableau::PRODCROISE"},
      {"X::F(int) const", "X::F"},
      {"X::operator()(int) const", "X::operator()"},
      {"X::operator[](long)", "X::operator[]"},
      {"F(int) [clone .constprop.0]", "F"},
      {"F(int) [clone .isra.0] [clone .cold]", "F"},
      {"G(void (*)(int))", "G"},
      {"F(int (&) [3])", "F"},  // an array's " [" inside the list is no clone suffix
      {"F(char (*) [4], int)", "F"},
      {"DIALOGUE()::{lambda()#1}::operator()() const", "DIALOGUE()::{lambda()#1}::operator()"},
      {"std::vector<int, std::allocator<int> >::push_back(int const&)",
       "std::vector<int, std::allocator<int> >::push_back"},
      {"sans_parametres", "sans_parametres"},
      {"sans_parametres [clone .cold]", "sans_parametres"},  // the suffix goes even with no list to cut
      {"G [clone .part.0] [clone .cold]", "G"},
      {"T[3]", "T[3]"},  // brackets that are no clone suffix stay
      {"[3]", "[3]"},    // nor brackets that open the name
      {" [clone .cold]", ""},  // a suffix with nothing before its blank leaves nothing
      {"]", "]"},        // a closing bracket alone, with nothing before it to open it
      {"X::F)", "X::F)"},  // a ')' that nothing opens: the name as it is
      {"))", "))"},
  };
  for (const auto& C : CAS)
    EXPECT_EQ(std::string(C.DEMELE, PF_FIN_DU_NOM(C.DEMELE, std::strlen(C.DEMELE))), C.NOM) << C.DEMELE;
  // Only the L bytes given are the name: a "[" right after them opens nothing.
  const char SUIVI[] = "F [clone .cold][";
  EXPECT_EQ(std::string(SUIVI, PF_FIN_DU_NOM(SUIVI, std::strlen(SUIVI) - 1)), "F");
}

TEST(PlateformeNoms, NomDeLaRoutine) {
  const struct {
    const char* BRUT;
    const char* NOM;  // nullptr: no name
  } CAS[] = {
      {"_ZN8UTableau10PRODCROISEERKNS_8TTableauES2_", "UTableau::PRODCROISE"},
      {"_ZNK1X1FEi", "X::F"},
      {"_Z1Fi.constprop.0", "F"},
      {"_Z1FRA3_i", "F"},  // F(int (&) [3])
      {"main", "main"},  // a C name as it is
      {"mainCRTStartup", "mainCRTStartup"},
      {"_start", "_start"},  // a C name may begin with "_", only "_Z" is mangled
      {"_Z", nullptr},  // not a whole mangled name
      {"_Zgarbage", nullptr},
      {"", nullptr},
  };
  for (const auto& C : CAS) {
    char NOM[64] = "avant";
    const bool CONNU = PF_NOMMER_ROUTINE(C.BRUT, NOM, sizeof NOM);
    EXPECT_EQ(CONNU, C.NOM != nullptr) << C.BRUT;
    EXPECT_EQ(std::string(NOM), C.NOM != nullptr ? C.NOM : "avant") << C.BRUT;
  }
  EXPECT_FALSE(PF_NOMMER_ROUTINE(nullptr, nullptr, 0));
  // No room at all, not even for the terminator: no name, nothing written.
  for (const char* BRUT : {"main", "_ZNK1X1FEi"}) {
    char ZONE[4] = "###";
    EXPECT_FALSE(PF_NOMMER_ROUTINE(BRUT, ZONE, 0)) << BRUT;
    EXPECT_EQ(std::string(ZONE), "###") << BRUT;
  }
}

// A name longer than the room is cut to it, terminated.
TEST(PlateformeNoms, NomCoupeALaPlace) {
  char NOM[9];
  ASSERT_TRUE(PF_NOMMER_ROUTINE("_ZN8UTableau10PRODCROISEEv", NOM, sizeof NOM));
  EXPECT_EQ(std::string(NOM), "UTableau");
}

// A name of exactly the room's size loses its last character to the
// terminator, and nothing past the room is written.
TEST(PlateformeNoms, NomDeLaTailleExacteDeLaPlace) {
  const struct {
    const char* BRUT;
    const char* NOM;
  } CAS[] = {
      {"_ZN8UTableau10PRODCROISEEv", "UTableau::PRODCROISE"},  // demangled
      {"mainCRTStartup", "mainCRTStartup"},                      // a C name
  };
  for (const auto& C : CAS) {
    const size_t TAILLE = std::strlen(C.NOM);
    char ZONE[64];
    std::memset(ZONE, '#', sizeof ZONE);
    ASSERT_TRUE(PF_NOMMER_ROUTINE(C.BRUT, ZONE, TAILLE)) << C.BRUT;
    EXPECT_EQ(std::string(ZONE), std::string(C.NOM, TAILLE - 1)) << C.BRUT;
    EXPECT_EQ(ZONE[TAILLE], '#') << C.BRUT;
  }
}

}  // namespace
