// Plays the shipped game from its first scene through the real executable: the splash, the main
// menu's starting coins, the outfit scene where dress 1 is bought, the level selection with its
// locks, level 0 played through in the bought dress until its activity completes and pays, the
// way back to the menu, and the back key on the selection and menu screens. The progress record
// is kept beside the settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/TempFolder.h"
#include "e2e/ScriptFolder.h"
#include "support/RunProcess.h"

namespace {

using zvtest::kScripts;

TEST(FrontEndTest, FromTheSplashThroughAnOutfitPurchaseAndTheFirstLevelBackToTheMenu) {
  app::TempFolder temp("zelvora-front-end-");
  const std::string data = (temp.path() / "data").string();
  const auto r = zvtest::RunProcess::Zelvora({"run", "--seconds", "70", "--data-dir", data,
                                              "--script", kScripts + "/front_end.script.json"})
                     .TimeLimit(90)
                     .Run();
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const std::vector<std::string> expected = {
      "0.000 info Default",
      "0.000 runner scene Splash loaded (single)",
      "10.017 runner scene MainMenu loaded (single)",
      "10.033 service analytics-event In_MainMenu",
      "10.500 probe setting coin = 500",
      "10.500 probe setting assign = 1",
      "10.500 probe Canvas/Coins/Amount.Text.text = \"500\"",
      "10.500 probe Canvas/Tutorial.activeSelf = true",
      "11.100 probe Canvas/Loading/AdLine.activeSelf = true",
      "14.550 runner scene CharacterSelection loaded (single)",
      "14.550 info SelectedDress0",
      "14.550 service analytics-event In_Character_Selection",
      "15.500 probe Model/Outfit/Dress/Dress0.activeSelf = true",
      "15.600 probe Canvas/PriceTag/Price.Text.text = \"500\"",
      "15.600 probe Model/Outfit/Dress/Dress1.activeSelf = true",
      "15.600 probe setting Dress = 0",
      "15.800 probe setting coin = 0",
      "15.800 probe setting dress1_abs = 1",
      "15.800 probe setting Dress = 1",
      "15.800 probe Canvas/Coins/Amount.Text.text = \"0\"",
      "16.017 runner scene LevelSelection loaded (single)",
      "16.500 probe Canvas/Levels/Level1.Button.interactable = true",
      "16.500 probe Canvas/Levels/Level2.Button.interactable = false",
      "16.600 service analytics-event Clicked_On_Level0",
      "16.700 probe static level_selection_script.level = 0",
      // The interstitial 2 s after the pick; the one 2.5 s after Play only armed the policy.
      "18.600 service ad interstitial show 0123456789abcdef",
      "19.650 runner scene Classroom loaded (single)",
      "19.700 runner scene Controller loaded (additive)",
      "19.700 service analytics-event GreetTheClass_Activity_Start",
      "21.000 probe Player/Outfit/Dress/Dress1.activeSelf = true",
      "21.000 probe Player/Outfit/Dress/Dress0.activeSelf = false",
      // Level 0 played through: to the desk, the talk with the class monitor, the board shot, the
      // papers collected from the front row and three graded, the same steps as the classroom's
      // own run.
      "45.250 service analytics-event GreetTheClass_Activity_Completed",
      "49.300 probe setting coin = 500",
      "49.300 probe setting Activity = 1",
      "49.350 runner scene MainMenu loaded (single)",
      "50.300 probe Canvas/Coins/Amount.Text.text = \"500\"",
      "50.300 probe Canvas/Tutorial.activeSelf = false",
      "53.850 runner scene CharacterSelection loaded (single)",
      "53.850 info SelectedDress1",
      "55.317 runner scene LevelSelection loaded (single)",
      "55.800 probe Canvas/Levels/Level2.Button.interactable = true",
      // The scene puts the rewarded-unlock button on the first locked level.
      "55.800 probe Canvas/Rewards/Unlock3.activeSelf = true",
      "56.000 probe Canvas/Loading.activeSelf = true",
      "57.917 runner scene MainMenu loaded (single)",
      "58.400 probe Canvas/QuitDialog.activeSelf = true",
  };
  const std::vector<std::string> lines = r.OutLines();
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at] != want) ++at;
    ASSERT_LT(at, lines.size()) << "missing or out of order: " << want << "\n" << r.out;
  }
  // The locked level's button takes no press; the quit dialog's Quit ends the run early.
  EXPECT_NE(r.out.find("click on \"Canvas/Levels/Level2\" not taken"), std::string::npos) << r.out;
  EXPECT_LT(std::stod(lines.back()), 60.0) << r.out;
  EXPECT_NE(r.out.find(" service quit"), std::string::npos) << r.out;
  // The privacy button opens the page platform.json names.
  const size_t page = r.out.find("10.600 service open-url ");
  ASSERT_NE(page, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(r.out.find('\n', page) - 8, 8), "/privacy");
  // The progress record was written on the first start, beside the settings.
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "data" / "Tarvik.Data"));
  EXPECT_TRUE(std::filesystem::exists(temp.path() / "data" / "settings.db"));
  EXPECT_EQ(r.out.find(" warning "), std::string::npos) << r.out;
  // The ad network's key is a secret: a whole run through every screen never shows it.
  const std::string key(86, 'k');  // the key of the test's service settings
  EXPECT_EQ(r.out.find(key), std::string::npos) << "the SDK key reached the log";
  EXPECT_EQ(r.err.find(key), std::string::npos) << "the SDK key reached standard error";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path() / "data")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.find(key), std::string::npos) << "the SDK key is stored in " << entry.path();
  }
}

}  // namespace
