// People: the pose library gives each state a pose of its own that moves the limbs, and a figure
// follows its animator's state, carries outfit items on its bones and leaves its hair off under
// an outfit's hair.

#include "platform/render/HumanoidModel.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/animation/Animator.h"
#include "platform/render/BoneAttachment.h"
#include "support/TestWorld.h"

namespace {

using zv::HumanoidModel;
using zv::HumanoidPose;
using Bone = HumanoidPose::Bone;

float Swing(const HumanoidPose& p, int bone) {
  return -p.angles[bone].x;
}

TEST(HumanoidPose, EachStateMovesTheLimbsItsOwnWay) {
  const HumanoidPose idle = HumanoidPose::ForState("Idle", 0, 0, false);
  const HumanoidPose stepLeft = HumanoidPose::ForState("Walk", 0.0f, 0, false);
  const HumanoidPose stepRight = HumanoidPose::ForState("Walk", 0.5f, 0, false);
  // Walking: the legs take turns and each arm swings against its leg.
  EXPECT_GT(Swing(stepLeft, Bone::kThighL), 15.0f);
  EXPECT_LT(Swing(stepLeft, Bone::kThighR), -10.0f);
  EXPECT_NEAR(Swing(stepLeft, Bone::kThighL), Swing(stepRight, Bone::kThighR), 0.01f);
  EXPECT_LT(Swing(stepLeft, Bone::kUpperArmL) * Swing(stepLeft, Bone::kThighL), 0.0f);
  EXPECT_NEAR(Swing(HumanoidPose::ForState("Walk", 1.0f, 0, false), Bone::kThighL),
              Swing(stepLeft, Bone::kThighL), 0.01f)
      << "a cycle comes round";

  // Sitting: the hips go down to a chair and the thighs lie level.
  const HumanoidPose sit = HumanoidPose::ForState("Sit", 0, 1, false);
  EXPECT_LT(sit.hips.y, -0.35f);
  EXPECT_NEAR(Swing(sit, Bone::kThighL), 88.0f, 5.0f);
  EXPECT_NEAR(sit.angles[Bone::kShinL].x, 88.0f, 5.0f);

  // Reaching states lift the right arm well above an idle one.
  for (const char* state : {"RaiseHand", "Write", "Point", "Wave"}) {
    EXPECT_GT(Swing(HumanoidPose::ForState(state, 0.2f, 0, false), Bone::kUpperArmR),
              Swing(idle, Bone::kUpperArmR) + 60.0f)
        << state;
  }
  // A state the library has no cycle for stands idle.
  EXPECT_FALSE(HumanoidPose::Knows("Dance"));
  EXPECT_EQ(HumanoidPose::ForState("Dance", 0.3f, 0, false).angles,
            HumanoidPose::ForState("Idle", 0.3f, 0, false).angles);
}

TEST(HumanoidPose, TwelveSeatedVariantsAndClappingOverAnyState) {
  std::set<std::vector<float>> seen;
  for (int variant = 1; variant <= 12; ++variant) {
    const HumanoidPose p = HumanoidPose::ForState("Sit", 0.1f, variant, false);
    std::vector<float> flat;
    for (const glm::vec3& a : p.angles) flat.insert(flat.end(), {a.x, a.y, a.z});
    seen.insert(flat);
    EXPECT_LT(p.hips.y, -0.35f) << "variant " << variant << " still sits";
  }
  EXPECT_EQ(seen.size(), 12u) << "every variant is a pose of its own";
  for (int other : {0, 13, -4}) {
    EXPECT_EQ(HumanoidPose::ForState("Sit", 0.1f, other, false).angles,
              HumanoidPose::ForState("Sit", 0.1f, 1, false).angles)
        << other;
  }

  const HumanoidPose seated = HumanoidPose::ForState("Sit", 0.1f, 3, false);
  const HumanoidPose clapping = HumanoidPose::ForState("Sit", 0.1f, 3, true);
  EXPECT_EQ(clapping.angles[Bone::kThighL], seated.angles[Bone::kThighL]) << "legs stay seated";
  EXPECT_NE(clapping.angles[Bone::kUpperArmL], seated.angles[Bone::kUpperArmL]);
  // The hands meet and part as the clap goes on.
  const auto spread = [](float t) {
    return HumanoidPose::ForState("Idle", t, 0, true).angles[Bone::kUpperArmL].z;
  };
  EXPECT_GT(std::abs(spread(0.0f) - spread(1.0f / 6.0f)), 5.0f);
}

nlohmann::json Figure() {
  return {
      {{"name", "Kid"},
       {"components", {{{"type", "Animator"}, {"controller", {{"asset", "kid.controller.json"}}}}}},
       {"children",
        {{{"name", "Model"},
          {"components", {{{"type", "HumanoidModel"}, {"height", 1.7}}}},
          {"children",
           {{{"name", "Cap"},
             {"active", false},
             {"components",
              {{{"type", "BoneAttachment"}, {"bone", "Head"}, {"replacesHair", true}},
               {{"type", "MeshRenderer"}, {"mesh", "sphere"}}}}},
            {{"name", "Watch"},
             {"position", {0, -0.05, 0}},
             {"components",
              {{{"type", "BoneAttachment"}, {"bone", "HandL"}},
               {{"type", "MeshRenderer"}, {"mesh", "cube"}}}}}}}}}}}};
}

TEST(HumanoidModel, FollowsItsAnimatorAndCarriesOutfitItemsOnItsBones) {
  zvtest::TestWorld tw;
  tw.content().Asset("kid.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "default": "Walk",
    "states": [ { "name": "Walk", "length": 1, "loop": true }, { "name": "Sit", "length": 2, "loop": true } ] })"));
  tw.Load(Figure());
  tw.Frames(1);
  auto* figure = tw.Get<HumanoidModel>("Kid/Model");
  // Over a walk cycle the left foot goes ahead of the body and behind it.
  float ahead = -1.0f;
  float behind = 1.0f;
  for (int i = 0; i < 90; ++i) {
    tw.Frames(1);
    const float z = glm::vec3(figure->BoneMatrix(Bone::kFootL)[3]).z;
    ahead = std::max(ahead, z);
    behind = std::min(behind, z);
  }
  EXPECT_GT(ahead, 0.1f);
  EXPECT_LT(behind, -0.05f);

  // The watch rides on the left hand, wherever the hand goes.
  auto* watch = tw.Get<zv::BoneAttachment>("Kid/Model/Watch");
  const glm::vec3 hand(figure->BoneMatrix(Bone::kHandL)[3]);
  EXPECT_LT(glm::distance(glm::vec3(watch->WorldMatrix()[3]), hand), 0.1f);

  // Sitting down brings the hips down smoothly, not in one jump.
  const float standing = glm::vec3(figure->BoneMatrix(Bone::kHips)[3]).y;
  tw.Get<zv::Animator>("Kid")->CrossFade("Sit", 0.1f);
  tw.Frames(1);
  const float first = glm::vec3(figure->BoneMatrix(Bone::kHips)[3]).y;
  tw.Seconds(1.0);
  const float seated = glm::vec3(figure->BoneMatrix(Bone::kHips)[3]).y;
  EXPECT_LT(seated, standing - 0.35f);
  EXPECT_GT(first, seated + 0.05f);

  // An outfit's hair takes the place of the figure's own.
  const size_t withHair = figure->Parts().size();
  tw.Find("Kid/Model/Cap")->SetActive(true);
  EXPECT_LT(figure->Parts().size(), withHair);
}

// A bone's matrix is asked for alone (the face, a hand), so each must still hang from its own
// parent at its own joint, whatever the pose.
TEST(HumanoidModel, EveryBoneHangsFromItsParentAtItsJoint) {
  zvtest::TestWorld tw;
  tw.content().Asset("kid.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "default": "Walk",
    "states": [ { "name": "Walk", "length": 1, "loop": true } ] })"));
  tw.Load(Figure());
  tw.Frames(20);  // mid-stride: every limb turned
  const auto* figure = tw.Get<HumanoidModel>("Kid/Model");
  for (int b = 1; b < HumanoidPose::kBoneCount; ++b) {
    const glm::mat4 parent = figure->BoneMatrix(HumanoidPose::kParents[b]);
    const glm::vec3 joint(glm::inverse(parent) * figure->BoneMatrix(b)[3]);
    EXPECT_LT(glm::distance(joint, HumanoidPose::kOffsets[b]), 1e-4f) << "bone " << b;
  }
  EXPECT_EQ(figure->BoneMatrix(-1), figure->BoneMatrix(Bone::kHips)) << "out of range: the hips";
}

TEST(HumanoidModel, KeepsItsHeadAnchorAtTheFaceStandingOrSeated) {
  zvtest::TestWorld tw;
  tw.content().Asset("kid.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "default": "Idle",
    "states": [ { "name": "Idle", "length": 1, "loop": true }, { "name": "Sit", "length": 2, "loop": true } ] })"));
  nlohmann::json kid = Figure();
  kid[0]["children"].push_back({{"name", "Head"}, {"position", {0, 2.5, 0}}});
  kid[0]["children"][0]["components"][0]["headAnchor"] = {{"ref", "Kid/Head"}};
  tw.Load(kid);
  tw.Frames(2);
  auto* figure = tw.Get<HumanoidModel>("Kid/Model");
  const zv::Transform* anchor = tw.Find("Kid/Head")->transform();
  // Standing, the face of a 1.7 m figure is a little below the top of her head.
  EXPECT_NEAR(glm::distance(anchor->position(), figure->FacePosition()), 0.0f, 1e-4f);
  EXPECT_NEAR(anchor->position().y, 1.62f, 0.08f);
  const glm::vec3 head(figure->BoneMatrix(Bone::kHead)[3]);
  EXPECT_GT(anchor->position().y, head.y) << "above the neck";
  // Seated, the anchor comes down with her.
  tw.Get<zv::Animator>("Kid")->CrossFade("Sit", 0.1f);
  tw.Seconds(1.0);
  EXPECT_LT(anchor->position().y, 1.3f);
  EXPECT_NEAR(glm::distance(anchor->position(), figure->FacePosition()), 0.0f, 0.05f);
}

}  // namespace
