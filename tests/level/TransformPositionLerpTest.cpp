/*
 * Checks a component that makes an object follow a named bone of a character. StartLerp(true)
 * picks the animator and the bone, then the object glides there over about a second and stays on
 * it with its offsets; StartLerp(false) ends the following. The character comes from the
 * GameManager's Player, so the level has to hold both. The fixture also captures the log, because
 * a missing bone shows up only as a warning and a fallback to the character itself.
 */
#include "level/TransformPositionLerp.h"

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// The player "Hero" stands at (2, 0, 0) turned 90 degrees; her rig has a "RightHand" right under
// the model and another one deeper in an arm listed first; "Cup" on a "Table" follows a bone.
nlohmann::json Level(const std::string& bone, bool makeChild) {
  // The deep hand sits at height 5 and the shallow one at 1, so following the wrong one misses by
  // metres. The cup names no animator, which leaves it to be found through the player.
  return {{{"name", "GameManager"},
           {"components", {{{"type", "GameManager"}, {"Player", {{"ref", "Hero"}}}}}}},
          {{"name", "Hero"},
           {"position", {2, 0, 0}},
           {"rotation", {0, 90, 0}},
           {"components", {{{"type", "Animator"}}}},
           {"children",
            {{{"name", "Model"},
              {"children",
               {{{"name", "Arm"},
                 {"children",
                  {{{"name", "Deep"},
                    {"children", {{{"name", "RightHand"}, {"position", {0, 5, 0}}}}}}}}},
                {{"name", "RightHand"}, {"position", {0, 1, 0.5}}}}}}}}},
          {{"name", "Table"},
           {"position", {-3, 0, 0}},
           {"children",
            {{{"name", "Cup"},
              {"components",
               {{{"type", "TransformPositionLerp"},
                 {"IsPlayer", true},
                 {"MakeChild", makeChild},
                 {"BoneToFollow", bone},
                 {"PositionOffset", {0, 0.1, 0}},
                 {"RotationOffset", {0, 0, 30}}}}}}}}}};
}

class TransformPositionLerpTest : public ::testing::Test {
 protected:
  // The level is loaded with the given bone name, and a frame passes before the component is
  // handed out, so that it has started before StartLerp is called.
  TransformPositionLerp& Load(const std::string& bone, bool makeChild = false) {
    tw.Load(Level(bone, makeChild));
    tw.Frames(1);
    return *tw.Get<TransformPositionLerp>("Table/Cup");
  }
  glm::vec3 Cup() { return cup()->transform()->position(); }
  // With MakeChild the cup moves from the Table to the Hero, so both places are searched. Not to
  // be confused with Cup(), which returns its position.
  TransformPositionLerp* cup() {
    zv::GameObject* o = tw.Find("Table/Cup");
    return o ? o->GetComponent<TransformPositionLerp>() : tw.Get<TransformPositionLerp>("Hero/Cup");
  }
  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(TransformPositionLerpTest, GlidesOntoTheNearestBoneOfThatNameAndSitsOnItAfterASecond) {
  TransformPositionLerp& lerp = Load("RightHand");
  lerp.StartLerp(true);
  EXPECT_EQ(lerp.m_Animator.Get(), tw.Get<zv::Animator>("Hero")) << "the player's animator";
  // The hero's quarter turn carries the hand's local z of 0.5 onto x, so the hand is at (2.5, 1,
  // 0) and the first target at (2.5, 1.1, 0).
  const glm::vec3 hand = tw.Find("Hero/Model/RightHand")->transform()->position();
  // The offset is in the cup's own frame, unturned on the first frame.
  const glm::vec3 firstTarget = hand + glm::vec3(0, 0.1f, 0);

  // The rate ramps up from 0: the first frame covers dt x 1000 x dt of the way.
  const glm::vec3 start = Cup();
  tw.Frames(1);
  const float dt = 1.0f / 60.0f;
  // With dt 1/60 the share is 1000/3600, about 0.278. From x -3 towards 2.5 that is a move of
  // about 1.53, to roughly -1.47.
  EXPECT_NEAR(glm::distance(Cup(), start + (firstTarget - start) * (dt * 1000.0f * dt)), 0.0f,
              1e-3f);

  tw.Seconds(1.1);
  const glm::quat expected =
      tw.Find("Hero")->transform()->rotation() * zv::QuatFromEuler(glm::vec3(0, 0, 30));
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(cup()->transform()->rotation(), expected)), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(Cup(), hand + expected * glm::vec3(0, 0.1f, 0)), 0.0f, 1e-3f)
      << "on the shallow hand, not the deep one";
  EXPECT_TRUE(log.Entries().empty()) << log.Dump();

  lerp.StartLerp(false);
  const glm::vec3 stopped = Cup();
  // The hero moves one unit after the stop, so a cup that still followed would be seen to move.
  tw.Find("Hero")->transform()->Translate({1, 0, 0});
  tw.Frames(3);
  EXPECT_EQ(Cup(), stopped) << "following is off";
}

TEST_F(TransformPositionLerpTest, MakeChildCarriesItUnderTheCharacterAndBackToItsOwnParent) {
  TransformPositionLerp& lerp = Load("RightHand", /*makeChild=*/true);
  lerp.StartLerp(true);
  EXPECT_EQ(lerp.transform()->parent(), tw.Find("Hero")->transform());
  // The old parent is remembered in currentParent, and that is where StartLerp(false) returns the
  // cup.
  EXPECT_EQ(lerp.currentParent.Get(), tw.Find("Table")->transform());
  lerp.StartLerp(false);
  EXPECT_EQ(lerp.transform()->parent(), tw.Find("Table")->transform());
}

TEST_F(TransformPositionLerpTest, ABoneThatIsNotThereIsAWarningOncePerFollow) {
  TransformPositionLerp& lerp = Load("LeftHand");
  lerp.StartLerp(true);
  // More than 70 frames pass here, and the missing bone must still be reported only once.
  tw.Seconds(1.2);
  const glm::vec3 offset = cup()->transform()->rotation() * glm::vec3(0, 0.1f, 0);
  EXPECT_NEAR(glm::distance(Cup(), glm::vec3(2, 0, 0) + offset), 0.0f, 1e-3f)
      << "the character itself";
  const std::string warning =
      "TransformPositionLerp on Table/Cup: Hero has no bone named \"LeftHand\"; following the "
      "character itself";
  EXPECT_EQ(log.Count(zv::LogLevel::Warning, warning), 1) << log.Dump();
  // No stop comes before this second start, so StartLerp(true) by itself must allow the warning
  // again.
  lerp.StartLerp(true);
  tw.Frames(2);
  EXPECT_EQ(log.Count(zv::LogLevel::Warning, warning), 2) << "said again for a new follow";
}

}  // namespace
}  // namespace game
