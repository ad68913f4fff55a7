/*
 * Exercises the level list: which buttons can be pressed for the stored progress, how a rewarded
 * unlock raises it, and how picking a level or going back leads to another scene. Selection builds
 * the scene with authored onClick calls, so pressing a button takes the same path as in play.
 * Progress lives in the Prefs key "Activity" and must be written before the scene loads, while the
 * chosen level is a static of level_selection_script that outlives scenes. The parameterised tests
 * add the ad objects to the same scene and check that the unlock does not depend on what the
 * network can show.
 */
#include "frontend/level_selection_script.h"

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace game {
namespace {

constexpr int kLevels = 10;

// A level list of ten buttons with a rewarded-unlock button each; the first rewarded button
// starts shown, as the scene authors it.
nlohmann::json Selection() {
  // The loop below fills these objects by position: 0 is the controller, 1 the level buttons, 2
  // the rewarded buttons.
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
    // The index is authored as a constant argument, so pressing Level4 would call
    // SetLevelIndex(4).
    scene[1]["children"].push_back({{"name", "Level" + n},
                                    {"components",
                                     {{{"type", "Button"},
                                       {"onClick",
                                        {{{"ref", "Select"},
                                          {"component", "level_selection_script"},
                                          {"call", "SetLevelIndex"},
                                          {"arg", i}}}}}}}});
    // Each rewarded-unlock button asks for the ad and grants the unlock, two separate calls.
    scene[2]["children"].push_back({{"name", "Reward" + n},
                                    {"active", i == 1},
                                    {"components",
                                     {{{"type", "Button"},
                                       {"onClick",
                                        {{{"ref", "Select"},
                                          {"component", "level_selection_script"},
                                          {"call", "Rewarded_Adds"}},
                                         {{"ref", "Select"},
                                          {"component", "level_selection_script"},
                                          {"call", "UNLOCK_BUTTON"}}}}}}}});
    // The order of the references gives each rewarded button its level index, so it has to follow
    // the loop.
    scene[0]["components"][0]["rewardbutton"].push_back({{"ref", "Rewards/Reward" + n}});
  }
  return scene;
}

// Which level buttons can be pressed, and which rewarded buttons show, as "1100000000".
std::string Pressable(const zvtest::TestWorld& tw) {
  // Looks at `interactable` and not at visibility: a locked level stays in the list but cannot be
  // pressed.
  std::string s;
  for (int i = 0; i < kLevels; ++i) {
    s += tw.Get<zv::Button>("Levels/Level" + std::to_string(i))->interactable ? '1' : '0';
  }
  return s;
}

std::string Rewards(const zvtest::TestWorld& tw) {
  std::string s;
  for (int i = 0; i < kLevels; ++i) {
    s += tw.Find("Rewards/Reward" + std::to_string(i))->activeSelf() ? '1' : '0';
  }
  return s;
}

class level_selection_scriptTest : public ::testing::Test {
 protected:
  // The level is static, so it is set to 3 first; a test that then finds 0 knows that opening the
  // scene reset it. TearDown keeps the value from leaking into other tests.
  void SetUp() override { level_selection_script::level = 3; }
  void TearDown() override { level_selection_script::level = 0; }

  level_selection_script& Open(int activity) {
    zv::Prefs::SetInt("Activity", activity);
    // Both scenes named by next_scene and previous_scene are registered up front, each with a
    // marker object that tells when it has loaded.
    tw.content().Scene("Level", nlohmann::json::array({{{"name", "Marker"}}}));
    tw.content().Scene("Menu", nlohmann::json::array({{{"name", "MenuMarker"}}}));
    tw.Load(Selection(), "LevelSelection");
    tw.Frames(1);
    return *tw.Get<level_selection_script>("Select");
  }
  // The qualifier is needed because the member hides the free function of the same name.
  [[nodiscard]] std::string Pressable() const { return game::Pressable(tw); }
  [[nodiscard]] std::string Rewards() const { return game::Rewards(tw); }

  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(level_selection_scriptTest, AFreshInstallOpensWithOnlyTheFirstLevelAndLevelZeroSelected) {
  Open(0);
  EXPECT_EQ(level_selection_script::level, 0);
  // Activity is the highest open index, so a value of n makes n + 1 buttons pressable: 0 opens
  // just the first.
  EXPECT_EQ(Pressable(), "1000000000");
  EXPECT_EQ(Rewards(), "0100000000") << "as authored: not refreshed on opening";
  EXPECT_TRUE(tw.Find("Tutorial")->activeSelf());
}

TEST_F(level_selection_scriptTest, RewardedUnlockOpensTheNextLevelAndMovesItsButton) {
  level_selection_script& s = Open(2);
  s.UNLOCK_BUTTON();
  EXPECT_EQ(zv::Prefs::GetInt("Activity"), 3);
  EXPECT_EQ(Pressable(), "1111000000");
  // The rewarded button shown is the one for the next locked level, Activity + 1: after the step
  // from 2 to 3 that is index 4.
  EXPECT_EQ(Rewards(), "0000100000");
}

TEST_F(level_selection_scriptTest, RewardedUnlockFromSixOrMoreStoresFiveAndRefreshesNothing) {
  // 5 is the highest value here that still goes up by one; 6, 7 and 9 are all set to 5.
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
    // Taken before the unlock, so the comparison shows that the buttons keep their state even
    // though the stored value changes.
    const std::string before = pressable();
    tw.Get<level_selection_script>("Select")->UNLOCK_BUTTON();
    EXPECT_EQ(zv::Prefs::GetInt("Activity"), c.after);
    if (c.after == 5) {
      EXPECT_EQ(pressable(), before);
      // Reward1 is the authored starting state, and seeing it still active means the rewarded
      // buttons were not refreshed.
      EXPECT_TRUE(tw.Find("Rewards/Reward1")->activeSelf());
    } else {
      EXPECT_EQ(pressable(), "1111111000");
    }
  }
}

TEST_F(level_selection_scriptTest, UnlockAllOpensEveryLevelAndHidesEveryRewardedButton) {
  level_selection_script& s = Open(0);
  s.unlock_all_levels();
  // 9 is the last index of the ten levels. There is no next level, so no rewarded button remains
  // to be shown.
  EXPECT_EQ(zv::Prefs::GetInt("Activity"), 9);
  EXPECT_EQ(Pressable(), "1111111111");
  EXPECT_EQ(Rewards(), "0000000000");
}

TEST_F(level_selection_scriptTest, PickingALevelLogsItAndRequestsTheInterstitialTwoSecondsLater) {
  Open(0);
  const double picked = tw->time().realTime;
  // Drops messages from opening the scene, so the checks below concern just the press.
  log.Clear();
  ASSERT_TRUE(tw.Get<zv::Button>("Levels/Level0")->Press());
  EXPECT_EQ(level_selection_script::level, 0);
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "Nothing Found"))
      << "\"Clicked On Level0\" had no analytics";
  EXPECT_TRUE(tw.Find("Loading")->activeSelf());
  EXPECT_TRUE(tw.Find("Loading/Ad")->activeSelf());
  // This world has no ad objects, so the request ends in an error, and that error marks the moment
  // at which it was made. The 300 frames are only an upper limit; the real check is the elapsed
  // time below.
  EXPECT_TRUE(tw.FramesUntil(
      [&] { return log.Has(zv::LogLevel::Error, "Ads not working in Level Selection"); }, 300));
  EXPECT_NEAR(tw->time().realTime - picked, 2.0, 2 * zvtest::TestWorld::kDt);
  EXPECT_TRUE(tw.Find("Loading/Line")->activeSelf());
  EXPECT_TRUE(tw.FramesUntil([&] { return tw.Find("Marker") != nullptr; }, 120));
}

TEST_F(level_selection_scriptTest, PickingALockedLevelThroughItsButtonDoesNothing) {
  Open(0);
  // Press reports false for a button that is not interactable and runs none of its calls;
  // otherwise the level would be 4 and the overlay would show.
  EXPECT_FALSE(tw.Get<zv::Button>("Levels/Level4")->Press());
  EXPECT_EQ(level_selection_script::level, 0);
  EXPECT_FALSE(tw.Find("Loading")->activeSelf());
}

TEST_F(level_selection_scriptTest, BackShowsTheOverlayAndReturnsTwoSecondsLater) {
  level_selection_script& s = Open(0);
  s.back();
  EXPECT_TRUE(tw.Find("Loading")->activeSelf());
  // 1.9 and then 2.1 seconds bracket the two-second wait.
  tw.Seconds(1.9);
  EXPECT_EQ(tw.Find("MenuMarker"), nullptr);
  tw.Seconds(0.2);
  EXPECT_NE(tw.Find("MenuMarker"), nullptr);
}

TEST_F(level_selection_scriptTest, SoundOffHidesThePlayersAndSilences) {
  Open(0);
  // A stored 1 means sound off. It is written after opening, so sound() has to read it when
  // called.
  zv::Prefs::SetInt("sound", 1);
  tw.Get<level_selection_script>("Select")->sound();
  EXPECT_FALSE(tw.Find("Music")->activeSelf());
  EXPECT_FALSE(tw.Find("Click")->activeSelf());
  EXPECT_EQ(zv::AudioListener::volume(), 0.0f);
}

// The rewarded-unlock button over the ad network: whatever the network has ready (or with no ad
// set-up at all), the press opens the next level at once and moves the button; the ad, if any,
// is shown over the scene afterwards and its close grants nothing more.
struct RewardedUnlockCase {
  const char* name;
  // Whether the ad objects are put into the scene at all. Without them the two fill flags below
  // have no effect.
  bool facade;
  bool interstitial, rewarded;  // what the network has filled
  const char* shows;            // "rewarded", "interstitial", "in-house" or "error"
};

class RewardedUnlock : public ::testing::TestWithParam<RewardedUnlockCase> {};

TEST_P(RewardedUnlock, OpensTheNextLevelWhateverTheAdDoes) {
  const RewardedUnlockCase& c = GetParam();
  // The ad fixture brings its own world, `f.tw`, which is why the free Pressable and Rewards take
  // the world as a parameter.
  ads_test::AdsFixture f({.fillInterstitial = c.interstitial, .fillRewarded = c.rewarded});
  nlohmann::json scene = c.facade ? ads_test::AdsFixture::Scene({}) : nlohmann::json::array();
  // Appending moves the positions of the selection objects, which does no harm because their
  // references go by path.
  for (auto& object : Selection()) scene.push_back(object);
  zv::Prefs::SetInt("Activity", 0);
  f.tw.Load(scene, "LevelSelection");
  f.tw.Seconds(0.8);  // the network has loaded what it fills

  // One press runs both authored calls in order, first the ad request and then the unlock, so the
  // checks below hold before any time has passed.
  ASSERT_TRUE(f.tw.Get<zv::Button>("Rewards/Reward1")->Press());
  EXPECT_EQ(zv::Prefs::GetInt("Activity"), 1) << "granted with the press, not after the ad";
  EXPECT_EQ(Pressable(f.tw), "1100000000");
  EXPECT_EQ(Rewards(f.tw), "0010000000");

  const std::string shows = c.shows;
  EXPECT_EQ(f.AdLines("rewarded show"), shows == "rewarded" ? 1 : 0);
  EXPECT_EQ(f.AdLines("interstitial show"), shows == "interstitial" ? 1 : 0);
  // The in-house ad is asked about only when the ad objects are in the scene.
  if (c.facade) {
    EXPECT_EQ(f.Shown("InHouseAd"), shows == "in-house");
  }
  EXPECT_EQ(f.Lines(zv::LogLevel::Error, "Error in Rewarded Ads"), shows == "error" ? 1 : 0);
  // A missing rewarded ad falls back to the interstitial and reports this hit. When neither is
  // filled, the in-house ad appears and All_Ads_Failed is reported instead, without this one.
  EXPECT_EQ(f.Hits("AppLovinRVAds_Failed"), shows == "interstitial" ? 1 : 0);
  EXPECT_EQ(f.Hits("All_Ads_Failed"), shows == "in-house" ? 1 : 0);

  f.tw.Seconds(5);  // the ad closes (and its reward event arrives)
  // Still 1 after the ad has closed: a second grant on the reward event would make it 2.
  EXPECT_EQ(zv::Prefs::GetInt("Activity"), 1);
  EXPECT_EQ(Rewards(f.tw), "0010000000");

  // The moved button unlocks the next one the same way.
  ASSERT_TRUE(f.tw.Get<zv::Button>("Rewards/Reward2")->Press());
  EXPECT_EQ(zv::Prefs::GetInt("Activity"), 2);
  EXPECT_EQ(Rewards(f.tw), "0001000000");
}

// The first field becomes part of the test name, so it must be unique and hold only letters,
// digits or underscores. NoAdSetUp has both fills set to show that they do not matter without the
// ad objects.
INSTANTIATE_TEST_SUITE_P(
    Fills, RewardedUnlock,
    ::testing::Values(RewardedUnlockCase{"RewardedReady", true, true, true, "rewarded"},
                      RewardedUnlockCase{"OnlyInterstitial", true, true, false, "interstitial"},
                      RewardedUnlockCase{"NothingReady", true, false, false, "in-house"},
                      RewardedUnlockCase{"NoAdSetUp", false, true, true, "error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSelectionRating, OpensTheStorePageAndIgnoresAMissingFacade) {
  {
    // The inner scope ends this fixture and its world before the bare world below is created.
    ads_test::AdsFixture f;
    nlohmann::json scene = ads_test::AdsFixture::Scene({});
    for (auto& object : Selection()) scene.push_back(object);
    f.tw.Load(scene, "LevelSelection");
    f.tw.Frames(2);
    f.tw.Get<level_selection_script>("Select")->rateus();
    EXPECT_EQ(f.Lines(zv::LogLevel::Service,
                      "open-url http://127.0.0.1:9/store/apps/details?id=com.quindle.zelvora"),
              1);
    EXPECT_EQ(f.Hits("RU"), 1);
  }
  zvtest::TestWorld bare;
  zv::LogCapture log;
  bare.Load(Selection(), "LevelSelection");
  bare.Frames(1);
  // Errors logged while opening must not count against rateus().
  log.Clear();
  bare.Get<level_selection_script>("Select")->rateus();
  // Without the ad objects the call must do nothing visible: no error is logged and no page is
  // opened.
  for (const auto& e : log.Entries()) {
    EXPECT_NE(e.level, zv::LogLevel::Error) << e.text;
    EXPECT_EQ(e.text.find("open-url"), std::string::npos) << e.text;
  }
}

}  // namespace
}  // namespace game
