// TriggerEvents with ConditionalTriggerEvents and ButtonEventsAssign: tags, a tag listed twice,
// the armed extra reactions, and the action button offered inside a volume.

#include "level/TriggerEvents.h"

#include <gtest/gtest.h>

#include "level/ButtonEventsAssign.h"
#include "level/ConditionalTriggerEvents.h"
#include "level/VolumeFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "support/Journal.h"

namespace game {
namespace {

using zvtest::Journal;

// Every test loads through Start first. The HUD part of the level supplies the action button, and
// the volume, the two balls and the Extra recorders come from VolumeLevel.
class TriggerEventsTest : public ::testing::Test {
 protected:
  // The trigger is taken by value, so the defaults filled in here never reach the caller's JSON.
  // Whatever is in `more` lands on the Volume object itself, beside the TriggerEvents, because
  // VolumeLevel appends the whole list to that object's components.
  void Start(nlohmann::json trigger, const nlohmann::json& more = nlohmann::json::array()) {
    trigger["type"] = "TriggerEvents";
    // A default goes in only where the test gave no event of its own, so a test can rewire
    // entering and still have leaving ping EndLog.
    if (!trigger.contains("OnVolumeEnterEvent"))
      trigger["OnVolumeEnterEvent"] = test::Ping("StartLog");
    if (!trigger.contains("OnVolumeExitEvent")) trigger["OnVolumeExitEvent"] = test::Ping("EndLog");
    nlohmann::json components = nlohmann::json::array({trigger});
    for (const auto& c : more) components.push_back(c);
    test::WriteBeep(tw);
    tw.Load(test::VolumeLevel(
        components,
        {{{"name", "Extra"},
          {"components",
           {{{"type", "ConditionalTriggerEvents"}, {"OnConditionalEvent", test::Ping("Extra")}},
            {{"type", "TestRecorder"}}}}},
         {{"name", "Extra2"}, {"components", {{{"type", "TestRecorder"}}}}}}));
    // Two frames let the level start; clearing the journal afterwards makes the counts begin at
    // zero.
    tw.Frames(2);
    Journal::Clear();
  }
  // The dot belongs to the search text: "Extra.Ping" does not occur in "Extra2.Ping", so the two
  // recorders are counted apart.
  size_t Count(const std::string& who) { return Journal::Matching(who + ".Ping").size(); }
  zv::GameObject* ActionButton() { return tw.Find("HUD/Controls/Action"); }

  zvtest::TestWorld tw;
};

TEST_F(TriggerEventsTest, OnlyListedTagsReactAndATagListedTwiceReactsTwice) {
  // "Player" stands first and last in the list, with another tag between, so the repeats are not
  // neighbours.
  Start({{"TriggerTags", {"Player", "second", "Player"}}});
  test::Walk(tw, "Student", 0);  // tagged "first": not listed
  // The box reaches from x = -1 to 1 and the ball's radius is 0.3, so 0 is inside and 5 is well
  // outside.
  test::Walk(tw, "Student", 5);
  EXPECT_EQ(Count("StartLog") + Count("EndLog"), 0u);
  // One entry matches two entries of the list, hence two pings; leaving doubles in the same way.
  test::Walk(tw, "Teacher", 0);
  EXPECT_EQ(Count("StartLog"), 2u);
  test::Walk(tw, "Teacher", -5);
  EXPECT_EQ(Count("EndLog"), 2u);
}

TEST_F(TriggerEventsTest, ArmedExtraReactionsFireUntilDisarmed) {
  Start(nlohmann::json::object());
  auto* volume = tw.Get<TriggerEvents>("Volume");
  auto* extra = tw.Get<ConditionalTriggerEvents>("Extra");
  // Only entering is armed here, so the walk out must leave the count of Extra at 1.
  volume->AddOnEnterConditionalEvent(extra);
  test::Walk(tw, "Teacher", 0);
  EXPECT_EQ(Count("Extra"), 1u);
  test::Walk(tw, "Teacher", -5);
  EXPECT_EQ(Count("Extra"), 1u);  // nothing armed on exit
  // The arming is swapped: the next entry adds nothing to Extra and the next exit adds one, which
  // makes 2 in all.
  volume->AddOnExitConditionalEvent(extra);
  volume->RemoveOnEnterConditionalEvent();
  test::Walk(tw, "Teacher", 0);
  test::Walk(tw, "Teacher", -5);
  EXPECT_EQ(Count("Extra"), 2u);
  // The volume's own reaction ran on both entries, whether or not an extra one was armed.
  EXPECT_EQ(Count("StartLog"), 2u);
}

TEST_F(TriggerEventsTest, OnePressFiresTheArmedReactionOnceAndTheButtonStaysHidden) {
  // Entering calls AssignEvents on the same object, so the walk alone offers the button. StartLog
  // is not pinged in this test.
  nlohmann::json trigger = {
      {"OnVolumeEnterEvent",
       {{{"ref", "Volume"}, {"component", "ButtonEventsAssign"}, {"call", "AssignEvents"}}}}};
  Start(trigger, {{{"type", "ButtonEventsAssign"},
                   {"OnButtonClick", test::Ping("Extra2")},
                   {"ConditionalEvents", {{"ref", "Extra"}}}}});
  EXPECT_FALSE(ActionButton()->activeSelf());
  test::Walk(tw, "Teacher", 0);
  EXPECT_TRUE(ActionButton()->activeSelf());
  auto* button = tw.Get<zv::Button>("HUD/Controls/Action");
  // A single listener serves both the click event and the conditional one; the press below is
  // expected to remove it.
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
  button->Press();
  EXPECT_EQ(Count("Extra2"), 1u);
  EXPECT_EQ(Count("Extra"), 1u);  // the armed extra reaction with it
  EXPECT_FALSE(ActionButton()->activeSelf());
  EXPECT_EQ(button->onClick.listenerCount(), 0u);
  ActionButton()->SetActive(true);  // even if shown again, a second press does nothing
  button->Press();
  EXPECT_EQ(Count("Extra2"), 1u);
  ActionButton()->SetActive(false);
  // Neither -5 nor 3 touches the box, so neither stop can offer the button again.
  test::Walk(tw, "Teacher", -5);
  test::Walk(tw, "Teacher", 3);  // out of the volume: still hidden
  EXPECT_FALSE(ActionButton()->activeSelf());
}

TEST_F(TriggerEventsTest, TheActionKeyPressesTheOfferedButtonOnly) {
  Start(nlohmann::json::object(),
        {{{"type", "ButtonEventsAssign"}, {"OnButtonClick", test::Ping("Extra2")}}});
  zv::Input::PressButton("Action");  // nothing offered: nothing happens
  tw.Frames(1);
  EXPECT_EQ(Count("Extra2"), 0u);
  // Called directly with no ball inside, which ties the key to the offer and not to a walk into
  // the volume.
  tw.Get<ButtonEventsAssign>("Volume")->AssignEvents();
  zv::Input::PressButton("Action");
  tw.Frames(1);
  EXPECT_EQ(Count("Extra2"), 1u);
  EXPECT_FALSE(ActionButton()->activeSelf());
}

TEST_F(TriggerEventsTest, WalkingOutHidesTheButtonOfferedInside) {
  Start(nlohmann::json::object(), {{{"type", "ButtonEventsAssign"}}});
  test::Walk(tw, "Teacher", 0);
  tw.Get<ButtonEventsAssign>("Volume")->AssignEvents();
  EXPECT_TRUE(ActionButton()->activeSelf());
  // The button was never pressed, so it is leaving the volume that hides it.
  test::Walk(tw, "Teacher", -5);
  EXPECT_FALSE(ActionButton()->activeSelf());
}

}  // namespace
}  // namespace game
