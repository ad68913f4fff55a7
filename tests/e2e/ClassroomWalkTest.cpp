// Walks the teacher across the shipped classroom with the touch axes: along the front, then down
// the aisle between the desks to the back wall, running and then walking.

#include <gtest/gtest.h>

#include <regex>

#include "e2e/ScriptFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::kScripts;

// The value of the probe line that ends with "<probe> = value", or "".
TEST(ClassroomWalkTest, TheTeacherWalksAndRunsDownTheAisleToTheBackWall) {
  const auto r = zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--script",
                                              kScripts + "/classroom_walk.script.json"})
                     .TimeLimit(60)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  // A level index without an activity, the teacher placed at the front first.
  EXPECT_EQ(r.Probe("1.000", "Player.position"), "(0, 0, 2.2)") << r.out;
  EXPECT_EQ(r.Probe("1.800", "Player.Animator.params.Walk"), "1") << r.out;
  EXPECT_EQ(r.Probe("1.800", "Player.Animator.state"), "\"Walk\"") << r.out;
  EXPECT_GT(std::stod(r.Probe("2.500", "Player.Animator.params.Run")), 90) << "running";
  EXPECT_EQ(r.Probe("2.500", "Player.Animator.state"), "\"Run\"") << r.out;
  EXPECT_LT(std::stod(r.Probe("3.000", "Player.Animator.params.Run")), 50)
      << "Run toggled off: the parameter heads for 3\n"
      << r.out;
  EXPECT_EQ(r.Probe("4.000", "Player.Animator.params.Walk"), "0") << r.out;
  EXPECT_EQ(r.Probe("4.000", "Player.CharacterController.m_IsGrounded"), "true") << r.out;

  // Arrived in the aisle at the back, stopped by the wall's forward cast, on the floor.
  std::smatch m;
  const std::string at = r.Probe("4.000", "Player.position");
  ASSERT_TRUE(std::regex_match(at, m, std::regex(R"(\((\S+), (\S+), (\S+)\))"))) << at;
  const double x = std::stod(m[1]), y = std::stod(m[2]), z = std::stod(m[3]);
  EXPECT_GT(x, 0.6) << at;
  EXPECT_LT(x, 2.4) << at;
  EXPECT_NEAR(y, 0.0, 0.05) << at;
  EXPECT_LT(z, -3.0) << at;
  EXPECT_GT(z, -3.7) << at;
  EXPECT_EQ(r.out.find(" warning "), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

}  // namespace
