// The hand effectors as content sets them, and the solve: each hand goes from its bone's rest pose
// towards its target by the effector's weights (clamped to 0..1), and rests without a target.

#include "platform/ik/FullBodyBipedIK.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/reflect/Registry.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;
using zv::FullBodyBipedIK;
using zvtest::TestWorld;

// A character at (0, 0, 0) whose left hand bone sits deep in its rig at (-0.5, 1, 0) and whose
// right hand has no bone, and a target at (1.5, 1, 2) turned 90 degrees about y.
json Character(const json& leftEffector, const json& rightEffector) {
  json rig = json::parse(R"([{
    "name": "Armature", "children": [{
      "name": "Spine", "position": [0, 1, 0], "children": [{
        "name": "LeftHand", "position": [-0.5, 0, 0] }] }] }])");
  json ik = {{"type", "FullBodyBipedIK"},
             {"leftHandEffector", leftEffector},
             {"rightHandEffector", rightEffector}};
  return {{{"name", "Teacher"}, {"components", {ik}}, {"children", rig}},
          {{"name", "Chalk"}, {"position", {1.5, 1, 2}}, {"rotation", {0, 90, 0}}}};
}

json Effector(float positionWeight, float rotationWeight = 0.0f, bool withTarget = true) {
  json e = {{"positionWeight", positionWeight}, {"rotationWeight", rotationWeight}};
  if (withTarget) e["target"] = {{"ref", "Chalk"}};
  return e;
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(FullBodyBipedIK, EachHandGoesFromRestTowardsItsTargetByItsClampedWeight) {
  const glm::vec3 leftRest(-0.5f, 1.0f, 0.0f);
  const glm::vec3 rightRest(0.0f);  // no bone: the object's own position
  const glm::vec3 target(1.5f, 1.0f, 2.0f);
  const struct {
    float weight;
    float applied;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {1.5f, 1.0f}};
  for (const auto& c : cases) {
    TestWorld tw;
    tw.Load(Character(Effector(c.weight), Effector(c.weight)));
    tw.Frames(1);
    const auto* ik = tw.Get<FullBodyBipedIK>("Teacher");
    const std::string what = "weight " + std::to_string(c.weight);
    ExpectNear(ik->solvedLeftHand(), glm::mix(leftRest, target, c.applied), what);
    ExpectNear(ik->solvedRightHand(), glm::mix(rightRest, target, c.applied), what);
    EXPECT_EQ(ik->leftHandEffector.positionWeight, c.weight) << "the set value is kept as set";
  }
}

TEST(FullBodyBipedIK, AHandWithoutATargetRestsWhateverItsWeight) {
  TestWorld tw;
  tw.Load(Character(Effector(1.0f, 1.0f, false), Effector(1.0f)));
  tw.Frames(1);
  auto* ik = tw.Get<FullBodyBipedIK>("Teacher");
  ExpectNear(ik->solvedLeftHand(), {-0.5f, 1.0f, 0.0f}, "no target");
  ExpectNear(ik->solvedRightHand(), {1.5f, 1.0f, 2.0f}, "targeted");

  // A destroyed target counts as none.
  tw->Destroy(tw.Find("Chalk"));
  tw.Frames(2);
  ExpectNear(ik->solvedRightHand(), {0.0f, 0.0f, 0.0f}, "target destroyed");
}

TEST(FullBodyBipedIK, TheSolveFollowsMovesOfTheFrameAndNeverMovesTheBones) {
  TestWorld tw;
  tw.Load(Character(Effector(1.0f, 0.5f), Effector(0.0f)));
  auto* ik = tw.Get<FullBodyBipedIK>("Teacher");
  ExpectNear(ik->solvedLeftHand(), {1.5f, 1.0f, 2.0f}, "solved when enabled");

  zv::Transform* bone = ik->leftHandBone();
  ASSERT_NE(bone, nullptr);
  EXPECT_EQ(bone->gameObject()->Path(), "Teacher/Armature/Spine/LeftHand");
  EXPECT_EQ(ik->rightHandBone(), nullptr);

  // The character walks and the target moves during the frame's updates.
  tw.Find("Teacher")->transform()->SetPosition({0.0f, 0.0f, 1.0f});
  tw.Find("Chalk")->transform()->SetPosition({3.0f, 1.0f, 0.0f});
  tw.Frames(1);
  ExpectNear(ik->solvedLeftHand(), {3.0f, 1.0f, 0.0f}, "left");
  ExpectNear(ik->solvedRightHand(), {0.0f, 0.0f, 1.0f}, "right rests at the moved object");
  ExpectNear(bone->position(), {-0.5f, 1.0f, 1.0f}, "the bone stays where its rig puts it");

  // Half the rotation weight turns the hand half way to the target's 90 degrees.
  const glm::vec3 euler = zv::EulerFromQuat(ik->solvedLeftHandRotation());
  EXPECT_NEAR(euler.y, 45.0f, 1e-3f);
}

TEST(FullBodyBipedIK, ContentNamesTheEffectorsAndTheSolvedHandsAreReadOnly) {
  TestWorld tw;
  tw.Load(Character(Effector(0.25f), Effector(0.0f)));
  tw.Frames(1);
  const auto* ik = tw.Get<FullBodyBipedIK>("Teacher");
  EXPECT_EQ(ik->leftHandEffector.target.Get(), tw.Find("Chalk")->transform());
  EXPECT_EQ(ik->leftHandEffector.positionWeight, 0.25f);

  const zv::FieldInfo* solved = zv::Registry::Get().FindField(*ik, "solvedLeftHand");
  ASSERT_NE(solved, nullptr);
  EXPECT_TRUE(solved->readOnly);
  EXPECT_EQ(solved->print(ik), "(0, 1, 0.5)");

  zv::ContentErrors errors;
  json bad = Character(Effector(0.0f), {{"positionWeight", "full"}});
  bad[0]["components"][0]["solvedRightHand"] = {0, 0, 0};
  EXPECT_EQ(tw.Build(bad, errors, "Bad"), nullptr);
  ASSERT_EQ(errors.size(), 2u) << zvtest::Describe(errors);
  EXPECT_EQ(errors[0].path, "/objects/0/components/0/rightHandEffector/positionWeight");
  EXPECT_THAT(errors[1].message, ::testing::HasSubstr("read only"));
}

}  // namespace
