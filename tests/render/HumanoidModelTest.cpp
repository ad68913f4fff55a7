// People: the pose library gives each state a pose of its own that moves the limbs, and a figure
// follows its animator's state, carries outfit items on its bones and leaves its hair off under
// an outfit's hair.

#include "platform/render/HumanoidModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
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
  tw.Get<zv::BoneAttachment>("Kid/Model/Cap")->SetEnabled(false);
  EXPECT_EQ(figure->Parts().size(), withHair) << "a cap that is switched off leaves the hair";
  // An item kept under another item (the cap under the watch, say) still counts.
  tw.Get<zv::BoneAttachment>("Kid/Model/Cap")->SetEnabled(true);
  tw.Find("Kid/Model/Cap")->transform()->SetParent(tw.Find("Kid/Model/Watch")->transform());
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

// A joint composed from the general axis-angle rotations about the bone's axes, in full 4x4
// products: what a bone's matrix must equal, entry for entry.
glm::mat4 FullJoint(const glm::mat4& parent, const HumanoidPose& pose, int b) {
  glm::vec3 offset = HumanoidPose::kOffsets[b];
  if (b == Bone::kHips) offset += pose.hips;
  const glm::vec3 a = glm::radians(pose.angles[b]);
  const glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), a.y, glm::vec3(0, 1, 0)) *
                             glm::rotate(glm::mat4(1.0f), a.x, glm::vec3(1, 0, 0)) *
                             glm::rotate(glm::mat4(1.0f), a.z, glm::vec3(0, 0, 1));
  return parent * glm::translate(glm::mat4(1.0f), offset) * rotation;
}

TEST(HumanoidModel, BoneMatricesEqualTheFullRotationProducts) {
  zvtest::TestWorld tw;
  tw.content().Asset("kid.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "default": "Walk",
    "parameters": [ { "name": "pose", "kind": "int", "default": 7 } ],
    "states": [ { "name": "Walk", "length": 1, "loop": true }, { "name": "Run", "length": 0.7, "loop": true },
                { "name": "Sit", "length": 2, "loop": true }, { "name": "Wave", "length": 1.3, "loop": true } ] })"));
  nlohmann::json kid = Figure();
  kid[0]["children"][0]["components"][0]["height"] = 1.55;
  tw.Load(kid);
  auto* figure = tw.Get<HumanoidModel>("Kid/Model");
  auto* animator = tw.Get<zv::Animator>("Kid");
  zv::Transform* body = tw.Find("Kid")->transform();
  // Standing square to the world (a root full of exact zeros), turned a quarter, and leaning.
  const glm::quat facings[] = {glm::quat(1, 0, 0, 0), zv::QuatFromEuler({0, 90, 0}),
                               zv::QuatFromEuler({7, -131, 3})};
  for (const char* state : {"Walk", "Run", "Sit", "Wave"}) {
    animator->CrossFade(state, 0.0f);
    for (int frames : {1, 13, 29}) {
      tw.Frames(frames);
      for (const glm::quat& facing : facings) {
        body->SetPositionAndRotation({1.5f, 0.0f, -2.25f}, facing);
        std::array<glm::mat4, HumanoidPose::kBoneCount> full;
        const glm::mat4 root =
            glm::scale(figure->transform()->localToWorldMatrix(), glm::vec3(1.55f / 1.7f));
        for (int b = 0; b < HumanoidPose::kBoneCount; ++b) {
          const int parent = HumanoidPose::kParents[b];
          full[b] = FullJoint(parent < 0 ? root : full[parent], figure->pose(), b);
          EXPECT_EQ(figure->BoneMatrix(b), full[b]) << state << " bone " << b;
        }
      }
    }
  }
}

// The figure follows the nearest animator up from it that has a controller and is enabled, as
// animators come, go, turn on and off and the figure moves in the hierarchy.
TEST(HumanoidModel, FollowsTheNearestEnabledAnimatorAsTheHierarchyChanges) {
  zvtest::TestWorld tw;
  tw.content().Asset("seat.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "default": "Sit",
    "parameters": [ { "name": "pose", "kind": "int", "default": 1 } ],
    "states": [ { "name": "Sit", "length": 2, "loop": true, "speed": 0 } ] })"));
  tw.Load(nlohmann::json::parse(R"([
    { "name": "Desk", "components": [ { "type": "Animator", "controller": { "asset": "seat.controller.json" } } ] },
    { "name": "Kid", "components": [ { "type": "Animator", "controller": { "asset": "seat.controller.json" } } ],
      "children": [ { "name": "Model", "components": [ { "type": "Animator" } ],
        "children": [ { "name": "Figure", "components": [ { "type": "HumanoidModel" } ] } ] } ] } ])"));
  auto* figure = tw.Get<HumanoidModel>("Kid/Model/Figure");
  auto* kid = tw.Get<zv::Animator>("Kid");
  auto* model = tw.Get<zv::Animator>("Kid/Model");
  auto* desk = tw.Get<zv::Animator>("Desk");
  kid->SetInteger("pose", 4);
  desk->SetInteger("pose", 9);
  // Which seated variant the figure shows now (0: none, it stands idle).
  const auto shown = [&] {
    tw.Frames(1);
    figure->Follow(100.0f);  // all the way to the target
    for (int variant = 1; variant <= 12; ++variant) {
      if (figure->pose().angles == HumanoidPose::ForState("Sit", 0.0f, variant, false).angles) {
        return variant;
      }
    }
    return 0;
  };
  EXPECT_EQ(shown(), 4) << "the model's own animator has no controller";
  struct Step {
    const char* change;
    std::function<void()> act;
    int variant;
  };
  const Step steps[] = {
      {"the nearer animator gets a controller",
       [&] {
         model->SetController(kid->controller);
         model->SetInteger("pose", 6);
       },
       6},
      {"the nearer animator is disabled", [&] { model->SetEnabled(false); }, 4},
      {"it is enabled again (and starts over)", [&] { model->SetEnabled(true); }, 1},
      {"an animator is added on the figure's own object",
       [&] {
         auto* own = tw.Find("Kid/Model/Figure")->AddComponent<zv::Animator>();
         own->SetController(kid->controller);
         own->SetInteger("pose", 11);
       },
       11},
      {"that one is destroyed", [&] { tw->Destroy(tw.Get<zv::Animator>("Kid/Model/Figure")); }, 1},
      {"the model moves under the desk, its animator off",
       [&] {
         model->SetEnabled(false);
         tw.Find("Kid/Model")->transform()->SetParent(tw.Find("Desk")->transform());
       },
       9},
      {"the desk's animator loses its controller", [&] { desk->SetController(nullptr); }, 0},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(shown(), step.variant) << step.change;
  }
}

// The seated variant and the clap are read from wherever the controller keeps them, also after
// the controller is swapped for one that keeps them elsewhere; one of another kind is read as
// none, with one warning.
TEST(HumanoidModel, ReadsPoseAndClapFromEachControllerItIsGiven) {
  zvtest::TestWorld tw;
  tw.content().Asset("a.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "default": "Sit",
    "parameters": [ { "name": "pose", "kind": "int", "default": 3 }, { "name": "clap", "kind": "bool" } ],
    "states": [ { "name": "Sit", "length": 2, "loop": true } ] })"));
  tw.content().Asset("b.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "default": "Sit",
    "parameters": [ { "name": "speed", "kind": "float" }, { "name": "clap", "kind": "bool", "default": true },
                    { "name": "pose", "kind": "int", "default": 8 } ],
    "states": [ { "name": "Sit", "length": 2, "loop": true } ] })"));
  tw.content().Asset("c.controller.json", nlohmann::json::parse(R"({
    "type": "AnimatorController", "default": "Sit",
    "parameters": [ { "name": "pose", "kind": "float", "default": 5 } ],
    "states": [ { "name": "Sit", "length": 2, "loop": true } ] })"));
  tw.Load(nlohmann::json::parse(R"([
    { "name": "Kid", "components": [ { "type": "Animator", "controller": { "asset": "a.controller.json" } } ],
      "children": [ { "name": "Figure", "components": [ { "type": "HumanoidModel" } ] } ] },
    { "name": "B", "components": [ { "type": "Animator", "controller": { "asset": "b.controller.json" } } ] },
    { "name": "C", "components": [ { "type": "Animator", "controller": { "asset": "c.controller.json" } } ] } ])"));
  auto* figure = tw.Get<HumanoidModel>("Kid/Figure");
  auto* kid = tw.Get<zv::Animator>("Kid");
  const auto follows = [&](int variant, bool clap) {
    tw.Frames(1);
    figure->Follow(100.0f);
    return figure->pose().angles ==
           HumanoidPose::ForState("Sit", kid->normalizedTime(), variant, clap).angles;
  };
  EXPECT_TRUE(follows(3, false));
  kid->SetBool("clap", true);
  kid->SetInteger("pose", 5);
  EXPECT_TRUE(follows(5, true));
  kid->SetController(tw.Get<zv::Animator>("B")->controller);
  EXPECT_TRUE(follows(8, true));
  kid->SetBool("clap", false);
  EXPECT_TRUE(follows(8, false));

  zv::LogCapture log;
  kid->SetController(tw.Get<zv::Animator>("C")->controller);
  EXPECT_TRUE(follows(0, false));
  EXPECT_TRUE(follows(0, false));
  int warnings = 0;
  for (const zv::LogEntry& e : log.Entries()) {
    warnings += e.level == zv::LogLevel::Warning && e.text.find("'pose'") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1) << log.Dump();
}

}  // namespace
