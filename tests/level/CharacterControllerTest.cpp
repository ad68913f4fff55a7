/*
 * Drives a character through simulated input, steps the test world by frames or seconds, then
 * reads back the outcome from the controller's fields, the animator's parameters and the
 * rigidbody's velocity. Character content is written first, the level is loaded next, and a few
 * frames run before anything is measured. Input axes and the time scale are set through static
 * calls rather than on a world, so the cases put them back to their resting values when they
 * finish.
 */
#include "level/CharacterController.h"

#include <gtest/gtest.h>

#include "level/CharacterFixture.h"
#include "level/ControllerInputManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"

namespace game {
namespace {

// Cases that need one level share this fixture and call Start themselves, so they can pass hero
// fields or a wall before loading. Cases that loop over several levels build local worlds instead.
class CharacterControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteCharacterContent(tw); }
  void Start(const nlohmann::json& heroFields = nlohmann::json::object(), bool wall = false) {
    tw.Load(test::CharacterLevel(heroFields, wall));
    tw.Frames(2);
  }
  CharacterController& Hero() { return *tw.Get<CharacterController>("Hero"); }
  zv::Animator& Anim() { return *tw.Get<zv::Animator>("Hero"); }
  glm::vec3 Velocity() { return tw.Get<zv::Rigidbody>("Hero")->velocity(); }
  // Horizontal speed only: the vertical part is dropped so that gravity or a jump cannot pass for
  // walking.
  float Speed() {
    const glm::vec3 v = Velocity();
    return glm::length(glm::vec2(v.x, v.z));
  }

  zvtest::TestWorld tw;
};

// One world at a time: each case makes its own.
TEST(CharacterControllerRunTest, StickForwardRunsOrWalksAtTheSettingsSpeeds) {
  // One press of "Run" switches from running to walking. The last three fields are expected
  // results: the forward amount, the ground speed in metres per second, and the value the
  // animator's "Run" parameter reaches.
  struct Case {
    bool toggleRun;
    float forward, speed, runTarget;
  };
  for (const Case& c : {Case{false, 1.0f, 5.0f, 100.0f}, Case{true, 0.5f, 1.0f, 3.0f}}) {
    zvtest::TestWorld local;
    test::WriteCharacterContent(local);
    local.Load(test::CharacterLevel());
    local.Frames(2);
    if (c.toggleRun) zv::Input::PressButton("Run");
    zv::Input::SetAxis("Vertical", 1);
    local.Seconds(3);
    auto& hero = *local.Get<CharacterController>("Hero");
    auto& anim = *local.Get<zv::Animator>("Hero");
    const glm::vec3 v = local.Get<zv::Rigidbody>("Hero")->velocity();
    EXPECT_NEAR(hero.m_ForwardAmount, c.forward, 1e-3f) << c.toggleRun;
    EXPECT_FLOAT_EQ(anim.GetFloat("Walk"), 1.0f) << c.toggleRun;
    // The tolerance is 5% of the target, so 5 for the run's 100 and 0.15 for the walk's 3.
    EXPECT_NEAR(anim.GetFloat("Run"), c.runTarget, 0.05f * c.runTarget) << c.toggleRun;
    EXPECT_NEAR(glm::length(glm::vec2(v.x, v.z)), c.speed, 0.02f) << c.toggleRun;
    EXPECT_TRUE(hero.m_IsGrounded);
    EXPECT_GT(local.Find("Hero")->transform()->position().z, 1.0f) << "it moved forward";
    zv::Input::SetAxis("Vertical", 0);
  }
}

TEST_F(CharacterControllerTest, StickBehindTurnsOnTheSpotAtTheStationaryRateAndBacksUp) {
  Start();
  zv::Input::SetAxis("Vertical", -1);
  tw.Frames(1);
  EXPECT_NEAR(Hero().m_ForwardAmount, -1.0f, 1e-3f);
  // A half turn may come out as plus or minus pi, so only its size is checked.
  EXPECT_NEAR(std::abs(Hero().m_TurnAmount), 3.14159f, 1e-3f);
  EXPECT_FLOAT_EQ(Anim().GetFloat("Walk"), 0.0f);
  const glm::vec3 v = Velocity();
  EXPECT_NEAR(Speed(), 2.0f, 0.01f) << "backs up at walking speed";
  EXPECT_LT(glm::dot(v, tw.Find("Hero")->transform()->forward()), 0.0f);
  // pi x 180 degrees per second: about 9.4 degrees in a 1/60 s frame.
  const float yaw = tw.Find("Hero")->transform()->eulerAngles().y;
  // Yaw is read as 0 to 360, so a small turn to the left looks large: 350.6 becomes 360 - 350.6 =
  // 9.4 degrees.
  const float turned = std::min(yaw, 360.0f - yaw);
  EXPECT_NEAR(turned, 565.5f / 60.0f, 0.2f);
  tw.Seconds(1.5);
  EXPECT_GT(Hero().m_ForwardAmount, 0.9f) << "the turn brings the input in front";
  zv::Input::SetAxis("Vertical", 0);
}

TEST_F(CharacterControllerTest, AWallInsideTheForwardCastStopsForwardMotionButNotTurning) {
  Start(nlohmann::json::object(), /*wall=*/true);
  zv::Input::SetAxis("Vertical", 1);
  // The slight sideways push gives her something to turn toward; with the stick straight ahead the
  // yaw check below would have no turn to see.
  zv::Input::SetAxis("Horizontal", 0.2f);
  tw.Frames(3);
  EXPECT_FALSE(Hero().CanMoveForward);
  EXPECT_FLOAT_EQ(Hero().m_ForwardAmount, 0.0f);
  EXPECT_FALSE(Anim().GetBool("CanMove"));
  EXPECT_NE(tw.Find("Hero")->transform()->eulerAngles().y, 0.0f) << "it still turns";
  EXPECT_LT(Speed(), 1e-3f);
  zv::Input::SetAxis("Vertical", 0);
  zv::Input::SetAxis("Horizontal", 0);
}

TEST_F(CharacterControllerTest, JumpTakesOffRisesWithTinyProbeReachAndRestoresItFalling) {
  Start();
  zv::Input::PressButton("Jump");
  tw.Frames(1);
  EXPECT_FALSE(Hero().m_IsGrounded);
  // The margin leaves room for gravity: one 0.02 s physics step at 2 g already takes about 0.39
  // m/s off the take-off speed.
  EXPECT_NEAR(Velocity().y, 12.0f, 0.5f);
  tw.Frames(2);
  EXPECT_FALSE(Anim().GetBool("OnGround"));
  // While she rises the ground probe must stay this short, or it could find the floor she has just
  // left and ground her again.
  EXPECT_FLOAT_EQ(Hero().m_GroundCheckDistance, 0.01f);
  EXPECT_FLOAT_EQ(Hero().m_GroundCheckDistanceOffset, 0.01f);
  // At 12 m/s against 19.62 m/s² the top comes after about 0.61 s, some 37 frames, well within the
  // limit of 120.
  ASSERT_TRUE(tw.FramesUntil([&] { return Velocity().y < 0; }, 120));
  tw.Frames(1);
  EXPECT_FLOAT_EQ(Hero().m_GroundCheckDistance, 0.2f);
  EXPECT_FLOAT_EQ(Hero().m_GroundCheckDistanceOffset, 0.1f);
  ASSERT_TRUE(tw.FramesUntil([&] { return Hero().m_IsGrounded; }, 240)) << "it lands again";
  EXPECT_NEAR(tw.Find("Hero")->transform()->position().y, 0.0f, 0.15f);
}

// The hero dropped from high above the floor falls at m_GravityMultiplier (2) x gravity, whatever
// the frame rate.
TEST(CharacterControllerFallTest, FallsAtTwiceGravityAtAnyFrameRate) {
  for (const double dt : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 100.0}) {
    zvtest::TestWorld local;
    test::WriteCharacterContent(local);
    nlohmann::json level = test::CharacterLevel();
    // Object 2 is the hero. From 40 m she falls only about 3.5 m in the measured 0.6 s, so the
    // floor never cuts the fall short.
    level[2]["position"] = {0, 40, 0};
    local.Load(level);
    local.Frames(3);
    auto* body = local.Get<zv::Rigidbody>("Hero");
    ASSERT_FALSE(local.Get<CharacterController>("Hero")->m_IsGrounded);
    const float before = body->velocity().y;
    // Game time less the accumulator is the time physics has really simulated. Dividing by the
    // nominal 0.6 s instead could be wrong by a whole 0.02 s step, about 3% or 0.65 m/s², which is
    // more than the tolerance allows.
    const double physicsBefore = local->time().gameTime - local->time().fixedAccumulator;
    // Rounding gives 18, 36 and 60 frames; plain truncation could lose a frame if the division
    // landed just under a whole number.
    for (int i = 0; i < static_cast<int>(std::lround(0.6 / dt)); ++i) local->Step(dt);
    const double physicsTime =
        local->time().gameTime - local->time().fixedAccumulator - physicsBefore;
    const float fallRate = static_cast<float>((before - body->velocity().y) / physicsTime);
    EXPECT_NEAR(fallRate, 2.0f * 9.81f, 0.2f) << "frame time " << dt;
  }
}

TEST_F(CharacterControllerTest, APauseInMidJumpLeavesTheFallAsItWas) {
  Start();
  zv::Input::PressButton("Jump");
  tw.Frames(4);
  const float rising = Velocity().y;
  ASSERT_GT(rising, 5.0f);
  // If the fall used unscaled time, this two-second pause would take about 39 m/s off her
  // velocity.
  zv::Time::SetTimeScale(0);
  tw.Seconds(2);
  EXPECT_FLOAT_EQ(Velocity().y, rising) << "nothing moves while paused";
  zv::Time::SetTimeScale(1);
  tw.Frames(2);
  // One or two 0.02 s physics steps at 2 g take 0.4 to 0.8 m/s off, never the pause's worth.
  EXPECT_LT(Velocity().y, rising);
  EXPECT_GT(Velocity().y, rising - 1.0f);
}

TEST_F(CharacterControllerTest, WithRootMotionTheWalkCarriesHerAtItsOwnSpeedTimesTheMultiplier) {
  // The test controller's walk moves the root 1.5 m per second.
  Start({{"UseRootMotion", true}, {"m_MoveSpeedMultiplier", 2}});
  zv::Input::SetAxis("Vertical", 1);
  tw.Seconds(2);
  ASSERT_TRUE(Anim().IsInState("Walk"));
  // The clip's 1.5 m/s times the multiplier of 2 gives 3, which differs from the 5 m/s she runs at
  // without root motion.
  EXPECT_NEAR(Speed(), 3.0f, 0.05f);
  EXPECT_GT(glm::dot(Velocity(), tw.Find("Hero")->transform()->forward()), 0.0f);
  zv::Input::SetAxis("Vertical", 0);
}

TEST_F(CharacterControllerTest, TheStickIsReadRelativeToTheCameraOnTheGround) {
  Start();
  // A camera looking down at her from the -x side, along +x.
  zv::GameObject* cam = tw->CreateGameObject("Cam");
  // A yaw of 90 makes the camera's forward +x and its right -z. The pitch of 40 tips forward
  // downward, leaving a horizontal part of only cos 40 = 0.77, so the expected unit vector
  // requires flattening and then rescaling to length 1.
  cam->transform()->SetEulerAngles({40, 90, 0});
  auto* input = tw.Get<ControllerInputManager>("Hero");
  input->m_Cam = cam->transform();
  struct Case {
    float h, v;
    glm::vec3 move;
  };
  for (const Case& c : {Case{0, 1, {1, 0, 0}}, Case{1, 0, {0, 0, -1}}, Case{0, -1, {-1, 0, 0}}}) {
    zv::Input::SetAxis("Horizontal", c.h);
    zv::Input::SetAxis("Vertical", c.v);
    tw.Frames(1);
    EXPECT_NEAR(glm::distance(input->m_Move, c.move), 0.0f, 1e-4f)
        << "stick (" << c.h << ", " << c.v << ")";
    EXPECT_NEAR(glm::length(input->m_CamForward - glm::vec3(1, 0, 0)), 0.0f, 1e-4f)
        << "flattened to the ground";
  }
  zv::Input::SetAxis("Horizontal", 0);
  zv::Input::SetAxis("Vertical", 0);
}

TEST_F(CharacterControllerTest, LandingCrossFadesToLandStandingAndToRunLandMoving) {
  Start();
  Anim().SetBool("Jumping", true);  // still set by the jump when she is back on the ground
  // Twelve frames, 0.2 s, give the cross-fade time to reach its state before it is read.
  tw.Frames(12);
  EXPECT_TRUE(Anim().IsInState("Land"));
  zv::Input::SetAxis("Vertical", 1);
  tw.Frames(12);
  EXPECT_TRUE(Anim().IsInState("RunLand"));
  zv::Input::SetAxis("Vertical", 0);
  Anim().SetBool("Jumping", false);
}

TEST_F(CharacterControllerTest, InputSwitchedOffBringsTheCharacterToRestAndBackAtOnce) {
  Start();
  zv::Input::SetAxis("Vertical", 1);
  tw.Seconds(1);
  ASSERT_GT(Speed(), 1.0f);
  // The stick stays fully forward throughout, so the stop comes from this flag alone and movement
  // resumes without fresh input.
  tw.Get<ControllerInputManager>("Hero")->CanControl = false;
  tw.Frames(2);
  EXPECT_LT(Speed(), 1e-3f);
  EXPECT_FLOAT_EQ(Anim().GetFloat("Walk"), 0.0f);
  tw.Get<ControllerInputManager>("Hero")->CanControl = true;
  tw.Frames(1);
  EXPECT_GT(Speed(), 1.0f);
  zv::Input::SetAxis("Vertical", 0);
}

TEST_F(CharacterControllerTest, WithoutAGrounderTheSceneLoadsWithAWarningAndSheNeverMoves) {
  // The capture must exist before the scene loads, because the warning is raised during loading.
  zv::LogCapture log;
  nlohmann::json level = test::CharacterLevel();
  // Component 3 of object 2 is the hero's CharacterController, the same path the expected warning
  // names.
  level[2]["components"][3].erase("m_Grounder");
  tw.content().Scene("Main", level);
  ASSERT_NE(tw.scenes().LoadSceneNow("Main", zv::LoadSceneMode::Single), nullptr) << log.Dump();
  EXPECT_TRUE(log.Has(zv::LogLevel::Warning,
                      "scenes/Main.scene.json: /objects/2/components/3/m_Grounder: expected an "
                      "asset { \"asset\": path } of kind Grounder in \"m_Grounder\": "
                      "CharacterController cannot work without it"))
      << log.Dump();
  tw.Frames(2);
  // Exactly one error after two frames shows that it is not repeated every frame.
  EXPECT_EQ(log.Count(zv::LogLevel::Error, "There is No Grounder Assign To this Object"), 1)
      << log.Dump();
  // Taken after the first frames, so any settling on load is not counted as movement.
  const glm::vec3 start = tw.Find("Hero")->transform()->position();
  zv::Input::SetAxis("Vertical", 1);
  tw.Seconds(1);
  zv::Input::SetAxis("Vertical", 0);
  EXPECT_FLOAT_EQ(Hero().m_ForwardAmount, 0.0f);
  EXPECT_LT(glm::distance(tw.Find("Hero")->transform()->position(), start), 0.01f);
}

}  // namespace
}  // namespace game
