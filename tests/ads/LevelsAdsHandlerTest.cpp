// A level-list item with its own promotion panel: out of the list until the panel has an app.

#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/LevelsAdsHandler.h"
#include "platform/engine/Transform.h"

namespace game::ads_test {
namespace {

// A scroll view whose content holds Level1, the promotion item, Level2, Level3.
nlohmann::json LevelList(const std::string& descriptorUrl) {
  auto level = [](const char* name) { return nlohmann::json{{"name", name}}; };
  // The scale of 0.5 is there so that the reset to 1 can be seen once the item is placed. An empty
  // URL makes the view use its stored descriptor; any other URL makes it download one.
  nlohmann::json item = {
      {"name", "Promo"},
      {"scale", {0.5, 0.5, 0.5}},
      {"components",
       {{{"type", "CrossPromoController"},
         {"inHouse", "Icon"},
         {"ShowAdOnStart", true},
         {"UseOldFile", descriptorUrl.empty()},
         {"DescriptorUrl", descriptorUrl},
         {"PromoWindow", {{"ref", "List/Content/Promo/Window"}}},
         {"PromoImage", {{"ref", "List/Content/Promo/Window"}}}},
        {{"type", "LevelsAdsHandler"}}}},
      {"children", {{{"name", "Window"}, {"components", {{{"type", "Image"}}}}}}}};
  return nlohmann::json::array(
      {{{"name", "List"},
        {"components", {{{"type", "ScrollRect"}, {"content", {{"ref", "List/Content"}}}}}},
        {"children",
         {{{"name", "Content"},
           {"children", {level("Level1"), item, level("Level2"), level("Level3")}}}}}}});
}

// Gives the children in hierarchy order, which is the order of the items in the list.
std::vector<std::string> Names(zv::Transform* parent) {
  std::vector<std::string> names;
  for (zv::Transform* child : parent->children()) names.push_back(child->gameObject()->name);
  return names;
}

TEST(LevelsAdsHandler, TheItemLeavesTheListAndComesBackToItsPlaceOnceItsPanelShows) {
  AdsFixture f;  // the icon kind's descriptor and picture are stored
  f.Start();
  f.tw.Load(LevelList(""), "Levels");
  zv::Transform* content = f.tw.Find("List/Content")->transform();
  // Looked up at the root and not under "List/Content", because by the time the load returns the
  // item has already been taken out of the list.
  auto* handler = f.tw.Find("Promo")->GetComponent<LevelsAdsHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->c, 1);
  EXPECT_EQ(Names(content), (std::vector<std::string>{"Level1", "Level2", "Level3"}));
  EXPECT_EQ(handler->transform()->parent(), nullptr);

  // The item returns in a later frame, once its panel shows. The limit of 30 frames makes the test
  // stop here if that never happens, before the checks that depend on it.
  ASSERT_TRUE(f.tw.FramesUntil([&] { return handler->placed(); }, 30));
  EXPECT_EQ(Names(content), (std::vector<std::string>{"Level1", "Promo", "Level2", "Level3"}));
  EXPECT_EQ(handler->transform()->localScale, glm::vec3(1.0f));
  // Checks the parents as well, so the window counts only if the item is back under an active
  // list.
  EXPECT_TRUE(f.tw.Find("List/Content/Promo/Window")->activeInHierarchy());

  // Hiding the panel later does not take the item out again.
  handler->m_ScrollViewAdd->HideInhouseAd();
  f.tw.Frames(3);
  EXPECT_EQ(Names(content), (std::vector<std::string>{"Level1", "Promo", "Level2", "Level3"}));
}

TEST(LevelsAdsHandler, AnItemWhosePanelNeverGetsAnAppStaysOutOfTheList) {
  // With no stored files and a server that does not answer, the view has no way to get an app.
  AdsFixture f({.storedApps = false});
  f.Start();
  f.tw.Load(LevelList("http://127.0.0.1:9/promo.json"), "Levels");  // nothing listens there
  // Gives the download time to fail, so that the item is out because no app came and not because
  // the view was still busy.
  f.tw.Seconds(3);
  auto* handler = f.tw.Find("Promo")->GetComponent<LevelsAdsHandler>();
  EXPECT_FALSE(handler->placed());
  EXPECT_EQ(handler->transform()->parent(), nullptr);
  EXPECT_EQ(Names(f.tw.Find("List/Content")->transform()),
            (std::vector<std::string>{"Level1", "Level2", "Level3"}));
}

TEST(LevelsAdsHandler, AnItemOutsideAScrollViewStaysWhereTheScenePutIt) {
  AdsFixture f;
  f.Start();
  nlohmann::json scene = LevelList("");
  // The stored apps are still there and the panel could show, so the missing scroll view is the
  // only reason for the handler to give up. It then reports one error and leaves the item second
  // in the list.
  scene[0]["components"] = nlohmann::json::array();  // no ScrollRect above the item
  f.tw.Load(scene, "Levels");
  f.tw.Frames(5);
  EXPECT_EQ(Names(f.tw.Find("List/Content")->transform()),
            (std::vector<std::string>{"Level1", "Promo", "Level2", "Level3"}));
  // The two literals join into a single line, which must match the whole logged text.
  EXPECT_EQ(f.Lines(zv::LogLevel::Error,
                    "LevelsAdsHandler Promo: needs a scroll view with content above it and a "
                    "promotion panel on it"),
            1);
}

}  // namespace
}  // namespace game::ads_test
