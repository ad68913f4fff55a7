/*
 * Presses the Cancel button in a small test world and checks that the calls wired in onBack run
 * once for that press, and that the press is then marked as used.
 */
#include "core/BackKey.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

namespace game {
namespace {

TEST(BackKeyTest, EachPressOfCancelRunsTheWiredWayBackOnce) {
  zvtest::TestWorld tw;
  tw.Load(nlohmann::json::parse(R"([
    { "name": "Back", "components": [ { "type": "BackKey",
        "onBack": [ { "ref": "Dialog", "call": "SetActive", "arg": true } ] } ] },
    { "name": "Dialog", "active": false }
  ])"));
  tw.Frames(2);
  EXPECT_FALSE(tw.Find("Dialog")->activeSelf()) << "nothing without the key";
  zv::Input::PressButton("Cancel");
  tw.Frames(1);
  EXPECT_TRUE(tw.Find("Dialog")->activeSelf());
  // Closing the dialog by hand makes a second run visible: if the press still counted in the next
  // three frames, onBack would open it again.
  tw.Find("Dialog")->SetActive(false);
  tw.Frames(3);
  EXPECT_FALSE(tw.Find("Dialog")->activeSelf()) << "a press counts in one frame only";
}

TEST(BackKeyTest, TakesThePressSoTheDesktopPlayerDoesNotQuitOnIt) {
  zvtest::TestWorld tw;
  tw.Load(
      nlohmann::json::parse(R"([{ "name": "Back", "components": [ { "type": "BackKey" } ] }])"));
  tw.Frames(1);
  zv::Input::PressButton("Cancel");
  tw.Frames(1);
  EXPECT_TRUE(zv::Input::ButtonDownUsed("Cancel"));
}

}  // namespace
}  // namespace game
