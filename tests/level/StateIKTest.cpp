/*
 * Checks how StateIK switches a hand's inverse kinematics on and off. SetIk writes the target and
 * weight into the left hand effector of a FullBodyBipedIK and gives the HandPoser its pose root.
 * One rig serves both tests: in manual mode the test calls SetIk itself, otherwise enabling and
 * disabling the component does the switching. The body and the hand poser are read directly after
 * each call, with no frames run in between.
 */
#include "level/StateIK.h"

#include <gtest/gtest.h>

#include "platform/ik/FullBodyBipedIK.h"
#include "platform/ik/HandPoser.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// The starting weights 0.3, 0.4 and 0.7 are neither 0 nor 1, so a weight that was left alone can
// be told from one that was written. Only the left hand has a target and a poser, which makes the
// right hand the control.
nlohmann::json Rig(bool manual) {
  return {{{"name", "Body"},
           {"components",
            {{{"type", "FullBodyBipedIK"},
              {"rightHandEffector", {{"positionWeight", 0.3}, {"rotationWeight", 0.4}}},
              {"leftHandEffector", {{"rotationWeight", 0.7}}}}}}},
          {{"name", "Cup"}, {"position", {1, 1, 1}}},
          {{"name", "Grip"}},
          {{"name", "Hand"}, {"components", {{{"type", "HandPoser"}}}}},
          {{"name", "Action"},
           {"position", {2, 0, 3}},
           {"components",
            {{{"type", "StateIK"},
              {"Manual", manual},
              {"Body", {{"ref", "Body"}}},
              {"LeftHand", {{"ref", "Cup"}}},
              {"LeftHandPoser", {{"ref", "Hand"}}},
              {"LeftHandPoseTransForm", {{"ref", "Grip"}}}}}}}};
}

TEST(StateIKTest, OnlyTheLeftHandIsSetAndItsRotationWeightStaysWhenRotationIsOff) {
  zvtest::TestWorld tw;
  tw.Load(Rig(true));
  auto& body = *tw.Get<zv::FullBodyBipedIK>("Body");
  auto& hand = *tw.Get<zv::HandPoser>("Hand");
  tw.Get<StateIK>("Action")->SetIk(true);
  EXPECT_EQ(body.leftHandEffector.target.Get(), tw.Find("Cup")->transform());
  EXPECT_FLOAT_EQ(body.leftHandEffector.positionWeight, 1.0f);
  EXPECT_FLOAT_EQ(body.leftHandEffector.rotationWeight, 0.7f);
  EXPECT_FALSE(body.rightHandEffector.target);
  EXPECT_FLOAT_EQ(body.rightHandEffector.positionWeight, 0.3f);
  EXPECT_FLOAT_EQ(body.rightHandEffector.rotationWeight, 0.4f);
  EXPECT_TRUE(hand.enabled());
  EXPECT_EQ(hand.poseRoot.Get(), tw.Find("Grip")->transform());

  // Switching off takes the position weight to 0, disables the poser and empties its pose root.
  tw.Get<StateIK>("Action")->SetIk(false);
  EXPECT_FLOAT_EQ(body.leftHandEffector.positionWeight, 0.0f);
  EXPECT_FALSE(hand.enabled());
  EXPECT_FALSE(hand.poseRoot);
}

TEST(StateIKTest, AutomaticStateFollowsEnablingAndResetReturnsHome) {
  zvtest::TestWorld tw;
  // With Manual false, loading the level is enough to switch the hand on; SetIk is never called in
  // this test.
  tw.Load(Rig(false));
  auto& body = *tw.Get<zv::FullBodyBipedIK>("Body");
  EXPECT_FLOAT_EQ(body.leftHandEffector.positionWeight, 1.0f) << "on when enabled";
  auto* ik = tw.Get<StateIK>("Action");
  ik->SetEnabled(false);
  EXPECT_FLOAT_EQ(body.leftHandEffector.positionWeight, 0.0f);
  ik->SetEnabled(true);
  // The object is moved away from its loaded place (2, 0, 3), so Reset has something to undo. It
  // must also drop the position weight that the line before had brought back.
  tw.Find("Action")->transform()->SetPosition({9, 9, 9});
  ik->Reset();
  EXPECT_FLOAT_EQ(body.leftHandEffector.positionWeight, 0.0f);
  EXPECT_NEAR(glm::distance(tw.Find("Action")->transform()->position(), glm::vec3(2, 0, 3)), 0.0f,
              1e-5f);
}

}  // namespace
}  // namespace game
