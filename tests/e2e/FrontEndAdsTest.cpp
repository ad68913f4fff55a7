// The front end's ad and store buttons in the shipped game, through the real executable: the menu's
// coin bonus, rate-us and more-games; the outfit screen's bonus from its not-enough-coins panel,
// the purchase it pays for and its rate-us; the level selection's rewarded unlock and its rate-us.
// Each reward is granted with the press, whatever the ad layer does; and a level selection opened
// with progress puts its rewarded-unlock button on the first locked level.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "app/TempFolder.h"
#include "e2e/ScriptFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::kScripts;

// The lines written at `stamp` (seconds, as the runner prints them), without the stamp.
std::vector<std::string> At(const std::vector<std::string>& lines, const std::string& stamp) {
  std::vector<std::string> at;
  for (const std::string& l : lines) {
    if (l.starts_with(stamp + " ")) at.push_back(l.substr(stamp.size() + 1));
  }
  return at;
}

bool Any(const std::vector<std::string>& lines, const std::function<bool(const std::string&)>& f) {
  return std::ranges::any_of(lines, f);
}

bool Contains(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// A press that showed the network's rewarded ad (the first scene's ad object is kept throughout).
bool ShowedRewarded(const std::vector<std::string>& lines) {
  return Any(lines,
             [](const std::string& l) { return l.starts_with("service ad rewarded show "); });
}

// A press that opened this game's store page.
bool OpenedStorePage(const std::vector<std::string>& lines) {
  return Any(lines, [](const std::string& l) {
    return l.starts_with("service open-url ") &&
           Contains(l, "/store/apps/details?id=com.quindle.zelvora");
  });
}

TEST(FrontEndAdsTest, RewardsAreGrantedWithThePressAndTheStoreButtonsOpenTheStorePage) {
  app::TempFolder temp("zelvora-front-end-ads-");
  const std::string data = (temp.path() / "data").string();
  const auto r = zvtest::RunProcess::Zelvora({"run", "--seconds", "28", "--data-dir", data,
                                              "--script", kScripts + "/front_end_ads.script.json"})
                     .TimeLimit(60)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  // Each press waits for the ad before it to close, as a player would.
  const std::vector<std::string> expected = {
      "10.017 runner scene MainMenu loaded (single)",
      "10.700 probe setting coin = 1000",  // 500 to start with, 500 from the bonus
      "10.700 probe Canvas/Coins/Amount.Text.text = \"1000\"",
      "17.550 runner scene CharacterSelection loaded (single)",
      "18.000 probe Canvas/NotEnough.activeSelf = true",
      "18.000 probe Canvas/NotEnough/Card/Info.Text.text = \"Get more cash to unlock this dress\"",
      "18.000 probe setting coin = 1000",
      "18.200 probe Canvas/NotEnough.activeSelf = false",
      "18.200 probe Canvas/Coins/Amount.Text.text = \"1500\"",
      "21.600 probe setting coin = 0",
      "21.600 probe setting dress3_abs = 3",
      "21.600 probe setting Dress = 3",
      "21.817 runner scene LevelSelection loaded (single)",
      "22.400 probe Canvas/Rewards/Unlock2.activeSelf = true",
      "23.100 probe setting Activity = 1",
      "23.100 probe Canvas/Levels/Level2.Button.interactable = true",
      "23.100 probe Canvas/Rewards/Unlock2.activeSelf = false",
      "23.100 probe Canvas/Rewards/Unlock3.activeSelf = true",
      "27.000 probe setting Activity = 1",  // the ad's reward event (26.033) grants nothing more
  };
  const std::vector<std::string> lines = r.OutLines();
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want << "\n" << r.out;
  }
  EXPECT_TRUE(ShowedRewarded(At(lines, "10.600"))) << "menu bonus\n" << r.out;
  EXPECT_TRUE(OpenedStorePage(At(lines, "13.800"))) << "menu rate-us\n" << r.out;
  EXPECT_TRUE(OpenedStorePage(At(lines, "13.900"))) << "menu more-games\n" << r.out;
  EXPECT_TRUE(ShowedRewarded(At(lines, "18.100"))) << "outfit bonus\n" << r.out;
  EXPECT_TRUE(OpenedStorePage(At(lines, "21.700"))) << "outfit rate-us\n" << r.out;
  EXPECT_TRUE(ShowedRewarded(At(lines, "23.000"))) << "rewarded unlock\n" << r.out;
  EXPECT_TRUE(
      Any(At(lines, "26.033"),
          [](const std::string& l) { return l.starts_with("service ad rewarded reward "); }))
      << "the unlock's ad closed with its reward event\n"
      << r.out;
  EXPECT_TRUE(OpenedStorePage(At(lines, "26.500"))) << "level selection rate-us\n" << r.out;
  for (const char* failure : {"Error in Rewarded Ads", "Rating page not available",
                              "Store page not available", "No Ads"}) {
    EXPECT_EQ(r.out.find(std::string(" error ") + failure + "\n"), std::string::npos) << r.out;
  }
  EXPECT_EQ(r.out.find(" warning "), std::string::npos) << r.out;
}

TEST(FrontEndAdsTest, TheLevelSelectionPutsItsRewardedUnlockOnTheFirstLockedLevel) {
  // Unlock<N> sits under level N (counted from 1), so it unlocks level index N - 1.
  const struct {
    int activity;
    const char* shown;  // Unlock1 .. Unlock10
  } cases[] = {{0, "0100000000"}, {4, "0000010000"}, {8, "0000000001"}, {9, "0000000000"}};
  std::string script = "[";
  for (int n = 1; n <= 10; ++n) {
    script += std::string(n > 1 ? "," : "") +
              R"({"at": 0.2, "print": {"ref": "Canvas/Rewards/Unlock)" + std::to_string(n) +
              R"(", "field": "activeSelf"}})";
  }
  script += "]";
  app::TempFolder temp("zelvora-reward-placement-");
  const std::string scriptFile = (temp.path() / "placement.script.json").string();
  { std::ofstream(scriptFile) << script; }
  for (const auto& c : cases) {
    SCOPED_TRACE("Activity " + std::to_string(c.activity));
    const std::string data = (temp.path() / ("data" + std::to_string(c.activity))).string();
    const auto r =
        zvtest::RunProcess::Zelvora({"run", "--scene", "LevelSelection", "--set",
                                     "Activity=" + std::to_string(c.activity), "--seconds", "0.5",
                                     "--data-dir", data, "--script", scriptFile})
            .TimeLimit(30)
            .Run();
    ASSERT_EQ(r.exitCode, 0) << r.Describe();
    std::string shown;
    for (const std::string& l : At(r.OutLines(), "0.200")) {
      if (l.starts_with("probe Canvas/Rewards/Unlock")) shown += l.ends_with("true") ? '1' : '0';
    }
    EXPECT_EQ(shown, c.shown) << r.out;
  }
}

}  // namespace
