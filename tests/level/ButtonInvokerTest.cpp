// ButtonInvoker: runs a button's press event as a press would, its run-time listeners included,
// even while the button itself could not be pressed.

#include "level/ButtonInvoker.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "support/Journal.h"
#include "support/TestWorld.h"

namespace game {
namespace {

TEST(ButtonInvokerTest, RunsEveryListenerOfThePress) {
  zvtest::TestWorld tw;
  tw.Load(nlohmann::json::parse(R"([
    { "name": "Log", "components": [ { "type": "TestRecorder" } ] },
    { "name": "Door", "components": [ { "type": "Button", "interactable": false,
        "onClick": [ { "ref": "Log", "component": "TestRecorder", "call": "Ping" } ] } ] },
    { "name": "Invoker", "components": [ { "type": "ButtonInvoker", "Button": { "ref": "Door" } } ] }
  ])"));
  int listened = 0;
  tw.Get<zv::Button>("Door")->onClick.AddListener([&listened] { ++listened; });
  tw.Get<ButtonInvoker>("Invoker")->OnClickInvokeButtton();
  EXPECT_EQ(zvtest::Journal::Matching("Log.Ping").size(), 1u);
  EXPECT_EQ(listened, 1);
}

}  // namespace
}  // namespace game
