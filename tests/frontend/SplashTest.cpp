/*
 * Checks that the splash scene gives way to the scene it names after ten seconds.
 */
#include "frontend/Splash.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace game {
namespace {

TEST(SplashTest, TheNextSceneReplacesTheSplashAfterTenSeconds) {
  zvtest::TestWorld tw;
  tw.content().Scene("Menu", nlohmann::json::array({{{"name", "Marker"}}}));
  tw.Load(
      nlohmann::json::parse(
          R"([{ "name": "Splash", "components": [ { "type": "Splash", "scene_name": "Menu" } ] }])"),
      "Splash");
  // 9.9 seconds and then 10.1 bracket the switch, so neither an early nor a late one passes.
  tw.Seconds(9.9);
  EXPECT_EQ(tw.Find("Marker"), nullptr);
  EXPECT_NE(tw.Find("Splash"), nullptr);
  tw.Seconds(0.2);
  EXPECT_NE(tw.Find("Marker"), nullptr);
  EXPECT_EQ(tw.Find("Splash"), nullptr);
}

}  // namespace
}  // namespace game
