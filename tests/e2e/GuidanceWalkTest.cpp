// The teacher walks along the guidance line through the classroom door to the corridor; the
// walkers of the navigation demo scene (WalkDemo, loaded over the classroom by the script) move on
// the classroom's mesh: the student following her stops about its stopping distance away, the
// latecomer sent to its seat by a scene event arrives there, and the parent is sent to meet her
// by a cut-scene. The shipped levels carry none of these walkers. The script picks a level index
// without an activity, so that no level step takes her controls away, and places her at the front
// of the classroom.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "e2e/ScriptFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::kScripts;

// The value of the probe line that ends with "<probe> = value", or "".
std::string Probe(const zvtest::RunProcess::Result& r, const std::string& time,
                  const std::string& probe) {
  const std::string head = time + " probe " + probe + " = ";
  for (const std::string& line : r.OutLines()) {
    if (line.rfind(head, 0) == 0) return line.substr(head.size());
  }
  return "";
}

glm::vec2 Flat(const std::string& printed) {
  std::smatch m;
  if (!std::regex_match(printed, m, std::regex(R"(\((\S+), (\S+), (\S+)\))"))) return {1e9f, 1e9f};
  return {std::stof(m[1]), std::stof(m[3])};
}

TEST(GuidanceWalkTest, TheTeacherFollowsTheLineToTheDoorAndTheStudentsWalkOnTheMesh) {
  const auto r = zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--seconds", "13",
                                              "--script", kScripts + "/guidance_walk.script.json"})
                     .TimeLimit(60)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  // From the front of the classroom the line turns at least once on the way and in the doorway.
  const std::string corners = Probe(r, "1.000", "PathLine.LineRenderer.positionCount");
  ASSERT_FALSE(corners.empty()) << r.out;
  EXPECT_GE(std::stoi(corners), 3) << r.out;

  // In the corridor near the door target the line is a short straight piece.
  const glm::vec2 teacher = Flat(Probe(r, "4.000", "Player.position"));
  EXPECT_GT(teacher.x, 5.5f) << r.out;
  EXPECT_LT(glm::distance(teacher, glm::vec2(7.4f, 3.3f)), 1.5f) << r.out;
  EXPECT_EQ(Probe(r, "4.000", "PathLine.LineRenderer.positionCount"), "2") << r.out;

  // The follower caught up and stands about its stopping distance (2 m) from her.
  const glm::vec2 follower = Flat(Probe(r, "12.000", "Walkers/Follower.position"));
  const float gap = glm::distance(follower, Flat(Probe(r, "12.000", "Player.position")));
  EXPECT_GT(gap, 1.5f) << r.out;
  EXPECT_LT(gap, 2.5f) << r.out;
  EXPECT_EQ(Probe(r, "12.000", "Walkers/Follower.AIController.ReachDestination"), "true");
  EXPECT_EQ(Probe(r, "12.000", "Walkers/Follower/Agent.NavAgent.pathStatus"), "\"Complete\"");

  // Following her across the room as she is put at the front and walks off, the follower's
  // route keeps its status while its long routes are planned.
  int statuses = 0;
  for (const std::string& line : r.OutLines()) {
    if (line.find(" probe Walkers/Follower/Agent.NavAgent.pathStatus = ") == std::string::npos) {
      continue;
    }
    ++statuses;
    EXPECT_NE(line.find("\"Complete\""), std::string::npos) << line;
  }
  EXPECT_GE(statuses, 25);

  // The latecomer was sent to its seat and arrives there.
  EXPECT_EQ(Probe(r, "12.000", "Walkers/Latecomer.AIController.target"), "Seats/LatecomerSeat");
  EXPECT_EQ(Probe(r, "12.000", "Walkers/Latecomer.AIController.ReachDestination"), "true") << r.out;
  // Her stepping into the corridor played the parent's cut-scene, whose walking-target clip sent
  // the parent to meet her.
  EXPECT_EQ(Probe(r, "12.000", "Walkers/Parent.AIController.target"), "Seats/ParentMeetingSpot")
      << r.out;
  EXPECT_EQ(Probe(r, "12.000", "Walkers/Parent.AIController.ReachDestination"), "true");
  EXPECT_EQ(r.out.find(" warning "), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

// The greeting: the line leads from where the intro leaves the teacher to her desk, and goes
// when she arrives there.
TEST(GuidanceWalkTest, TheGreetingsLineLeadsToTheDeskAndGoesOnArrival) {
  const auto r = zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--seconds", "8",
                                              "--script", kScripts + "/guidance_greet.script.json"})
                     .TimeLimit(60)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  EXPECT_EQ(Probe(r, "3.000", "PathLine.activeSelf"), "true") << r.out;
  EXPECT_EQ(Probe(r, "3.000", "PathLine.LineRenderer.positions"),
            "[(3.6, 0.08, 2.2), (0, 0.08, 2.1)]")
      << r.out;
  EXPECT_EQ(Probe(r, "7.000", "Activities/GreetTheClass/DeskTarget.activeSelf"), "false");
  EXPECT_EQ(Probe(r, "7.000", "PathLine.activeSelf"), "false") << r.out;
}

// The cheating incident: when the student starts copying, the target beside his desk comes on
// and the line leads the teacher from where she stands to him, shortening as she walks; it goes
// when she gets there and his conversation opens.
TEST(GuidanceWalkTest, InTheCheatingIncidentTheLineLeadsToTheCheatingStudent) {
  const auto r =
      zvtest::RunProcess::Zelvora({"run", "--scene", "Classroom", "--seconds", "15", "--script",
                                   kScripts + "/guidance_cheater.script.json"})
          .TimeLimit(60)
          .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::string target = "Activities/CatchTheCheater/CheaterVolume/Target";
  EXPECT_EQ(Probe(r, "10.800", target + ".activeInHierarchy"), "false") << r.out;
  EXPECT_EQ(Probe(r, "11.200", target + ".activeInHierarchy"), "true") << r.out;
  EXPECT_EQ(Probe(r, "11.200", "PathLine.activeSelf"), "true");
  const glm::vec2 goal = Flat(Probe(r, "11.200", target + ".position"));
  EXPECT_LT(glm::distance(goal, Flat(Probe(r, "11.200", "Class/Student5.position"))), 2.0f)
      << "beside the cheating student";
  const auto lineAt = [&](const std::string& time) {
    std::vector<glm::vec2> points;
    const std::string printed = Probe(r, time, "PathLine.LineRenderer.positions");
    const std::regex point(R"(\(\S+, \S+, \S+\))");
    for (auto it = std::sregex_iterator(printed.begin(), printed.end(), point);
         it != std::sregex_iterator(); ++it) {
      points.push_back(Flat(it->str()));
    }
    return points;
  };
  for (const char* time : {"11.200", "12.500"}) {
    const std::vector<glm::vec2> line = lineAt(time);
    ASSERT_GE(line.size(), 2u) << time << "\n" << r.out;
    EXPECT_LT(glm::distance(line.front(), Flat(Probe(r, time, "Player.position"))), 0.1f) << time;
    EXPECT_LT(glm::distance(line.back(), goal), 0.1f) << time;
  }
  EXPECT_EQ(Probe(r, "11.200", "PathLine.LineRenderer.positionCount"),
            std::to_string(lineAt("11.200").size()));
  EXPECT_GT(glm::distance(lineAt("11.200").front(), lineAt("12.500").front()), 1.0f)
      << "it starts where she is as she walks";

  EXPECT_EQ(Probe(r, "14.000", target + ".activeInHierarchy"), "false") << r.out;
  EXPECT_EQ(Probe(r, "14.000", "PathLine.activeSelf"), "false");
  EXPECT_EQ(Probe(r, "14.500", "HUD/DialogueBox/Name.Text.text"), "\"Leo\"");
}

}  // namespace
