// The memory set aside for raising: every raise gives it back before it
// throws, and so does a refused allocation before the runtime's std::bad_alloc,
// so that the thrown object finds memory when the heap has none left.
#include <gtest/gtest.h>

#include <new>

#include "failure/Exceptions.h"
#include "failure/Lever.h"
#include "failure/Reserve.h"
#include "platform/Codes.h"

namespace {

class ReserveDEchec : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(RESERVE_PRENDRE()); }
  // Held again for the tests that follow, as at start-up.
  void TearDown() override { RESERVE_PRENDRE(); }
};

TEST_F(ReserveDEchec, ChaqueLeveeLaRendAvantDeLancer) {
  const struct {
    const char* NOM;
    void (*LEVER)();
  } CAS[] = {
      {"memory", [] { LEVER_CODE(CODE_MEMOIRE); }},
      {"range", [] { LEVER_CODE(CODE_INTERVALLE); }},
      {"input/output", [] { LEVER_CODE(CODE_ENTREE_INVALIDE); }},
      {"conversion", [] { LEVER_CONVERSION("\"x\" is an invalid float"); }},
  };
  for (const auto& C : CAS) {
    ASSERT_TRUE(RESERVE_PRENDRE()) << C.NOM;
    ASSERT_TRUE(RESERVE_TENUE()) << C.NOM;
    EXPECT_THROW(C.LEVER(), Exception) << C.NOM;
    EXPECT_FALSE(RESERVE_TENUE()) << C.NOM;
  }
}

// What operator new calls when the heap refuses it (called here directly: a
// request that the heap refuses would end a sanitizer build's run instead).
TEST_F(ReserveDEchec, AllocationRefuseeLaRend) {
  ASSERT_TRUE(RESERVE_TENUE());
  const std::new_handler GESTIONNAIRE = std::get_new_handler();
  ASSERT_NE(GESTIONNAIRE, nullptr);
  EXPECT_THROW(GESTIONNAIRE(), std::bad_alloc);
  EXPECT_FALSE(RESERVE_TENUE());
}

}  // namespace
