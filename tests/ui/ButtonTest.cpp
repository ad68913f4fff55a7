// Button presses: taken only by an interactable, active, enabled button that no enclosing canvas
// group locks; authored calls run before run-time listeners, and RemoveAllListeners keeps them.

#include "platform/ui/Button.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "support/Journal.h"
#include "support/TestWorld.h"
#include "ui/SceneJson.h"

namespace {

using ::testing::ElementsAre;
using zv::Button;
using zv::CanvasGroup;
using zvtest::Call;
using zvtest::Journal;
using zvtest::Node;
using zvtest::Part;
using zvtest::TestWorld;
using Json = nlohmann::json;

// HUD (CanvasGroup) / Panel / OK (Button pinging Log), plus the Log recorder.
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Json ok =
        Node("OK", {Part("Button", {{"onClick", Call("Log", "TestRecorder", "Ping")}})});
    tw.Load({Node("Log", {Part("TestRecorder")}),
             Node("HUD", {Part("CanvasGroup")}, {Node("Panel", Json::array(), {ok})})});
    button = tw.Get<Button>("HUD/Panel/OK");
    // Drops the lifecycle entries the Log recorder wrote while the scene loaded, so the tests see
    // only what their own presses cause.
    Journal::Clear();
  }

  // A press that is taken makes the recorder write "Log.Ping()" once, so this counts how often
  // onClick ran.
  [[nodiscard]] int Pings() const { return static_cast<int>(Journal::Matching("Ping").size()); }

  TestWorld tw;
  // Points into the world held by tw, so it would dangle after a Restart.
  Button* button = nullptr;
};

// One change to the fixture's scene before a press. The name becomes part of the test's name, so
// it must be unique and hold only characters gtest accepts there; `taken` is the answer expected
// from both IsInteractable and Press.
struct PressCase {
  const char* name;
  std::function<void(TestWorld&, Button&)> setup;
  bool taken;
};

// gtest finds this by argument-dependent lookup and prints the case's name in failure messages
// instead of raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

// Reuses the group already on the object or adds one, so a case can call it twice for the same
// path. The path must name an existing object, as the result of Find is used directly.
CanvasGroup* Group(TestWorld& tw, const std::string& path) {
  zv::GameObject* o = tw.Find(path);
  auto* g = o->GetComponent<CanvasGroup>();
  return g ? g : o->AddComponent<CanvasGroup>();
}

// Together the group cases pin down the lookup: groups count from the button's own object upwards,
// a disabled group does not count, and ignoreParentGroups cuts off the groups above the one that
// sets it.
const PressCase kPressCases[] = {
    {"Plain", [](TestWorld&, Button&) {}, true},
    {"NotInteractable", [](TestWorld&, Button& b) { b.interactable = false; }, false},
    {"ComponentDisabled", [](TestWorld&, Button& b) { b.SetEnabled(false); }, false},
    {"ObjectInactive", [](TestWorld&, Button& b) { b.gameObject()->SetActive(false); }, false},
    {"ParentInactive", [](TestWorld& tw, Button&) { tw.Find("HUD/Panel")->SetActive(false); },
     false},
    {"GroupAboveLocked", [](TestWorld& tw, Button&) { Group(tw, "HUD")->interactable = false; },
     false},
    {"GroupOnItsOwnObjectLocked",
     [](TestWorld& tw, Button&) { Group(tw, "HUD/Panel/OK")->interactable = false; }, false},
    {"LockedGroupDisabled",
     [](TestWorld& tw, Button&) {
       Group(tw, "HUD")->interactable = false;
       // The same group is fetched again; its interactable flag is still false, but once disabled
       // it locks nothing.
       Group(tw, "HUD")->SetEnabled(false);
     },
     true},
    {"InnerGroupIgnoresTheLockedOneAbove",
     [](TestWorld& tw, Button&) {
       Group(tw, "HUD")->interactable = false;
       // Cuts the search off at Panel, so the lock on HUD no longer reaches OK.
       Group(tw, "HUD/Panel")->ignoreParentGroups = true;
     },
     true},
    {"InnerGroupLockedUnderAnIgnoringOne",
     [](TestWorld& tw, Button&) {
       Group(tw, "HUD/Panel")->ignoreParentGroups = true;
       // The lock sits below Panel, while ignoring affects only what lies above it, so the press
       // is still refused.
       Group(tw, "HUD/Panel/OK")->interactable = false;
     },
     false},
    // Raycast blocking decides where pointer hits go, not whether a press is taken.
    {"GroupLetsRaycastsThrough",
     [](TestWorld& tw, Button&) { Group(tw, "HUD")->blocksRaycasts = false; }, true},
};

class ButtonPress : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPress, RunsOnClickOnlyWhenInteractable) {
  GetParam().setup(tw, *button);
  EXPECT_EQ(button->IsInteractable(), GetParam().taken);
  EXPECT_EQ(button->Press(), GetParam().taken);
  // The ping count shows that onClick really ran, or stayed silent on a refused press, whatever
  // Press returned.
  EXPECT_EQ(Pings(), GetParam().taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Button, ButtonPress, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, AuthoredCallsRunBeforeListenersAndRemoveAllListenersKeepsThem) {
  button->onClick.AddListener([] { Journal::Add("listener 1"); });
  button->onClick.AddListener([] { Journal::Add("listener 2"); });
  EXPECT_TRUE(button->Press());
  // Take also empties the journal, so the second check below lists only what the second press
  // wrote.
  EXPECT_THAT(Journal::Take(), ElementsAre("Log.Ping()", "listener 1", "listener 2"));

  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([] { Journal::Add("replacement"); });
  EXPECT_TRUE(button->Press());
  EXPECT_THAT(Journal::Take(), ElementsAre("Log.Ping()", "replacement"));
}

// Relay's onClick presses Target, whose own onClick deactivates Relay. Finding Relay inactive
// afterwards therefore proves that the inner press went through.
TEST_F(ButtonTest, OneButtonCanPressAnotherThroughItsRegisteredOperation) {
  zv::ContentErrors errors;
  zv::Scene* s = tw.Build(
      {Node("Relay", {Part("Button", {{"onClick", Call("Target", "Button", "Press")}})}),
       Node("Target", {Part("Button", {{"onClick", Call("Relay", "", "SetActive", false)}})})},
      errors, "Relays");
  // An ASSERT, because the scene is dereferenced below and an EXPECT would carry on with a null
  // pointer.
  ASSERT_NE(s, nullptr) << zvtest::Describe(errors);
  tw->ActivateScene(s);
  zv::GameObject* relay = s->FindPath("Relay");
  EXPECT_TRUE(relay->GetComponent<Button>()->Press());
  EXPECT_FALSE(relay->activeSelf()) << "the target's own call ran";
}

}  // namespace
