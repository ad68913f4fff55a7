/*
 * Walks a student character through small simulated levels and checks when it follows, stops,
 * gives up or stays put. Each test writes the character content, loads a level, lets frames run
 * and then compares the body, its planning agent and the log with what is expected. AIController
 * picks the target, its agent plans the route and CharacterController moves the body, so the
 * checks read all three. The content has to be written before the level is loaded.
 */
#include "level/AIController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "level/CharacterController.h"
#include "level/WalkerFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"

namespace game {
namespace {

class AIControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteCharacterContent(tw); }
  void Start(const std::vector<nlohmann::json>& extra) {
    tw.Load(test::WalkLevel(extra));
    // Two frames pass before a test looks at anything, so the default target and the agent can be
    // read right after Start.
    tw.Frames(2);
  }
  AIController& AI(const std::string& name = "Student") { return *tw.Get<AIController>(name); }
  glm::vec3 At(const std::string& path) { return tw.Find(path)->transform()->position(); }
  // Distance on the ground plane. Height is dropped, so (3, 0, 8) and (0, 1, 4) are 5 apart.
  static float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }

  zvtest::TestWorld tw;
};

TEST_F(AIControllerTest, FollowsTheTeacherWithHerLocomotionAndStopsAboutItsStoppingDistanceAway) {
  Start({test::Student("Student", 3, 8)});
  AIController& ai = AI();
  EXPECT_EQ(ai.target.Get(), tw.Find("Hero")->transform()) << "the teacher by default";
  EXPECT_EQ(ai.agent()->transform()->parent(), tw.Find("Student")->transform());
  EXPECT_FALSE(ai.agent()->updateRotation);

  tw.Seconds(1);
  auto& body = *tw.Get<CharacterController>("Student");
  EXPECT_GT(body.m_ForwardAmount, 0.5f) << "walking by the move input";
  const glm::vec3 heading = tw.Get<zv::Rigidbody>("Student")->velocity();
  // The dot product of two unit vectors above 0.9 allows about 25 degrees of deviation. A body
  // standing still cannot pass by accident, since normalizing a zero vector gives NaN and the
  // comparison fails.
  EXPECT_GT(glm::dot(glm::normalize(heading), glm::normalize(At("Hero") - At("Student"))), 0.9f)
      << "toward the teacher";

  // At 60 frames a second this allows 15 seconds. It asserts, because the gap and speed below mean
  // nothing while the student is still on its way.
  ASSERT_TRUE(tw.FramesUntil([&] { return ai.ReachDestination(); }, 60 * 15));
  // The extra second lets the body settle before its gap and speed are measured.
  tw.Seconds(1);
  EXPECT_TRUE(ai.ReachDestination());
  const float gap = Flat(At("Student"), At("Hero"));
  EXPECT_GT(gap, 1.5f);
  EXPECT_LT(gap, 2.3f);
  const glm::vec3 v = tw.Get<zv::Rigidbody>("Student")->velocity();
  EXPECT_LT(glm::length(glm::vec2(v.x, v.z)), 0.05f) << "it stands";

  // The teacher walks off: the student sets off again.
  tw.Find("Hero")->transform()->SetPosition({0, 0, -6});
  tw.Seconds(0.5);
  // Arrival is not remembered: once the teacher is far off again, the answer goes back to false.
  EXPECT_FALSE(ai.ReachDestination());
  EXPECT_GT(body.m_ForwardAmount, 0.5f);
}

TEST_F(AIControllerTest, CloserThanItsStoppingDistanceWithACompleteRouteItStandsStill) {
  Start({test::Student("Student", 0, 1.9f)});
  tw.Seconds(2);
  AIController& ai = AI();
  EXPECT_TRUE(ai.ReachDestination());
  // A complete route tells this stop apart from the closed pen below, where the route stays
  // partial and the target is never reached.
  EXPECT_EQ(ai.agent()->pathStatus(), zv::NavPathStatus::Complete);
  // The squared speed has to be exactly zero, so even a slow creep toward the teacher fails.
  EXPECT_EQ(glm::dot(ai.agent()->velocity(), ai.agent()->velocity()), 0.0f);
  EXPECT_LT(Flat(At("Student"), {0, 0, 1.9f}), 0.01f);
}

TEST_F(AIControllerTest, ABodyDraggedAwayTakesItsAgentAlongAtOnceEvenThroughAWall) {
  Start({test::Student("Student", 0, 6, {{"target", nullptr}}),
         test::WallBox("Wall", 0, 4, {10, 2, 0.2})});
  tw.Seconds(0.2);
  // Dragged 4 m, to the far side of the wall: the agent is teleported, not walked round.
  tw.Find("Student")->transform()->SetPosition({0, 0, 2});
  // The wall reaches from x = -5 to 5, so a way round it is over 10 m long. Two frames are a
  // thirtieth of a second, far too short to walk that, so only a jump can bring the agent within 5
  // cm.
  tw.Frames(2);
  EXPECT_LT(Flat(At("Student/Agent"), At("Student")), 0.05f);

  // A small nudge just moves the agent with the body.
  tw.Find("Student")->transform()->SetPosition({0.3f, 0, 2});
  tw.Frames(2);
  EXPECT_LT(Flat(At("Student/Agent"), {0.3f, 0, 2}), 0.05f);
}

TEST_F(AIControllerTest, ATargetInsideAClosedPenIsNeverReached) {
  // A 2 m pen with its west wall at x = 2.8..3.0; the marker inside is nearest to that wall.
  Start({test::Student("Student", -3, 0),
         test::WallBox("North", 4, 1.1f, {2.4, 1, 0.2}),
         test::WallBox("South", 4, -1.1f, {2.4, 1, 0.2}),
         test::WallBox("West", 2.9f, 0, {0.2, 1, 2.4}),
         test::WallBox("East", 5.1f, 0, {0.2, 1, 2.4}),
         {{"name", "Marker"}, {"position", {3.4, 0, 0}}}});
  AI().SetTarget(tw.Find("Marker")->transform());
  // The marker at x = 3.4 is 0.6 m behind the pen's outer face at 2.8. A stopping distance of 0.5
  // therefore cannot be met from outside; one of about 2 m could be met straight through the wall.
  AI().StoppingDistance = 0.5f;
  for (int i = 0; i < 8; ++i) {
    tw.Seconds(1);
    EXPECT_FALSE(AI().ReachDestination()) << "second " << i;
  }
  EXPECT_EQ(AI().agent()->pathStatus(), zv::NavPathStatus::Partial);
  // Starting at x = -3, the student has to cover more than 4.6 m, so giving up early fails as well
  // as passing through the wall.
  EXPECT_GT(At("Student").x, 1.6f) << "it pressed on to the pen's wall";
  EXPECT_LT(At("Student").x, 2.8f);
}

TEST_F(AIControllerTest, WithoutATargetItStands) {
  Start({test::Student("Student", 0, 5)});
  // The target is cleared after the two frames of Start, so the student may already have begun to
  // follow the teacher; it still has to stay within 1 cm.
  AI().SetTarget(nullptr);
  tw.Seconds(1);
  EXPECT_LT(Flat(At("Student"), {0, 0, 5}), 0.01f);
  AI().SetTargetPlayer();
  EXPECT_EQ(AI().target.Get(), tw.Find("Hero")->transform());
}

// One world at a time: each case has its own.
TEST(AIControllerContentTest, ACharacterThatCannotWalkIsReportedAndStands) {
  // Each row takes away one or both of the parts needed for walking. The text in missing is shared
  // by the warning and the error expected below.
  struct Case {
    const char* name;
    bool withAgent;
    bool withLocomotion;
    const char* missing;
  };
  // The elements name their type because a loop over a braced list cannot deduce it from plain
  // nested braces.
  for (const Case& c :
       {Case{"NoAgent", false, true, "no NavAgent in its children to plan its way"},
        Case{"NoBody", true, false, "no CharacterController on its object to walk"},
        Case{"Neither", false, false,
             "no NavAgent in its children to plan its way, and no CharacterController on its "
             "object to walk"}}) {
    zvtest::TestWorld world;
    test::WriteCharacterContent(world);
    nlohmann::json student = test::Student(c.name, 3, 8);
    // The agent sits on a child object, so dropping the children removes it.
    if (!c.withAgent) student.erase("children");
    if (!c.withLocomotion) {
      auto& comps = student["components"];
      // remove_if moves the components that stay to the front and erase cuts off the rest, which
      // leaves the other components in their order.
      comps.erase(std::remove_if(comps.begin(), comps.end(),
                                 [](const nlohmann::json& comp) {
                                   return comp["type"] == "CharacterController";
                                 }),
                  comps.end());
    }
    world.content().Scene("Walk", test::WalkLevel({student}));
    // The capture opens before the scene is loaded, so messages logged during loading are counted
    // too.
    zv::LogCapture log;
    ASSERT_NE(world.scenes().LoadSceneNow("Walk", zv::LoadSceneMode::Single), nullptr);
    world.Seconds(1);
    const std::string warning =
        std::string("AIController on ") + c.name + " cannot walk: " + c.missing;
    const std::string error = std::string("AIController on \"") + c.name + "\": " + c.missing +
                              "; the character stands still";
    int warnings = 0;
    for (const zv::LogEntry& e : log.Entries()) {
      // Only the end of the text is compared, so whatever precedes it in the message does not
      // matter.
      if (e.level == zv::LogLevel::Warning && e.text.ends_with(warning)) ++warnings;
    }
    EXPECT_EQ(warnings, 1) << c.name << "\n" << log.Dump();
    // After a whole second of frames the count is still one, so the error is not repeated every
    // frame.
    EXPECT_EQ(log.Count(zv::LogLevel::Error, error), 1) << c.name << "\n" << log.Dump();
    const glm::vec3 at = world.Find(c.name)->transform()->position();
    EXPECT_LT(glm::length(glm::vec2(at.x - 3, at.z - 8)), 0.05f) << c.name;
  }
}

// One world at a time: this one has no game manager.
TEST(AIControllerAloneTest, WithoutAGameManagerItWaitsStandingStill) {
  zvtest::TestWorld tw;
  test::WriteCharacterContent(tw);
  // The floor box is 1 m thick and centred at y = -0.5, which puts its top at y = 0, the height
  // the student stands on.
  tw.Load({test::WalkSurface(),
           {{"name", "Floor"},
            {"layer", "Ground"},
            {"position", {0, -0.5, 0}},
            {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
           test::Student("Student", 0, 5)});
  tw.Seconds(1);
  EXPECT_FALSE(tw.Get<AIController>("Student")->target) << "still waiting for the game";
  const glm::vec3 at = tw.Find("Student")->transform()->position();
  EXPECT_LT(glm::length(glm::vec2(at.x, at.z - 5)), 0.01f);
}

TEST_F(AIControllerTest, DirFromAngelMeasuresFromForwardTowardRight) {
  Start({test::Student("Student", 0, 5, {{"target", nullptr}})});
  // Turning the student by 90 degrees makes its own forward +x, so local and global angles give
  // different results.
  tw.Find("Student")->transform()->SetEulerAngles({0, 90, 0});
  struct Case {
    float angle;
    bool global;
    glm::vec3 dir;
  };
  // Global angles ignore the student's turn: 90 gives +x. Local ones add it: 90 + 90 = 180, which
  // gives -z.
  for (const Case& c :
       {Case{90, true, {1, 0, 0}}, Case{0, true, {0, 0, 1}}, Case{-90, true, {-1, 0, 0}},
        Case{0, false, {1, 0, 0}}, Case{90, false, {0, 0, -1}}}) {
    const glm::vec3 d = AI().DirFromAngel(c.angle, c.global);
    EXPECT_NEAR(d.x, c.dir.x, 1e-5f) << c.angle << " " << c.global;
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_NEAR(d.z, c.dir.z, 1e-5f) << c.angle << " " << c.global;
  }
}

}  // namespace
}  // namespace game
