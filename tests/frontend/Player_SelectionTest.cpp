/*
 * Checks that a Player_Selection component leaves just the item saved in Prefs active in each of
 * its lists.
 */
#include "frontend/Player_Selection.h"

#include <gtest/gtest.h>

#include "platform/storage/Prefs.h"
#include "support/TestWorld.h"

namespace game {
namespace {

TEST(Player_SelectionTest, TheTeacherWearsOnlyTheSavedItemOfEachList) {
  zvtest::TestWorld tw;
  zv::Prefs::SetInt("Shoes", 2);
  zv::Prefs::SetInt("Hair", 1);
  zv::Prefs::SetInt("Earring", 5);  // beyond the list: nothing of it shows
  nlohmann::json teacher = {{"name", "Teacher"},
                            {"components", {{{"type", "Player_Selection"}}}},
                            {"children", nlohmann::json::array()}};
  // The lists are mostly lower case while the Prefs keys used above are capitalised, so "shoes"
  // follows the key "Shoes".
  for (const char* list : {"dress", "shoes", "earring", "neckless", "Hair"}) {
    for (int i = 0; i < 3; ++i) {
      const std::string item = std::string(list) + std::to_string(i);
      teacher["children"].push_back({{"name", item}});
      teacher["components"][0][list].push_back({{"ref", "Teacher/" + item}});
    }
  }
  // The saved choices have to be in Prefs by now, since the component applies them as the scene
  // starts.
  tw.Load(nlohmann::json::array({teacher}));
  tw.Frames(1);
  auto worn = [&](const std::string& list) {
    std::string s;
    for (int i = 0; i < 3; ++i)
      s += tw.Find("Teacher/" + list + std::to_string(i))->activeSelf() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(worn("shoes"), "001");
  EXPECT_EQ(worn("Hair"), "010");
  // Nothing was saved for dress or neckless, so item 0 shows. An index past the end, as with the
  // earring, hides the whole list instead.
  EXPECT_EQ(worn("dress"), "100");
  EXPECT_EQ(worn("neckless"), "100");
  EXPECT_EQ(worn("earring"), "000");
}

}  // namespace
}  // namespace game
