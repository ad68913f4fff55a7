/*
 * Drives the main menu component in a test world and judges it by what it leaves behind: stored
 * settings, active objects, audio volume, captured log lines and the quit request. Settings are
 * written to Prefs before the scene loads, because the tests check what opening makes of them.
 * Button methods are then called directly on the component, and frames are stepped by hand
 * wherever the result takes time. The store tests use their own worlds, one with an ad set-up and
 * one without.
 */
#include "frontend/main_menu.h"

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Loading and its two children start inactive, so finding them active later shows that the menu
// switched them on.
const nlohmann::json kMenu = nlohmann::json::parse(R"([
  { "name": "Menu", "components": [ { "type": "main_menu",
      "loading": { "ref": "Loading" }, "off_button": { "ref": "SoundOff" },
      "on_button": { "ref": "SoundOn" }, "buttonclick_sound": { "ref": "Click" },
      "background_sound": { "ref": "Music" }, "scene_name": "Next",
      "coin_text": { "ref": "Coins" }, "Adloadtext": { "ref": "Loading/Ad" },
      "LoadingText": { "ref": "Loading/Line" }, "TutorialPanel": { "ref": "Tutorial" } } ] },
  { "name": "Coins", "components": [ { "type": "Text" } ] },
  { "name": "SoundOff" }, { "name": "SoundOn" }, { "name": "Click" }, { "name": "Music" },
  { "name": "Tutorial" },
  { "name": "Loading", "active": false, "children": [
    { "name": "Ad", "active": false, "components": [ { "type": "Text" } ] },
    { "name": "Line", "active": false, "components": [ { "type": "Text" } ] } ] }
])");

class main_menuTest : public ::testing::Test {
 protected:
  // Opens the menu with these settings and runs its first frame.
  main_menu& Open(std::initializer_list<std::pair<const char*, int>> settings = {}) {
    // A key not listed here is left as Prefs has it.
    for (const auto& [key, value] : settings) zv::Prefs::SetInt(key, value);
    // Matches scene_name in kMenu. Finding Marker is how the Play test knows that the next scene
    // has loaded.
    tw.content().Scene("Next", nlohmann::json::array({{{"name", "Marker"}}}));
    tw.Load(kMenu, "MainMenu");
    tw.Frames(1);
    return *tw.Get<main_menu>("Menu");
  }
  [[nodiscard]] bool Active(const std::string& path) const { return tw.Find(path)->activeSelf(); }
  [[nodiscard]] std::string Coins() const { return tw.Get<zv::Text>("Coins")->text; }

  // gtest builds a new fixture for each test, so the world and the captured log start anew; cases
  // looped within one test call Restart instead.
  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(main_menuTest, StartingCoinsAreGrantedOnceThenTheBalanceIsShown) {
  // While assign is 0 the grant replaces the stored balance: 900 becomes 500, not 1400. Once
  // assign is 1 the balance stands, even at 0.
  const struct {
    int assign, coin;
    int shown;
  } cases[] = {{0, 0, 500}, {0, 900, 500}, {1, 120, 120}, {1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("assign " + std::to_string(c.assign) + ", coin " + std::to_string(c.coin));
    tw.Restart();
    zv::Prefs::SetInt("assign", c.assign);
    zv::Prefs::SetInt("coin", c.coin);
    tw.Load(kMenu, "MainMenu");
    tw.Frames(1);
    EXPECT_EQ(tw.Get<zv::Text>("Coins")->text, std::to_string(c.shown));
    EXPECT_EQ(zv::Prefs::GetInt("coin"), c.shown);
    // Opening sets the flag itself, so a later opening no longer grants coins.
    EXPECT_EQ(zv::Prefs::GetInt("assign"), 1);
  }
}

TEST_F(main_menuTest, OpeningShowsTheTutorialUntilALevelWasEnteredAndLogsTheScreen) {
  Open();
  EXPECT_TRUE(Active("Tutorial"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "Nothing Found")) << "no analytics in the test world";
  tw.Restart();
  zv::Prefs::SetInt("FirstTime", 1);
  tw.Load(kMenu, "MainMenu");
  tw.Frames(1);
  EXPECT_FALSE(tw.Find("Tutorial")->activeSelf());
}

TEST_F(main_menuTest, TheCoinBonusAddsFiveHundredEachTime) {
  // With assign at 1 opening leaves the 120 alone, so the bonuses give 620 and then 1120.
  main_menu& menu = Open({{"assign", 1}, {"coin", 120}});
  menu.Addcash();
  EXPECT_EQ(Coins(), "620");
  menu.Addcash();
  EXPECT_EQ(Coins(), "1120");
  EXPECT_EQ(zv::Prefs::GetInt("coin"), 1120);
}

TEST_F(main_menuTest, SoundSettingDrivesVolumeButtonsAndPlayers) {
  // Only the exact value 1 mutes; 2 and -1 count as sound on. The button shown is the one that
  // changes the state, so SoundOn appears while muted.
  const struct {
    int sound;
    bool muted;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("sound " + std::to_string(c.sound));
    tw.Restart();
    zv::Prefs::SetInt("sound", c.sound);
    tw.Load(kMenu, "MainMenu");
    tw.Frames(1);
    EXPECT_EQ(tw.Find("SoundOn")->activeSelf(), c.muted);
    EXPECT_EQ(tw.Find("SoundOff")->activeSelf(), !c.muted);
    EXPECT_EQ(tw.Find("Click")->activeSelf(), !c.muted);
    EXPECT_EQ(tw.Find("Music")->activeSelf(), !c.muted);
    EXPECT_EQ(zv::AudioListener::volume(), c.muted ? 0.0f : 1.0f);
    EXPECT_EQ(zv::Prefs::GetInt("sound"), c.sound) << "opening never writes the key";
  }
}

TEST_F(main_menuTest, SoundButtonsWriteTheSettingAndApplyIt) {
  main_menu& menu = Open();
  menu.sound_off();
  EXPECT_EQ(zv::Prefs::GetInt("sound"), 1);
  EXPECT_EQ(zv::AudioListener::volume(), 0.0f);
  EXPECT_TRUE(Active("SoundOn"));
  menu.sound_on();
  EXPECT_EQ(zv::Prefs::GetInt("sound"), 0);
  EXPECT_EQ(zv::AudioListener::volume(), 1.0f);
  EXPECT_TRUE(Active("SoundOff"));
}

TEST_F(main_menuTest, PlayRequestsTheInterstitialAfterTwoAndAHalfRealSecondsEvenWhilePaused) {
  main_menu& menu = Open();
  // Stops scaled time, so the wait can only end if it runs on real time.
  zv::Time::SetTimeScale(0);
  const double pressed = tw->time().realTime;
  menu.Play();
  EXPECT_TRUE(Active("Loading"));
  EXPECT_TRUE(Active("Loading/Ad"));
  // Drops the lines logged so far, so a "No Ads" found below was written during the wait.
  log.Clear();
  // The two steps bracket the delay: nothing at 2.4 seconds, the request by 2.6.
  tw.Seconds(2.4);
  EXPECT_FALSE(log.Has(zv::LogLevel::Error, "No Ads"));
  tw.Seconds(0.2);
  ASSERT_TRUE(log.Has(zv::LogLevel::Error, "No Ads")) << "no ad façade in the test world";
  for (const auto& e : log.Entries()) {
    if (e.text == "No Ads") {
      // Frames come in steps of kDt, so the request may land slightly off 2.5; one and a half
      // frames are allowed.
      EXPECT_NEAR(e.time - pressed, 2.5, 1.5 * zvtest::TestWorld::kDt);
    }
  }
  EXPECT_FALSE(Active("Loading/Ad"));
  EXPECT_TRUE(Active("Loading/Line"));
  // The next scene is due about a second after the ad request, 3.5 seconds after the press.
  EXPECT_TRUE(tw.FramesUntil([&] { return tw.Find("Marker") != nullptr; }, 120));
  EXPECT_NEAR(tw->time().realTime - pressed, 3.5, 0.2);
  zv::Time::SetTimeScale(1);
}

TEST_F(main_menuTest, ExitQuitsTheGame) {
  Open().exit();
  EXPECT_TRUE(tw->quitRequested());
}

// The store buttons reach the ad façade: rate-us opens the store page and reports "RU",
// more-games opens the same page; without an ad set-up each writes its line and the menu stays.
TEST(main_menuStore, RateUsAndMoreGamesOpenThisGamesStorePage) {
  const std::string page = "open-url http://127.0.0.1:9/store/apps/details?id=com.quindle.zelvora";
  const struct {
    const char* button;
    void (main_menu::*press)();
    int ratingHits;
    // Both buttons open the same page; only the "RU" hit tells them apart.
    const char* failure;
  } cases[] = {{"rate_us", &main_menu::rate_us, 1, "Rating page not available"},
               {"more_games", &main_menu::more_games, 0, "Store page not available"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    {
      // The inner scope destroys the ad world before the bare one is built.
      ads_test::AdsFixture f;
      nlohmann::json scene = ads_test::AdsFixture::Scene({});
      // Adds the menu's objects to the ad scene, so both load together.
      for (const auto& object : kMenu) scene.push_back(object);
      f.tw.Load(scene, "MainMenu");
      f.tw.Frames(2);
      (f.tw.Get<main_menu>("Menu")->*c.press)();
      EXPECT_EQ(f.Lines(zv::LogLevel::Service, page), 1);
      EXPECT_EQ(f.Hits("RU"), c.ratingHits);
    }
    zvtest::TestWorld bare;
    // Created after the ad world is gone, so the page line logged there cannot upset the last
    // check.
    zv::LogCapture log;
    bare.Load(kMenu, "MainMenu");
    bare.Frames(1);
    (bare.Get<main_menu>("Menu")->*c.press)();
    EXPECT_TRUE(log.Has(zv::LogLevel::Error, c.failure));
    EXPECT_FALSE(log.Has(zv::LogLevel::Service, page));
  }
}

}  // namespace
}  // namespace game
