// Handing a character to a cut-scene and back: the root's state machine, grounding, the model
// detached and re-attached, and the root and model kept together after every frame.

#include "level/TimelineHandler.h"

#include <gtest/gtest.h>

#include "level/CutsceneFixture.h"
#include "level/TimelineManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Transform.h"
#include "platform/ik/GrounderFBBIK.h"

namespace game {
namespace {

// The fixture takes root and model as pointers at the start, because a cut-scene detaches the
// model and the path Player/Model then no longer leads to it. The tests switch through IsTimeLine
// and look at parents and components straight after.
class TimelineHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteCutsceneContent(tw);
    tw.Load(test::CutsceneLevel());
    tw.Frames(1);
    handler = tw.Get<TimelineHandler>("Player");
    root = tw.Find("Player")->transform();
    model = tw.Find("Player/Model")->transform();
  }
  zvtest::TestWorld tw;
  TimelineHandler* handler = nullptr;
  zv::Transform* root = nullptr;
  zv::Transform* model = nullptr;
};

TEST_F(TimelineHandlerTest, TheCharacterGoesToTheCutsceneAndComesBackWhole) {
  // The controller is kept here to check both halves of the exchange: the handler holds this same
  // one while the animator has none, and the animator gets it back at the end.
  auto saved = tw.Get<zv::Animator>("Player")->controller;
  handler->IsTimeLine(true);
  EXPECT_TRUE(handler->isInit);
  EXPECT_EQ(handler->AnimatorController, saved);
  EXPECT_EQ(tw.Get<zv::Animator>("Player")->controller, nullptr);
  EXPECT_FALSE(tw.Get<zv::GrounderFBBIK>("Player")->enabled());
  EXPECT_EQ(model->parent(), nullptr);
  // The model is moved while it has no parent. Reattaching must keep this world position, so z is
  // still 4 under the root.
  model->SetPosition({1, 0, 4});
  handler->IsTimeLine(false);
  EXPECT_EQ(model->parent(), root);
  EXPECT_EQ(tw.Get<zv::Animator>("Player")->controller, saved);
  EXPECT_TRUE(tw.Get<zv::GrounderFBBIK>("Player")->enabled());
  EXPECT_TRUE(tw.Find("Player")->activeSelf());
  EXPECT_NEAR(model->position().z, 4.0f, 1e-5) << "world pose kept";
}

TEST_F(TimelineHandlerTest, AStartWhileTheModelIsDetachedReattachesIt) {
  handler->IsTimeLine(true);
  ASSERT_EQ(model->parent(), nullptr);
  // A second start without an end between them finds the model already detached, and puts it back
  // under the root instead of leaving it loose.
  handler->IsTimeLine(true);
  EXPECT_EQ(model->parent(), root);
}

TEST_F(TimelineHandlerTest, OutsideACutsceneAModelBelowAnotherParentIsCentredInIt) {
  // Init is called without IsTimeLine, so the handler is set up but no cut-scene is running when
  // the frame is played.
  handler->Init();
  zv::GameObject* rig = tw->CreateGameObject("Rig");
  rig->transform()->SetParent(root, false);
  model->SetParent(rig->transform(), false);
  model->localPosition = {0.5f, 0, 0.5f};
  // The quaternion is given as w, x, y, z, so x and y both start non-zero. After the frame y must
  // be exactly 0 while x is kept, which tells clearing one component from resetting the whole
  // rotation.
  model->localRotation = glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, 0.1f));
  tw.Frames(1);
  EXPECT_EQ(model->localPosition, glm::vec3(0.0f));
  EXPECT_EQ(model->localRotation.y, 0.0f);
  EXPECT_NE(model->localRotation.x, 0.0f) << "only y is cleared";
}

TEST_F(TimelineHandlerTest, ACharacterWithoutAModelOrGroundingIsSwitchedAsFarAsItCan) {
  auto* student = tw.Get<TimelineHandler>("Student");
  // Without a model there is nothing to detach, yet the animator's controller must still be taken
  // away and given back.
  student->m_Character = nullptr;
  student->IsTimeLine(true);
  EXPECT_EQ(tw.Get<zv::Animator>("Student")->controller, nullptr);
  student->IsTimeLine(false);
  EXPECT_NE(tw.Get<zv::Animator>("Student")->controller, nullptr);
}

}  // namespace
}  // namespace game
