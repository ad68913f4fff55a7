// The components through which a level's scene events fire with time and the object's life.

#include <gtest/gtest.h>

#include "level/DelayTriggerEvent.h"
#include "level/EventTriggers.h"
#include "level/EventTriggersDelay.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using zvtest::Journal;

// Builds an event list with one call that records "Log.SetCount(n)" in the journal, so n tells
// which event fired. The level needs an object "Log" with a TestRecorder.
nlohmann::json Ping(int n) {
  return {{{"ref", "Log"}, {"component", "TestRecorder"}, {"call", "SetCount"}, {"arg", n}}};
}

TEST(EventTriggersTest, FiresOnCreationEnableFirstFrameAndDisable) {
  zvtest::TestWorld tw;
  tw.Load({{{"name", "Log"}, {"components", {{{"type", "TestRecorder"}}}}},
           {{"name", "Door"},
            {"components",
             {{{"type", "EventTriggers"},
               {"CreatedEvent", Ping(1)},
               {"EnabledEvent", Ping(2)},
               {"FirstEnabledEvent", Ping(3)},
               {"DisabledEvents", Ping(4)}}}}}});
  (void)Journal::Take();
  // The creation and first enable events belong to the load and were dropped with the journal
  // above. What remains is 3 on the first frame, 4 on disabling and 2 on enabling again. 3 does
  // not come back, as it fires only once.
  tw.Frames(1);
  tw.Find("Door")->SetActive(false);
  tw.Find("Door")->SetActive(true);
  tw.Frames(1);
  EXPECT_EQ(Journal::Matching("SetCount"),
            (std::vector<std::string>{"Log.SetCount(3)", "Log.SetCount(4)", "Log.SetCount(2)"}));
}

TEST(EventTriggersDelayTest, FiresEachEnableAfterItsDelayInGameTime) {
  zvtest::TestWorld tw;
  tw.Load({{{"name", "Log"}, {"components", {{{"type", "TestRecorder"}}}}},
           {{"name", "Bell"},
            {"components",
             {{{"type", "EventTriggersDelay"}, {"EnableDelay", 1}, {"EnabledEvent", Ping(1)}}}}}});
  tw.Seconds(0.9);
  EXPECT_TRUE(Journal::Matching("SetCount").empty());
  tw.Seconds(0.2);
  EXPECT_EQ(Journal::Matching("SetCount").size(), 1u);
  // Enabling again starts a new wait of one second. At scale 0 game time stands still, so two real
  // seconds bring it no nearer.
  tw.Find("Bell")->SetActive(false);
  tw.Find("Bell")->SetActive(true);
  zv::Time::SetTimeScale(0);
  tw.Seconds(2);
  EXPECT_EQ(Journal::Matching("SetCount").size(), 1u) << "paused";
  zv::Time::SetTimeScale(1);
  tw.Seconds(1.1);
  EXPECT_EQ(Journal::Matching("SetCount").size(), 2u);
}

TEST(DelayTriggerEventTest, CountsDownOnItsTextAndFiresAtZero) {
  zvtest::TestWorld tw;
  tw.Load({{{"name", "Log"}, {"components", {{{"type", "TestRecorder"}}}}},
           {{"name", "Timer"}, {"active", false}, {"components", {{{"type", "Text"}}}}},
           {{"name", "Clock"},
            {"components",
             {{{"type", "DelayTriggerEvent"},
               {"Events", Ping(1)},
               {"TimerText", {{"ref", "Timer"}}}}}}}});
  tw.Frames(1);
  tw.Get<DelayTriggerEvent>("Clock")->TriggerEvent(3);
  auto* text = tw.Get<zv::Text>("Timer");
  std::vector<std::string> shown{text->text};
  EXPECT_TRUE(tw.Find("Timer")->activeSelf());
  // 200 frames are about 3.3 s, enough for the countdown of 3 s, and they end the loop if the
  // event never fires.
  for (int i = 0; i < 200 && Journal::Matching("SetCount").empty(); ++i) {
    tw.Frames(1);
    // Keeps only changes, so the list shows each number once, in the order it appeared.
    if (shown.back() != text->text) shown.push_back(text->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_EQ(Journal::Matching("SetCount").size(), 1u);
  EXPECT_FALSE(tw.Find("Timer")->activeSelf());
  // One frame ran before the countdown began, hence 3 + 1/60, with two frames of tolerance.
  EXPECT_NEAR(zv::Time::time(), 3.0 + 1.0 / 60, 2.0 / 60);
}

TEST(DelayTriggerEventTest, ZeroTimeFiresInTheSameFrameAndCallsRunSideBySide) {
  zvtest::TestWorld tw;
  tw.Load({{{"name", "Log"}, {"components", {{{"type", "TestRecorder"}}}}},
           {{"name", "Timer"}, {"components", {{{"type", "Text"}}}}},
           {{"name", "WithText"},
            {"components",
             {{{"type", "DelayTriggerEvent"},
               {"Events", Ping(1)},
               {"TimerText", {{"ref", "Timer"}}}}}}},
           {{"name", "Plain"},
            {"components", {{{"type", "DelayTriggerEvent"}, {"Events", Ping(2)}}}}}});
  tw.Frames(1);
  tw.Get<DelayTriggerEvent>("WithText")->TriggerEvent(0);
  // No frame has run since the call, so with a time of 0 the event fires and the text is hidden
  // before TriggerEvent returns.
  EXPECT_EQ(Journal::Matching("SetCount(1)").size(), 1u);
  EXPECT_FALSE(tw.Find("Timer")->activeSelf());
  auto* plain = tw.Get<DelayTriggerEvent>("Plain");
  plain->TriggerEvent(1);
  // A second call does not replace the first. The countdowns end at 0.5 s and 1 s, so one event
  // has fired by 0.6 s and both by 1.1 s.
  plain->TriggerEvent(0.5f);
  tw.Seconds(0.6);
  EXPECT_EQ(Journal::Matching("SetCount(2)").size(), 1u);
  tw.Seconds(0.5);
  EXPECT_EQ(Journal::Matching("SetCount(2)").size(), 2u);
}

}  // namespace
}  // namespace game
