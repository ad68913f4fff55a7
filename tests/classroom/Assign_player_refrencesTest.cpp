// The classroom relay that cut-scenes, animation events and buttons call, and the one-shot
// hand-paper switches.

#include "classroom/Assign_player_refrences.h"

#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "classroom/GradingFixture.h"
#include "classroom/Player_refrence.h"
#include "level/FirstLevel.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Members are built in this order and destroyed in reverse, so log starts capturing after the
// world exists and stops before it goes away.
class RelayTest : public ::testing::Test {
 protected:
  // The asset files are written before any test calls Load, so they are in place when a level is
  // read.
  void SetUp() override {
    test::WriteBeep(tw);
    test::WriteClassroomControllers(tw);
  }
  // A test that needs a different level edits the JSON first and passes it in. The one frame lets
  // the components start before the relay is called.
  Assign_player_refrences& Load(const nlohmann::json& level = test::GradingLevel()) {
    tw.Load(level);
    tw.Frames(1);
    return *tw.Get<Assign_player_refrences>("Relay");
  }
  // Reads the object's own flag and not its parents': HUD/Controls/Action counts as active below
  // although HUD/Controls has just been switched off.
  [[nodiscard]] bool Active(const std::string& path) const { return tw.Find(path)->activeSelf(); }
  [[nodiscard]] bool Param(const std::string& kid, const char* name) const {
    return tw.Get<zv::Animator>(kid)->GetBool(name);
  }

  test::FirstLevel firstLevel;
  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(RelayTest, ForwardsToTheGradingController) {
  Assign_player_refrences& relay = Load();
  relay.Enable_lefthandpaper(true);
  relay.Enable_righthandpaper(true);
  EXPECT_TRUE(Active("Grading/Left"));
  EXPECT_TRUE(Active("Grading/Right"));
  // Left stays out of this call, so each hand has its own switch.
  relay.Enable_righthandpaper(false);
  EXPECT_FALSE(Active("Grading/Right"));
  relay.playerEnable(false);
  EXPECT_FALSE(Active("Player"));
  relay.Enablecontrole(false);
  EXPECT_FALSE(Active("HUD/Controls"));
  relay.Enable_Action_button(true);
  EXPECT_TRUE(Active("HUD/Controls/Action"));
  relay.Showbriefe_msg("Hand in your papers");
  EXPECT_EQ(tw.Get<zv::Text>("Grading/Briefe/Text")->text, "Hand in your papers");
  // The message sets the controller's show flag as well as the text.
  EXPECT_TRUE(tw.Get<Player_refrence>("Grading")->show);
  relay.Statgrading();
  EXPECT_TRUE(Active("Grading/Panel"));
  EXPECT_TRUE(Active("Grading/Panel/Paper0"));
}

// Kid0 stands for the awarded student and Kid1 for the audience. Both hold up a paper, but only
// Kid1 gets the clap flag, and isawarded(false) takes it away again.
TEST_F(RelayTest, StudentsHoldUpPapersAndOnlyTheAudienceClaps) {
  Assign_player_refrences& relay = Load();
  relay.Startpaper();
  EXPECT_TRUE(Param("Kid0", "paper"));
  EXPECT_TRUE(Param("Kid1", "paper"));
  relay.isawarded(true);
  EXPECT_FALSE(Param("Kid0", "clap"));
  EXPECT_TRUE(Param("Kid1", "clap"));
  relay.isawarded(false);
  EXPECT_FALSE(Param("Kid1", "clap"));
}

TEST_F(RelayTest, WithoutAControllerOrObjectivesTheCallsReportAndChangeNothing) {
  nlohmann::json level = test::GradingLevel();
  // The loop needs a reference to edit the level in place. Only the components of Grading go; its
  // children stay, so their paths can still be looked up afterwards.
  for (auto& o : level) {
    if (o["name"] == "Grading") o["components"] = nlohmann::json::array();
  }
  Assign_player_refrences& relay = Load(level);
  relay.Enable_lefthandpaper(true);
  relay.Statgrading();
  relay.Objective(true);
  EXPECT_FALSE(Active("Grading/Left"));
  EXPECT_FALSE(Active("Grading/Panel"));
  int noController = 0;
  int noObjectives = 0;
  for (const zv::LogEntry& e : log.Entries()) {
    if (e.level != zv::LogLevel::Error) continue;
    // Counting by message text keeps unrelated errors out of the totals. Two calls need the
    // controller, Enable_lefthandpaper and Statgrading, and one needs the objectives, so 2 and 1
    // are expected.
    noController += e.text.find("no grading controller") != std::string::npos ? 1 : 0;
    noObjectives += e.text.find("no objectives block") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(noController, 2) << log.Dump();
  EXPECT_EQ(noObjectives, 1) << log.Dump();
}

TEST_F(RelayTest, HandPaperSwitchesActOnlyTheFirstTimeTheirObjectAppears) {
  nlohmann::json level = test::GradingLevel();
  // The four switches start inactive, so each one first appears when the test turns it on and not
  // while the level loads.
  level.push_back(nlohmann::json::parse(R"({ "name": "Cues", "children": [
    { "name": "TakeLeft", "active": false, "components": [ { "type": "Enable_left_handpaper" } ] },
    { "name": "DropLeft", "active": false, "components": [ { "type": "diable_lefthandpaper" } ] },
    { "name": "TakeRight", "active": false, "components": [ { "type": "enableright" } ] },
    { "name": "DropRight", "active": false, "components": [ { "type": "disable_righthandpaper" } ] },
    { "name": "Mark", "components": [ { "type": "start_paper" } ] } ] })"));
  Load(level);
  // Flips one cue and runs a frame, which gives its component the chance to act before the next
  // check.
  auto cue = [&](const char* name, bool on) {
    tw.Find(std::string("Cues/") + name)->SetActive(on);
    tw.Frames(1);
  };
  cue("TakeLeft", true);
  cue("TakeRight", true);
  EXPECT_TRUE(Active("Grading/Left"));
  EXPECT_TRUE(Active("Grading/Right"));
  cue("DropLeft", true);
  cue("DropRight", true);
  EXPECT_FALSE(Active("Grading/Left"));
  EXPECT_FALSE(Active("Grading/Right"));
  // DropLeft has left the paper hidden. If TakeLeft acted again on its second appearance, the
  // paper would show, so a hidden paper proves it fired once.
  cue("TakeLeft", false);
  cue("TakeLeft", true);
  EXPECT_FALSE(Active("Grading/Left")) << "a second appearance does nothing more";
}

TEST_F(RelayTest, AnalyticsAndPlacingTheTeacherGoThroughTheGameManager) {
  nlohmann::json level = test::GradingLevel();
  level.push_back(nlohmann::json::parse(
      R"({ "name": "Spot", "position": [2, 0, -1.5], "rotation": [0, 90, 0] })"));
  Assign_player_refrences& relay = Load(level);
  // Without an analytics component the game manager logs the screen name itself.
  relay.Analytics("Papers_Collected");
  EXPECT_EQ(log.Count(zv::LogLevel::Info, "Papers_Collected"), 1) << log.Dump();

  zv::Transform* player = tw.Find("Player")->transform();
  // Both position and facing are taken from the spot. A yaw of 90 degrees turns +z into +x, so the
  // dot product with (1, 0, 0) must be 1.
  relay.PlayerPosition(tw.Find("Spot")->transform());
  EXPECT_NEAR(glm::distance(player->position(), glm::vec3(2, 0, -1.5)), 0, 1e-5);
  EXPECT_NEAR(glm::dot(player->forward(), glm::vec3(1, 0, 0)), 1, 1e-5)
      << "she faces the spot's way";
  relay.PlayerPosition(nullptr);
  EXPECT_NEAR(glm::distance(player->position(), glm::vec3(2, 0, -1.5)), 0, 1e-5)
      << "no spot, no move";
}

TEST_F(RelayTest, WithoutAGameManagerAnalyticsAndPlacingReportAndChangeNothing) {
  nlohmann::json level = test::GradingLevel();
  // Relies on the game manager being the first object of GradingLevel. If that order changes, this
  // removes something else and the test no longer covers its case.
  level.erase(level.begin());  // the game manager
  level.push_back(nlohmann::json::parse(R"({ "name": "Spot", "position": [2, 0, -1.5] })"));
  Assign_player_refrences& relay = Load(level);
  const glm::vec3 before = tw.Find("Player")->transform()->position();
  relay.Analytics("Papers_Collected");
  relay.PlayerPosition(tw.Find("Spot")->transform());
  EXPECT_EQ(tw.Find("Player")->transform()->position(), before);
  // The message names both the call and the object it sits on, so changing either wording or
  // renaming Relay breaks these two checks.
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "Analytics on Relay: no GameManager")) << log.Dump();
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "PlayerPosition on Relay: no GameManager"));
}

TEST_F(RelayTest, TheAwardIsShownAndHiddenByTheController) {
  nlohmann::json level = test::GradingLevel();
  for (auto& o : level) {
    if (o["name"] != "Grading") continue;
    // Expects the grading controller to be the first component of Grading. The award object is
    // added as an inactive child, so seeing it active can only come from enablaward.
    o["components"][0]["award"] = {{"ref", "Grading/Award"}};
    o["children"].push_back({{"name", "Award"}, {"active", false}});
  }
  Load(level);
  Player_refrence& grading = *tw.Get<Player_refrence>("Grading");
  grading.enablaward(true);
  EXPECT_TRUE(Active("Grading/Award"));
  grading.enablaward(false);
  EXPECT_FALSE(Active("Grading/Award"));
  // Clears the reference while the object itself stays in the level, hidden by the call before. It
  // must remain hidden, since the controller no longer knows it.
  grading.award = {};
  grading.enablaward(true);  // a level without an award: nothing to show, nothing breaks
  EXPECT_FALSE(Active("Grading/Award"));
}

}  // namespace
}  // namespace game
