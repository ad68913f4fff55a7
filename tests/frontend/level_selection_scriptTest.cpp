#include "frontend/level_selection_script.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace game {
namespace {

constexpr int kLevels = 10;

// A level list of ten buttons with a rewarded-unlock button each; the first rewarded button
// starts shown, as the scene authors it.
nlohmann::json Selection() {
  nlohmann::json scene = nlohmann::json::parse(R"([
    { "name": "Select", "components": [ { "type": "level_selection_script",
        "LevelParent": { "ref": "Levels" }, "rewardbutton": [],
        "background_sound": { "ref": "Music" }, "button_click_sound": { "ref": "Click" },
        "TutorialPanel": { "ref": "Tutorial" }, "Loading": { "ref": "Loading" },
        "next_scene": "Level", "previous_scene": "Menu",
        "loadingtext": { "ref": "Loading/Line" }, "Adloadtext": { "ref": "Loading/Ad" } } ] },
    { "name": "Levels", "children": [] },
    { "name": "Rewards", "children": [] },
    { "name": "Music" }, { "name": "Click" }, { "name": "Tutorial" },
    { "name": "Loading", "active": false, "children": [
      { "name": "Ad", "active": false, "components": [ { "type": "Text" } ] },
      { "name": "Line", "active": false, "components": [ { "type": "Text" } ] } ] }
  ])");
  for (int i = 0; i < kLevels; ++i) {
    const std::string n = std::to_string(i);
    scene[1]["children"].push_back({{"name", "Level" + n},
                                    {"components",
                                     {{{"type", "Button"},
                                       {"onClick",
                                        {{{"ref", "Select"},
                                          {"component", "level_selection_script"},
                                          {"call", "SetLevelIndex"},
                                          {"arg", i}}}}}}}});
    scene[2]["children"].push_back({{"name", "Reward" + n}, {"active", i == 1}});
    scene[0]["components"][0]["rewardbutton"].push_back({{"ref", "Rewards/Reward" + n}});
  }
  return scene;
}

class level_selection_scriptTest : public ::testing::Test {
 protected:
  void SetUp() override { level_selection_script::level = 3; }
  void TearDown() override { level_selection_script::level = 0; }

  level_selection_script& Open(int activity) {
    zv::Prefs::SetInt("Activity", activity);
    tw.content().Scene("Level", nlohmann::json::array({{{"name", "Marker"}}}));
    tw.content().Scene("Menu", nlohmann::json::array({{{"name", "MenuMarker"}}}));
    tw.Load(Selection(), "LevelSelection");
    tw.Frames(1);
    return *tw.Get<level_selection_script>("Select");
  }
  // Which level buttons can be pressed, and which rewarded buttons show, as "1100000000".
  [[nodiscard]] std::string Pressable() const {
    std::string s;
    for (int i = 0; i < kLevels; ++i) {
      s += tw.Get<zv::Button>("Levels/Level" + std::to_string(i))->interactable ? '1' : '0';
    }
    return s;
  }
  [[nodiscard]] std::string Rewards() const {
    std::string s;
    for (int i = 0; i < kLevels; ++i) {
      s += tw.Find("Rewards/Reward" + std::to_string(i))->activeSelf() ? '1' : '0';
    }
    return s;
  }

  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(level_selection_scriptTest, AFreshInstallOpensWithOnlyTheFirstLevelAndLevelZeroSelected) {
  Open(0);
  EXPECT_EQ(level_selection_script::level, 0);
  EXPECT_EQ(Pressable(), "1000000000");
  EXPECT_EQ(Rewards(), "0100000000") << "as authored: not refreshed on opening";
  EXPECT_TRUE(tw.Find("Tutorial")->activeSelf());
}

TEST_F(level_selection_scriptTest, RewardedUnlockOpensTheNextLevelAndMovesItsButton) {
  level_selection_script& s = Open(2);
  s.UNLOCK_BUTTON();
  EXPECT_EQ(zv::Prefs::GetInt("Activity"), 3);
  EXPECT_EQ(Pressable(), "1111000000");
  EXPECT_EQ(Rewards(), "0000100000");
}

TEST_F(level_selection_scriptTest, RewardedUnlockFromSixOrMoreStoresFiveAndRefreshesNothing) {
  const struct { int before, after; } cases[] = {{5, 6}, {6, 5}, {7, 5}, {9, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE("Activity " + std::to_string(c.before));
    tw.Restart();
    zv::Prefs::SetInt("Activity", c.before);
    tw.Load(Selection(), "LevelSelection");
    tw.Frames(1);
    auto pressable = [&] {
      std::string p;
      for (int i = 0; i < kLevels; ++i) {
        p += tw.Get<zv::Button>("Levels/Level" + std::to_string(i))->interactable ? '1' : '0';
      }
      return p;
    };
    const std::string before = pressable();
    tw.Get<level_selection_script>("Select")->UNLOCK_BUTTON();
    EXPECT_EQ(zv::Prefs::GetInt("Activity"), c.after);
    if (c.after == 5) {
      EXPECT_EQ(pressable(), before);
      EXPECT_TRUE(tw.Find("Rewards/Reward1")->activeSelf());
    } else {
      EXPECT_EQ(pressable(), "1111111000");
    }
  }
}

TEST_F(level_selection_scriptTest, UnlockAllOpensEveryLevelAndHidesEveryRewardedButton) {
  level_selection_script& s = Open(0);
  s.unlock_all_levels();
  EXPECT_EQ(zv::Prefs::GetInt("Activity"), 9);
  EXPECT_EQ(Pressable(), "1111111111");
  EXPECT_EQ(Rewards(), "0000000000");
}

TEST_F(level_selection_scriptTest, PickingALevelLogsItAndRequestsTheInterstitialTwoSecondsLater) {
  Open(0);
  const double picked = tw->time().realTime;
  log.Clear();
  ASSERT_TRUE(tw.Get<zv::Button>("Levels/Level0")->Press());
  EXPECT_EQ(level_selection_script::level, 0);
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "Nothing Found"))
      << "\"Clicked On Level0\" had no analytics";
  EXPECT_TRUE(tw.Find("Loading")->activeSelf());
  EXPECT_TRUE(tw.Find("Loading/Ad")->activeSelf());
  EXPECT_TRUE(tw.FramesUntil(
      [&] { return log.Has(zv::LogLevel::Error, "Ads not working in Level Selection"); }, 300));
  EXPECT_NEAR(tw->time().realTime - picked, 2.0, 2 * zvtest::TestWorld::kDt);
  EXPECT_TRUE(tw.Find("Loading/Line")->activeSelf());
  EXPECT_TRUE(tw.FramesUntil([&] { return tw.Find("Marker") != nullptr; }, 120));
}

TEST_F(level_selection_scriptTest, PickingALockedLevelThroughItsButtonDoesNothing) {
  Open(0);
  EXPECT_FALSE(tw.Get<zv::Button>("Levels/Level4")->Press());
  EXPECT_EQ(level_selection_script::level, 0);
  EXPECT_FALSE(tw.Find("Loading")->activeSelf());
}

TEST_F(level_selection_scriptTest, BackShowsTheOverlayAndReturnsTwoSecondsLater) {
  level_selection_script& s = Open(0);
  s.back();
  EXPECT_TRUE(tw.Find("Loading")->activeSelf());
  tw.Seconds(1.9);
  EXPECT_EQ(tw.Find("MenuMarker"), nullptr);
  tw.Seconds(0.2);
  EXPECT_NE(tw.Find("MenuMarker"), nullptr);
}

TEST_F(level_selection_scriptTest, SoundOffHidesThePlayersAndSilences) {
  Open(0);
  zv::Prefs::SetInt("sound", 1);
  tw.Get<level_selection_script>("Select")->sound();
  EXPECT_FALSE(tw.Find("Music")->activeSelf());
  EXPECT_FALSE(tw.Find("Click")->activeSelf());
  EXPECT_EQ(zv::AudioListener::volume(), 0.0f);
}

}  // namespace
}  // namespace game
