/*
 * Exercises the outfit screen: wearing saved items, previewing and buying others, switching tabs,
 * fading meshes and leaving for another scene. Outfits builds the scene as JSON, Open writes
 * settings to Prefs and loads it, and the tests then call the controller directly, as its buttons
 * would. Results are read back from object active flags, Text components, Prefs and the captured
 * log. Prefs carry the state between controller and test, so saved choices have to be written
 * before the scene loads. A selection only previews a priced item; the matching unlock call
 * charges for it and saves it.
 */
#include "frontend/Cahracter_selection.h"

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// The model's item lists (dress 0..3, hair 0..3, shoes 0..3, necklace 0..2, earrings 0..1), five
// tabs with a panel and a camera each, the price tag, the messages and the unlock buttons.
nlohmann::json Outfits() {
  // Code below and in the slower-way-on test addresses these objects by position: 0 Select, 1
  // Model, 2 Tabs, 3 UI. Reordering them breaks those lookups.
  nlohmann::json scene = nlohmann::json::parse(R"([
    { "name": "Select", "components": [ { "type": "Cahracter_selection",
        "D_button": { "ref": "UI/D" }, "H_button": { "ref": "UI/H" }, "S_button": { "ref": "UI/S" },
        "N_button": { "ref": "UI/N" }, "E_button": { "ref": "UI/E" }, "Loading": { "ref": "UI/Loading" },
        "price_background": { "ref": "UI/Tag" }, "price": { "ref": "UI/Tag/Price" },
        "info": { "ref": "UI/Info" }, "coin_text": { "ref": "UI/Coins" },
        "NotEnoughPanel": { "ref": "UI/NotEnough" }, "TutorialPanel": { "ref": "UI/Tutorial" } } ] },
    { "name": "Model", "children": [] },
    { "name": "Tabs", "children": [] },
    { "name": "UI", "children": [
      { "name": "D", "active": false }, { "name": "H", "active": false }, { "name": "S", "active": false },
      { "name": "N", "active": false }, { "name": "E", "active": false },
      { "name": "Loading", "active": false }, { "name": "Tutorial" },
      { "name": "Tag", "active": false, "children": [ { "name": "Price", "components": [ { "type": "Text" } ] } ] },
      { "name": "Info", "active": false, "components": [ { "type": "Text" } ] },
      { "name": "Coins", "components": [ { "type": "Text" } ] },
      { "name": "NotEnough", "active": false } ] }
  ])");
  // Each name serves as the controller's field, the group under Model and the prefix of its items,
  // so the mixed spelling and case must match the controller exactly.
  const std::pair<const char*, int> lists[] = {
      {"Dress", 4}, {"Hair", 4}, {"shoes", 4}, {"Neckless", 3}, {"Earring", 2}};
  // The reference stays valid because nothing is added to the top-level array after this point.
  nlohmann::json& controller = scene[0]["components"][0];
  for (const auto& [list, count] : lists) {
    nlohmann::json group = {{"name", list}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < count; ++i) {
      const std::string item = std::string(list) + std::to_string(i);
      group["children"].push_back({{"name", item}});
      // The list key does not exist at first: operator[] creates it as null and push_back turns
      // null into an array.
      controller[list].push_back({{"ref", "Model/" + std::string(list) + "/" + item}});
    }
    // Copies the group, so it has to come after the loop that fills its children.
    scene[1]["children"].push_back(group);
  }
  for (int t = 0; t < 5; ++t) {
    const std::string n = std::to_string(t);
    scene[2]["children"].push_back({{"name", "Panel" + n}});
    scene[2]["children"].push_back({{"name", "Camera" + n}});
    controller["Selection_panel"].push_back({{"ref", "Tabs/Panel" + n}});
    controller["Cameras"].push_back({{"ref", "Tabs/Camera" + n}});
  }
  return scene;
}

class Cahracter_selectionTest : public ::testing::Test {
 protected:
  // The returned reference belongs to the loaded scene and must not be used after another load.
  // Keys left out of `settings` are not written.
  Cahracter_selection& Open(std::initializer_list<std::pair<const char*, int>> settings = {}) {
    for (const auto& [key, value] : settings) zv::Prefs::SetInt(key, value);
    tw.Load(Outfits(), "CharacterSelection");
    // Gives the controller a frame to start up before a test looks at it.
    tw.Frames(1);
    return *tw.Get<Cahracter_selection>("Select");
  }
  // The visible items of a list, as "0100".
  [[nodiscard]] std::string Worn(const std::string& list) const {
    std::string s;
    // Stops at the first index that has no object, so the length of the result is the length of
    // the list: four characters for Dress, two for Earring. Hidden items are found too and count
    // as '0'.
    for (int i = 0; zv::GameObject* o = tw.Find("Model/" + list + "/" + list + std::to_string(i));
         ++i) {
      s += o->activeSelf() ? '1' : '0';
    }
    return s;
  }
  // The path must exist, since the result of Find is used unchecked.
  [[nodiscard]] bool Active(const std::string& path) const { return tw.Find(path)->activeSelf(); }
  [[nodiscard]] std::string Text(const std::string& path) const {
    return tw.Get<zv::Text>(path)->text;
  }

  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(Cahracter_selectionTest, OpeningWearsTheSavedChoicesAndSaysWhatItSelected) {
  // Shoes and Neckless are left unset, and both then show item 0.
  Open({{"coin", 500}, {"Dress", 2}, {"Hair", 1}, {"Earring", 1}});
  EXPECT_EQ(Worn("Dress"), "0010");
  EXPECT_EQ(Worn("Hair"), "0100");
  EXPECT_EQ(Worn("shoes"), "1000");
  EXPECT_EQ(Worn("Neckless"), "100");
  EXPECT_EQ(Worn("Earring"), "01");
  EXPECT_EQ(Text("UI/Coins"), "500");
  EXPECT_TRUE(Active("UI/Tutorial"));
  // Hair first, then dress, shoes, necklace, earrings.
  std::vector<std::string> lines;
  for (const auto& e : log.Entries()) {
    // "elected" matches both "Selected" and "Deselected".
    if (e.text.find("elected") != std::string::npos) lines.push_back(e.text);
  }
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "DeselectedHair0");
  EXPECT_EQ(lines[1], "SelectedHair1");
  EXPECT_EQ(lines[4], "DeselectedDress0");
  EXPECT_EQ(lines[16], "SelectedEarring1");
}

TEST_F(Cahracter_selectionTest, BuyingDressOneWithFiveHundredCoins) {
  Cahracter_selection& s = Open({{"coin", 500}});
  // Puts the dress on the model and shows its price and unlock button, but leaves Prefs alone
  // until DressUnlock.
  s.Select_Dress(1);
  EXPECT_EQ(Worn("Dress"), "0100");
  EXPECT_TRUE(Active("UI/Tag"));
  EXPECT_EQ(Text("UI/Tag/Price"), "500");
  EXPECT_TRUE(Active("UI/D"));
  EXPECT_EQ(zv::Prefs::GetInt("Dress"), 0) << "not saved before it is bought";
  s.DressUnlock();
  EXPECT_EQ(zv::Prefs::GetInt("coin"), 0);
  EXPECT_EQ(zv::Prefs::GetInt("dress1_abs"), 1);
  EXPECT_EQ(zv::Prefs::GetInt("Dress"), 1);
  EXPECT_EQ(Text("UI/Coins"), "0");
  EXPECT_FALSE(Active("UI/D"));
  EXPECT_FALSE(Active("UI/Tag"));
  EXPECT_EQ(Text("UI/Tag/Price"), "");
  // Pressing unlock again charges nothing.
  zv::Prefs::SetInt("coin", 700);
  // With 700 coins another charge of 500 would be affordable, so an unchanged balance shows that
  // no purchase is pending any more.
  s.DressUnlock();
  EXPECT_EQ(zv::Prefs::GetInt("coin"), 700);
}

TEST_F(Cahracter_selectionTest, TooFewCoinsShowTheMessageAndChangeNothingElse) {
  Cahracter_selection& s = Open({{"coin", 200}, {"Hair", 0}});
  s.Select_Hair(3);
  s.Hairunlock();
  EXPECT_TRUE(Active("UI/NotEnough"));
  EXPECT_TRUE(Active("UI/Info"));
  EXPECT_EQ(Text("UI/Info"), "Get more cash to unlock this Hair");
  EXPECT_EQ(zv::Prefs::GetInt("coin"), 200);
  EXPECT_EQ(zv::Prefs::GetInt("Hair"), 0);
  EXPECT_EQ(zv::Prefs::GetInt("Hair3_abs"), 0);
}

// Every category's prices, keys and shortage message, one priced item each.
TEST_F(Cahracter_selectionTest, EachCategoryHasItsOwnPricesKeysAndMessage) {
  using Select = void (Cahracter_selection::*)(int);
  using Unlock = void (Cahracter_selection::*)();
  // One row per category. The keys differ in case between categories ("dress3_abs" but
  // "Hair2_abs"), and shoes are listed under "shoes" yet saved under "Shoes".
  const struct {
    Select select;
    Unlock unlock;
    int item, price;
    const char *unlockKey, *savedKey, *button, *message;
  } cases[] = {
      {&Cahracter_selection::Select_Dress, &Cahracter_selection::DressUnlock, 3, 1500, "dress3_abs",
       "Dress", "UI/D", "Get more cash to unlock this dress"},
      {&Cahracter_selection::Select_Hair, &Cahracter_selection::Hairunlock, 2, 300, "Hair2_abs",
       "Hair", "UI/H", "Get more cash to unlock this Hair"},
      {&Cahracter_selection::Select_Shoes, &Cahracter_selection::ShoesUnlock, 2, 1000, "shoes2_abs",
       "Shoes", "UI/S", "Get more cash to unlock this Shoe"},
      {&Cahracter_selection::Select_Neckless, &Cahracter_selection::NecklessUnlock, 1, 500,
       "Neckless1_abs", "Neckless", "UI/N", "Get more cash to unlock this Neckless"},
      {&Cahracter_selection::Select_Earrings, &Cahracter_selection::EarringUnlock, 1, 500,
       "Earring1_abs", "Earring", "UI/E", "Get more cash to unlock this Earring"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unlockKey);
    tw.Restart();
    // One coin short, for example 1499 for the dress at 1500. The exact price is tried further
    // down and succeeds, which pins the limit from both sides.
    zv::Prefs::SetInt("coin", c.price - 1);
    tw.Load(Outfits(), "CharacterSelection");
    tw.Frames(1);
    auto& s = *tw.Get<Cahracter_selection>("Select");
    (s.*c.select)(c.item);
    EXPECT_EQ(tw.Get<zv::Text>("UI/Tag/Price")->text, std::to_string(c.price));
    EXPECT_TRUE(tw.Find(c.button)->activeSelf());
    (s.*c.unlock)();
    EXPECT_EQ(tw.Get<zv::Text>("UI/Info")->text, c.message);
    EXPECT_EQ(zv::Prefs::GetInt(c.unlockKey), 0);
    // Written straight to Prefs while the scene runs: the second unlock has to read the balance
    // afresh, and the failed first one must have kept the item selected.
    zv::Prefs::SetInt("coin", c.price);
    (s.*c.unlock)();
    EXPECT_EQ(zv::Prefs::GetInt("coin"), 0);
    // The unlock key stores the item number rather than a plain 1, so dress3_abs becomes 3.
    EXPECT_EQ(zv::Prefs::GetInt(c.unlockKey), c.item);
    EXPECT_EQ(zv::Prefs::GetInt(c.savedKey), c.item);
  }
}

TEST_F(Cahracter_selectionTest, BoughtAndFreeItemsAreSavedAtOnceWithoutAPrice) {
  // The value 2 is what buying shoes 2 stores, so the item counts as bought from the start.
  Cahracter_selection& s = Open({{"shoes2_abs", 2}, {"Shoes", 0}});
  s.Select_Shoes(2);
  EXPECT_EQ(zv::Prefs::GetInt("Shoes"), 2);
  EXPECT_FALSE(Active("UI/Tag"));
  EXPECT_FALSE(Active("UI/S"));
  // Item 0 needs no unlock key and is saved directly.
  s.Select_Shoes(0);
  EXPECT_EQ(zv::Prefs::GetInt("Shoes"), 0);
  EXPECT_EQ(Worn("shoes"), "1000");
}

TEST_F(Cahracter_selectionTest, AnItemBeyondThePricedOnesIsWornButNeverSaved) {
  Cahracter_selection& s = Open({{"Neckless", 1}, {"Neckless1_abs", 1}});
  // Index 2 exists in the list of three but has no price, so it is shown while the saved choice
  // stays at 1.
  s.Select_Neckless(2);
  EXPECT_EQ(Worn("Neckless"), "001");
  EXPECT_FALSE(Active("UI/Tag"));
  EXPECT_EQ(Text("UI/Tag/Price"), "");
  EXPECT_EQ(zv::Prefs::GetInt("Neckless"), 1);
  s.NecklessUnlock();
  EXPECT_EQ(zv::Prefs::GetInt("Neckless"), 1) << "nothing to buy";
}

TEST_F(Cahracter_selectionTest, OpeningATabClearsThePriceAndTheUnlockButtons) {
  Cahracter_selection& s = Open({{"coin", 0}});
  s.Select_Dress(2);
  // With no coins this fails on purpose: it leaves the price, the button and the message on
  // screen, so that there is something to clear.
  s.DressUnlock();
  ASSERT_TRUE(Active("UI/D"));
  s.Select_panel(3);
  s.SetCamera(3);
  for (const char* b : {"UI/D", "UI/H", "UI/S", "UI/N", "UI/E", "UI/Tag"})
    EXPECT_FALSE(Active(b)) << b;
  EXPECT_EQ(Text("UI/Tag/Price"), "");
  EXPECT_EQ(Text("UI/Info"), "");
  // Exactly one panel and one camera stay active, those with index 3; Select_panel and SetCamera
  // are separate calls, and both are needed for this.
  for (int t = 0; t < 5; ++t) {
    EXPECT_EQ(Active("Tabs/Panel" + std::to_string(t)), t == 3);
    EXPECT_EQ(Active("Tabs/Camera" + std::to_string(t)), t == 3);
  }
}

TEST_F(Cahracter_selectionTest, TheCoinBonusAddsFiveHundredAndAWayOnLoadsTheNamedScene) {
  Cahracter_selection& s = Open({{"coin", 40}});
  s.Addcash();
  EXPECT_EQ(Text("UI/Coins"), "540");
  // The target scene has to be registered before Start_Game asks for it by name.
  tw.content().Scene("Next", nlohmann::json::array({{{"name", "Marker"}}}));
  s.Start_Game("Next");
  EXPECT_TRUE(Active("UI/Loading"));
  tw.Frames(2);
  EXPECT_NE(tw.Find("Marker"), nullptr);
}

TEST_F(Cahracter_selectionTest, DissolveFadesShareTheirProgressPerDirection) {
  Cahracter_selection& s = Open();
  zv::GameObject* hair = tw->CreateGameObject("HairMesh");
  auto* r = hair->AddComponent<zv::MeshRenderer>();
  // Reads the material anew on each call, so one lambda serves for the whole fade.
  auto power = [&] { return r->material()->GetFloat("_DissolvePower"); };

  s.DissolveIn_Hair(r);
  // Checked before a frame has passed: starting the fade already writes the shared progress to the
  // material.
  EXPECT_EQ(power(), s.dissolveOut_val_in);
  tw.Seconds(0.33);
  const float alone = s.dissolveOut_val_in;
  // About 0.5 after 0.33 seconds, so the progress grows by roughly 1.5 per second.
  EXPECT_NEAR(alone, 0.5f, 0.05f);
  EXPECT_TRUE(tw.FramesUntil([&] { return s.dissolveOut_val_in > 1; }, 60));
  // Leaves time for the last write to the material. The value may overshoot 1 by the final step,
  // hence the upper bound of 1.1.
  tw.Frames(2);
  EXPECT_GT(power(), 1.0f);
  EXPECT_LT(power(), 1.1f);

  s.DissolveIn_Hair1(r);
  s.DissolveIn_Hair3(r);
  tw.Seconds(0.33);
  // The progress began again from the start, and both fades add to it: 0.5 + 0.5 gives about 1.0
  // in the time a single fade needs for 0.5.
  EXPECT_NEAR(s.dissolveOut_val_in, 2 * alone, 0.1f) << "two fades, one shared progress";

  // Fading out runs on its own field, downwards to 0 or just below, independent of
  // dissolveOut_val_in.
  s.DissolveOut_Hair(r);
  EXPECT_TRUE(tw.FramesUntil([&] { return s.dissolveOut_out <= 0; }, 60));
  tw.Frames(2);
  EXPECT_LE(power(), 0.0f);
  EXPECT_GT(power(), -0.05f);
}

// The second way on: the main menu's sequence in real time for the scene named like the
// controller's object ("Select" here), even while the game is paused.
TEST_F(Cahracter_selectionTest, TheSlowerWayOnLoadsTheSceneNamedLikeTheControllersObject) {
  nlohmann::json scene = Outfits();
  nlohmann::json& controller = scene[0]["components"][0];
  // Outfits leaves these two references out, so the objects they name are added under Loading
  // below.
  controller["Adloadtext"] = {{"ref", "UI/Loading/Ad"}};
  controller["LoadingText"] = {{"ref", "UI/Loading/Line"}};
  for (auto& ui : scene[3]["children"]) {
    if (ui["name"] != "Loading") continue;
    ui["children"] = nlohmann::json::parse(R"([
      { "name": "Ad", "active": false, "components": [ { "type": "Text" } ] },
      { "name": "Line", "active": false, "components": [ { "type": "Text" } ] } ])");
  }
  tw.content().Scene("Select", nlohmann::json::array({{{"name", "Marker"}}}));
  tw.Load(scene, "CharacterSelection");
  tw.Frames(1);
  // Scaled time now stands still, so only waits measured in real time can finish.
  zv::Time::SetTimeScale(0);
  const double pressed = tw->time().realTime;
  log.Clear();
  tw.Get<Cahracter_selection>("Select")->LoadingScene();
  EXPECT_TRUE(Active("UI/Loading"));
  EXPECT_TRUE(Active("UI/Loading/Ad"));
  // Stops just short of the 2.5 seconds at which the ad is requested; the next wait then finds
  // that moment to within two frames.
  tw.Seconds(2.4);
  EXPECT_FALSE(log.Has(zv::LogLevel::Error, "No Ads"));
  EXPECT_TRUE(tw.FramesUntil([&] { return log.Has(zv::LogLevel::Error, "No Ads"); }, 30))
      << "no ad façade in the test world";
  EXPECT_NEAR(tw->time().realTime - pressed, 2.5, 2 * zvtest::TestWorld::kDt);
  EXPECT_FALSE(Active("UI/Loading/Ad"));
  EXPECT_TRUE(Active("UI/Loading/Line"));
  EXPECT_TRUE(tw.FramesUntil([&] { return tw.Find("Marker") != nullptr; }, 120));
  // One more second after the ad request: 2.5 + 1 = 3.5.
  EXPECT_NEAR(tw->time().realTime - pressed, 3.5, 0.2);
  // The time scale is static state that would otherwise stay at 0 for later tests.
  zv::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace game
