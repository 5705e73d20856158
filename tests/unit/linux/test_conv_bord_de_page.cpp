// The real text conversion reads nothing outside its text, checked where a
// read outside would fault: each text laid against an inaccessible page,
// ending right before one and starting right after one, on every path. A
// wide load that starts one byte before the text or runs one byte past it
// ends the run in any build, not only under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "nombres/ConvReel.h"

namespace {

// Texts of every length that a path of its own reads, and around it: digits
// alone, a point first, a point text, and the scientific form with 10 to 16
// fraction digits and each size of exponent, signed or not, with an exponent
// mark and no digits too.
std::vector<std::string> TEXTES() {
  std::vector<std::string> t;
  for (size_t n = 1; n <= 26; ++n) {
    std::string chiffres;
    for (size_t i = 0; i < n; ++i) chiffres += char('1' + i % 9);
    for (const char* signe : {"", "-"}) {
      t.push_back(signe + chiffres);
      t.push_back(signe + ("." + chiffres));
      t.push_back(signe + chiffres.substr(0, 1) + "." + chiffres.substr(1));
    }
  }
  for (size_t f = 10; f <= 16; ++f)
    for (const char* exposant : {"e5", "E-17", "e+308", "E125", "e-300", "e", "E+"})
      for (const char* signe : {"", "-", "+"})
        t.push_back(signe + std::string("7.") + std::string("1234567890123456").substr(0, f) + exposant);
  return t;
}

// Two readable pages between two that are not.
class PagesGardees {
 public:
  PagesGardees() {
    PAGE = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* P = mmap(nullptr, 4 * PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (P == MAP_FAILED) return;
    BASE = static_cast<char*>(P);
    if (mprotect(BASE, PAGE, PROT_NONE) != 0 || mprotect(BASE + 3 * PAGE, PAGE, PROT_NONE) != 0) {
      munmap(BASE, 4 * PAGE);
      BASE = nullptr;
    }
  }
  ~PagesGardees() {
    if (BASE != nullptr) munmap(BASE, 4 * PAGE);
  }
  bool PRETES() const { return BASE != nullptr; }
  // The text copied so that it ends where the readable pages end.
  std::string_view CONTRE_LA_FIN(const std::string& T) const {
    char* D = BASE + 3 * PAGE - T.size();
    std::memcpy(D, T.data(), T.size());
    return std::string_view(D, T.size());
  }
  // The text copied so that it starts where the readable pages start.
  std::string_view CONTRE_LE_DEBUT(const std::string& T) const {
    char* D = BASE + PAGE;
    std::memcpy(D, T.data(), T.size());
    return std::string_view(D, T.size());
  }

 private:
  size_t PAGE = 0;
  char* BASE = nullptr;
};

TEST(ConvReelBordDePage, RienNEstLuHorsDuTexte) {
  const PagesGardees G;
  ASSERT_TRUE(G.PRETES());
  for (const std::string& T : TEXTES()) {
    const uint64_t ATTENDU = Nombres::CONV_REEL_BITS(T);
    for (const std::string_view V : {G.CONTRE_LA_FIN(T), G.CONTRE_LE_DEBUT(T)}) {
      for (const Nombres::TVoieConv& VOIE : Nombres::VOIES_CONV_REEL())
        ASSERT_EQ(VOIE.CONV(V), ATTENDU) << VOIE.NOM << " [" << T << "]";
      ASSERT_EQ(Nombres::CONV_REEL_BITS(V), ATTENDU) << "[" << T << "]";
    }
  }
}

}  // namespace
