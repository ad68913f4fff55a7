// The cheating incident and its countdown: the clock starts when the incident does, reads whole
// minutes and seconds, rolls a minute over through 60 seconds, and fails the mission once when
// it runs out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classroom/cheatibg_first_boy.h"
#include "classroom/time.h"
#include "level/FirstLevel.h"
#include "level/HudFixture.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// The clock's minutes and seconds are static, so they outlive the world and are shared by all
// tests of the program. That is why the fixture zeroes them before each test.
class CountdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    time::min = 0;
    time::sec = 0;
    test::WriteBeep(tw);
    // The controller declares the bool "paper", which the tests set and read on the cheater.
    tw.content().Asset("kid.controller.json", nlohmann::json::parse(R"({
      "type": "AnimatorController", "parameters": [ { "name": "paper", "kind": "bool" } ],
      "default": "Idle", "states": [ { "name": "Idle", "length": 1, "loop": true } ] })"));
  }
  // Runs SetUp again for its first two lines, so that no leftover time reaches tests outside this
  // fixture. Writing the assets once more changes nothing.
  void TearDown() override { SetUp(); }

  // The HUD level with the incident: the clock sits on its hidden display, as in the classroom.
  void LoadIncident() {
    // Trigger, Canvas, TimeBack and Clock start inactive. The countdown therefore stands still
    // until the incident, or a test, shows the clock.
    nlohmann::json level = test::HudLevel();
    for (const auto& o : nlohmann::json::parse(R"([
      { "name": "Cheater", "components": [ { "type": "Animator",
          "controller": { "asset": "kid.controller.json" } } ] },
      { "name": "Trigger", "active": false },
      { "name": "Canvas", "active": false },
      { "name": "TimeBack", "active": false },
      { "name": "Clock", "active": false, "components": [ { "type": "Text" },
          { "type": "time", "time_txt": { "ref": "Clock" } } ] },
      { "name": "Incident", "components": [ { "type": "cheatibg_first_boy",
          "cheater": { "ref": "Cheater" }, "trigger": { "ref": "Trigger" },
          "canvas": { "ref": "Canvas" }, "Time": { "ref": "Clock" },
          "time_back": { "ref": "TimeBack" } } ] }
    ])")) {
      level.push_back(o);
    }
    tw.Load(level);
    tw.Frames(1);
    // Set after loading so that the incident has something to clear: the flag turning false is one
    // of the signs that it has begun.
    tw.Get<zv::Animator>("Cheater")->SetBool("paper", true);
  }
  [[nodiscard]] bool Active(const std::string& path) const { return tw.Find(path)->activeSelf(); }
  [[nodiscard]] std::string Clock() const { return tw.Get<zv::Text>("Clock")->text; }

  test::FirstLevel firstLevel;
  zvtest::TestWorld tw;
};

// Minutes and seconds are rounded and printed separately, with no carry from one to the other:
// 59.5 s reads 00:60 and not 01:00, and 120 minutes take three digits.
TEST(CountdownDisplayTest, WholeNumbersOfTwoDigitsAtLeast) {
  struct Case {
    float min, sec;
    const char* shown;
  };
  for (const Case& c : std::vector<Case>{{0, 30, "00:30"},
                                         {1, 5, "01:05"},
                                         {0, 59.5f, "00:60"},  // halves round up
                                         {0, 59.49f, "00:59"},
                                         {0, 0.4f, "00:00"},
                                         {0, -0.01f, "00:00"},  // the frame it runs out
                                         {120, 0, "120:00"}}) {
    EXPECT_EQ(time::Display(c.min, c.sec), c.shown) << c.min << " min " << c.sec << " s";
  }
}

TEST_F(CountdownTest, TheIncidentStartsTenSecondsLaterAndTheClockFailsTheMissionOnceAtForty) {
  LoadIncident();
  tw.Get<cheatibg_first_boy>("Incident")->Startcheating();
  tw.Seconds(9.9);
  EXPECT_TRUE(tw.Get<zv::Animator>("Cheater")->GetBool("paper"));
  EXPECT_FALSE(Active("Trigger"));
  EXPECT_FALSE(Active("Clock"));

  // Now t = 10.1. The clock has run for about 0.1 s of its 30, and 29.9 still rounds to 00:30.
  tw.Seconds(0.2);
  EXPECT_FALSE(tw.Get<zv::Animator>("Cheater")->GetBool("paper"));
  for (const char* shown : {"Trigger", "Canvas", "Clock", "TimeBack"}) {
    EXPECT_TRUE(Active(shown)) << shown;
  }
  EXPECT_EQ(Clock(), "00:30");

  tw.Seconds(29.7);  // t = 39.8
  EXPECT_FALSE(Active("HUD/Failed"));
  EXPECT_FALSE(tw.Get<time>("Clock")->gameover);
  // Now t = 40.1, just past the 10 s delay plus the 30 s countdown.
  tw.Seconds(0.3);
  EXPECT_TRUE(Active("HUD/Failed"));
  EXPECT_TRUE(tw.Get<time>("Clock")->gameover);
  EXPECT_EQ(Clock(), "00:00");

  // Hiding the panel by hand makes a second failure visible: if the clock failed the mission again
  // in the next 2 s, the panel would come back.
  tw.Find("HUD/Failed")->SetActive(false);
  tw.Seconds(2);
  EXPECT_FALSE(Active("HUD/Failed")) << "the mission fails only once";
  EXPECT_EQ(time::min, 0);
  EXPECT_EQ(time::sec, 0);
  EXPECT_EQ(Clock(), "00:00");
}

TEST_F(CountdownTest, AMinuteRollsOverThroughSixtySeconds) {
  LoadIncident();
  time& clock = *tw.Get<time>("Clock");
  // The values are set while the clock is still hidden, so it starts from 01:05 on its first
  // frame.
  clock.setmin(1);
  clock.setsec(5);
  tw.Find("Clock")->SetActive(true);
  std::vector<std::string> shown;
  for (int frame = 0; frame < 7 * 60; ++frame) {
    tw.Frames(1);
    // Keeps a reading only when it differs from the last one, which turns 420 frames into the list
    // of texts a player would see.
    if (shown.empty() || shown.back() != Clock()) shown.push_back(Clock());
  }
  // Seven seconds from 65 leave 58. At the rollover 01:00 shows for the last half second of the
  // minute, then 00:60 until the seconds fall below 59.5.
  const std::vector<std::string> expected{"01:05", "01:04", "01:03", "01:02", "01:01",
                                          "01:00", "00:60", "00:59", "00:58"};
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(Active("HUD/Failed"));
}

TEST_F(CountdownTest, AClockShownWithoutFreshValuesCarriesOnFromTheLastOne) {
  // Set before the level loads and without Startcheating, so nothing writes a fresh 30. Loading
  // must leave the static value alone: 3 s are left, 2 after one second, and none after 3.1.
  time::sec = 3;
  LoadIncident();
  tw.Find("Clock")->SetActive(true);
  tw.Seconds(1);
  EXPECT_EQ(Clock(), "00:02");
  EXPECT_FALSE(Active("HUD/Failed"));
  tw.Seconds(2.1);
  EXPECT_TRUE(Active("HUD/Failed"));
}

}  // namespace
}  // namespace game
