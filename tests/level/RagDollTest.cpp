/*
 * Checks that RagDoll picks a delay from one to four seconds and disables the Animator on its
 * object when that delay is over.
 */
#include "level/RagDoll.h"

#include <gtest/gtest.h>

#include "level/CharacterFixture.h"
#include "platform/animation/Animator.h"

namespace game {
namespace {

class RagDollTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteCharacterContent(tw); }
  zvtest::TestWorld tw;
};

TEST_F(RagDollTest, RagDollStopsTheAnimationBetweenOneAndFourSeconds) {
  tw.Load({{{"name", "Doll"},
            {"components",
             {{{"type", "Animator"}, {"controller", {{"asset", "hero.controller.json"}}}},
              {{"type", "RagDoll"}}}}}});
  tw.Frames(1);
  auto& doll = *tw.Get<RagDoll>("Doll");
  EXPECT_GE(doll.time, 1.0f);
  EXPECT_LE(doll.time, 4.0f);
  // The delay varies, so the waits follow doll.time: first to 0.1 s before it, then to 0.1 s
  // after.
  tw.Seconds(doll.time - 0.1);
  EXPECT_TRUE(tw.Get<zv::Animator>("Doll")->enabled());
  tw.Seconds(0.2);
  EXPECT_FALSE(tw.Get<zv::Animator>("Doll")->enabled());
}

}  // namespace
}  // namespace game
