// The animation track: the heaviest clip's state plays, cross-fading into it, and a clip's path
// moves the animator's object in world space.

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/engine/Transform.h"
#include "platform/sequencer/AnimationTrack.h"
#include "sequencer/SequencerFixture.h"

namespace {

using Json = nlohmann::json;

class AnimationTrack : public zvtest::SequencerFixture {
 protected:
  void SetUp() override {
    SequencerFixture::SetUp();
    // Walk and Wave differ from the default Idle, so seeing either means that the track chose it.
    // The states loop, so a clip may run longer than the one second a state lasts.
    tw.content().Asset("animators/Walker.controller.json",
                       {{"type", "AnimatorController"},
                        {"default", "Idle"},
                        {"states",
                         {{{"name", "Idle"}, {"length", 1}, {"loop", true}},
                          {{"name", "Walk"}, {"length", 1}, {"loop", true}},
                          {{"name", "Wave"}, {"length", 1}, {"loop", true}}}}});
  }
  zv::CutscenePlayer* SpawnWalker(const Json& clips) {
    // The binding's key is the track's name, "Player"; it leads the track to the Animator on Hero.
    return Spawn({{"tracks", {{{"name", "Player"}, {"kind", "Animation"}, {"clips", clips}}}}},
                 {{"bindings", {{"Player", {{"ref", "Hero"}, {"component", "Animator"}}}}}},
                 {{{"name", "Hero"},
                   {"components",
                    {{{"type", "Animator"},
                      {"controller", {{"asset", "animators/Walker.controller.json"}}}}}}}});
  }
};

TEST_F(AnimationTrack, TheHeaviestClipsStatePlaysAndThePathMovesTheObject) {
  // A path key is time, x, y, z and heading in degrees. From z = 2 at 0 s to z = -2 at 4 s the
  // object moves one unit a second, so z is 1 after the first second.
  auto* d = SpawnWalker({{{"start", 0},
                          {"duration", 4},
                          {"state", "Walk"},
                          {"path", {{0, 0, 0, 2, 180}, {4, 0, 0, -2, 180}}}},
                         {{"start", 3}, {"duration", 2}, {"state", "Wave"}}});
  auto* hero = tw.Get<zv::Animator>("Hero");
  d->Play();
  tw.Seconds(1);
  EXPECT_EQ(hero->currentStateName(), "Walk");
  const glm::vec3 p = hero->transform()->position();
  EXPECT_NEAR(p.z, 1.0f, 0.05f);
  EXPECT_NEAR(hero->transform()->forward().z, -1.0f, 1e-4) << "heading 180 degrees";
  // Past the middle of the cross-fade Wave is the heavier: the animator fades into it.
  tw.Seconds(2.7);
  // At 3.7 s the clips overlap (3 to 4 s) and the middle, 3.5 s, is past. The animator may still
  // be fading, so either answer is right.
  EXPECT_TRUE(hero->isInTransition() || hero->currentStateName() == "Wave");
  // 4.2 s: Walk's clip ended at 4, which leaves Wave alone.
  tw.Seconds(0.5);
  EXPECT_EQ(hero->currentStateName(), "Wave");
}

TEST_F(AnimationTrack, APathHoldsItsEndsAndInterpolatesBetweenKeys) {
  zv::AnimationBehaviour b;
  b.path = {{1, {0, 0, 0}, 0}, {3, {2, 0, 4}, 90}};
  const struct {
    double t;
    glm::vec3 p;
    float yaw;
  } cases[] = {{0, {0, 0, 0}, 0}, {2, {1, 0, 2}, 45}, {5, {2, 0, 4}, 90}};
  for (const auto& c : cases) {
    glm::vec3 p;
    float yaw = 0;
    ASSERT_TRUE(b.Sample(c.t, p, yaw));
    EXPECT_NEAR(glm::distance(p, c.p), 0.0f, 1e-5) << c.t;
    EXPECT_NEAR(yaw, c.yaw, 1e-4) << c.t;
  }
  glm::vec3 p;
  float yaw = 0;
  // With no keys there is no pose to give, and the result says so.
  EXPECT_FALSE(zv::AnimationBehaviour{}.Sample(1, p, yaw));
}

}  // namespace
