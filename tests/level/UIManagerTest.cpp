/*
 * Loads a HUD level, calls UIManager as a level would (completion, failure, skip, pause, focus,
 * next, restart, loading) and checks what the player would notice: active panels, alpha values,
 * sounds, log entries and the "coin" balance. Start loads the level and runs the first frame, and
 * settings that are read at start-up have to be written before it. The level index and
 * ActivityManager::check are static and carry the result of a completion or skip over to Next and
 * Restart. Time moves only when a test steps frames or seconds, so a check straight after a call
 * sees its immediate effect and delayed ones need a step first.
 */
#include "level/UIManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/GameManager.h"
#include "frontend/level_selection_script.h"
#include "level/Activity.h"
#include "level/ActivityManager.h"
#include "level/ControllerInputManager.h"
#include "level/FirstLevel.h"
#include "level/HudFixture.h"
#include "level/TimelineManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Members are built in order and destroyed in reverse: firstLevel exists before the world and
// outlives it, and the log capture is running before a test loads anything.
class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteBeep(tw); }
  void TearDown() override { SetUp(); }

  // Loads the HUD level and runs its first frame (the initialise pass).
  UIManager& Start() {
    tw.Load(test::HudLevel());
    tw.Frames(1);
    // The reference points into the loaded level and is good only until another scene replaces it.
    return *tw.Get<UIManager>("HUD");
  }
  // Reads the object's own flag, not its parents'. The path has to exist, because Find gives
  // nullptr for an unknown one and the result is used unchecked.
  [[nodiscard]] bool Active(const std::string& path) const { return tw.Find(path)->activeSelf(); }
  [[nodiscard]] float Alpha(const std::string& path) const {
    return tw.Get<zv::CanvasGroup>(path)->alpha();
  }

  test::FirstLevel firstLevel;
  zvtest::TestWorld tw;
  zv::LogCapture log;
};

TEST_F(UIManagerTest, InitHidesTheActionButtonAndFadesTheControlsInFromInvisible) {
  UIManager& hud = Start();
  EXPECT_EQ(hud.gameManager.Get(), tw.Get<GameManager>("GameManager"));
  EXPECT_FALSE(Active("HUD/Controls/Action"));
  // The tolerance leaves room for the frame that Start has already run.
  EXPECT_NEAR(Alpha("HUD/Controls"), 0.0f, 0.05f);
  // The fade gains 1 per second: half a second gives about 0.5, and 1.5 seconds in all stops at
  // exactly 1.
  tw.Seconds(0.5);
  EXPECT_NEAR(Alpha("HUD/Controls"), 0.5f, 0.05f);
  tw.Seconds(1);
  EXPECT_FLOAT_EQ(Alpha("HUD/Controls"), 1.0f);
}

TEST_F(UIManagerTest, CompletionPaysTheFixedRewardAndShowsTheButtonsTwoRealSecondsLater) {
  // The starting balance of 1000 plus the fixed 500 gives the 1500 expected below; paying the
  // activity's own 300 would give 1300.
  zv::Prefs::SetInt("coin", 1000);
  Start();
  ActivityManager::Instance()->Init();
  tw.Get<Activity>("Activities/Lesson")->ActivityComplete();  // Cash 300, reward still 500
  // No frame has run since the call, so payment, panel, sounds and focus all change at once.
  EXPECT_EQ(zv::Prefs::GetInt("coin"), 1500);
  EXPECT_TRUE(Active("HUD/Complete"));
  EXPECT_TRUE(Active("HUD/Caption"));
  EXPECT_FALSE(Active("Sounds/Music"));
  EXPECT_FALSE(Active("Sounds/Click"));
  EXPECT_TRUE(tw.Get<zv::AudioSource>("Sounds/Complete")->isPlaying());
  EXPECT_FALSE(tw.Get<ControllerInputManager>("Player")->CanControl) << "the panel takes focus";
  EXPECT_TRUE(tw.Get<UIManager>("HUD")->isFocus);
  // 1.9 and then 2.1 seconds bracket the two-second mark from both sides.
  tw.Seconds(1.9);
  EXPECT_FALSE(Active("HUD/Complete/Inner"));
  tw.Seconds(0.2);
  EXPECT_TRUE(Active("HUD/Complete/Inner"));
  EXPECT_FALSE(Active("HUD/Caption"));
  // The ad request leaves its trace only in the log, so that is where it is looked for.
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "No Ads Found")) << log.Dump();
  EXPECT_TRUE(log.Has(zv::LogLevel::Info, "SimpleAd")) << log.Dump();
}

TEST_F(UIManagerTest, FailureShowsItsPanelAndRequestsAnInterstitialAfterTheCaption) {
  Start();
  tw.Get<UIManager>("HUD")->MissionFailed();
  EXPECT_TRUE(Active("HUD/Failed"));
  EXPECT_TRUE(Active("HUD/Caption"));
  EXPECT_TRUE(tw.Get<zv::AudioSource>("Sounds/Fail")->isPlaying());
  EXPECT_TRUE(log.Has(zv::LogLevel::Info, " On Failed"));
  // Just past the two seconds for which the caption stays up.
  tw.Seconds(2.1);
  EXPECT_FALSE(Active("HUD/Caption"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "Ads not working in Game Manager")) << log.Dump();
}

TEST_F(UIManagerTest, SkipAtTheLastLevelHoldsTheIndexAndNextPicksLevelOneOrTwo) {
  Start();
  level_selection_script::level = 4;
  zv::Prefs::SetInt("coin", 0);
  UIManager& hud = *tw.Get<UIManager>("HUD");
  // At index 4 the skip still pays 500 and raises the check flag, but has no further level to move
  // to.
  hud.skiplevel();
  EXPECT_EQ(zv::Prefs::GetInt("coin"), 500);
  EXPECT_EQ(level_selection_script::level, 4);
  EXPECT_TRUE(ActivityManager::check);
  EXPECT_TRUE(hud.Skipped);
  EXPECT_TRUE(Active("HUD/Complete"));
  EXPECT_FALSE(hud.isFocus) << "skipping leaves focus alone";
  tw.Seconds(2.1);
  EXPECT_TRUE(log.Has(zv::LogLevel::Info, "Rewarded")) << log.Dump();
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "Error in Rewarded Ads")) << log.Dump();
  EXPECT_TRUE(Active("HUD/Complete/Inner"));

  // With the flag raised at the last level, Next picks one of two levels, so either result is
  // right; it also lowers the flag.
  hud.Next();
  EXPECT_TRUE(level_selection_script::level == 1 || level_selection_script::level == 2)
      << level_selection_script::level;
  EXPECT_FALSE(ActivityManager::check);
  // Without the flag, Next leaves the index alone.
  const int before = level_selection_script::level;
  hud.Next();
  EXPECT_EQ(level_selection_script::level, before);
}

// The reward stops at the largest balance the setting holds instead of wrapping to a debt.
TEST_F(UIManagerTest, RewardsStopAtTheLargestBalance) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // `how` chooses which of the two paying calls is made; both have to respect the same limit.
  struct Case {
    const char* how;
    int before, after;
  };
  Start();
  UIManager& hud = *tw.Get<UIManager>("HUD");
  // 2147483600 + 500 would be 453 above the maximum of 2147483647, so it is held there. kMax - 500
  // lands exactly on the limit, and kMax - 501 is paid in full and ends one below it.
  for (const Case& c : {Case{"complete", 2147483600, kMax}, Case{"skip", 2147483600, kMax},
                        Case{"complete", kMax, kMax}, Case{"skip", kMax - 500, kMax},
                        Case{"complete", kMax - 501, kMax - 1}}) {
    // The balance is written anew for each case, so one loaded HUD serves them all.
    zv::Prefs::SetInt("coin", c.before);
    if (std::string(c.how) == "skip") {
      hud.skiplevel();
    } else {
      // The 100 is not what is paid: the last case rises by 500.
      hud.MissionComplete(100);
    }
    EXPECT_EQ(zv::Prefs::GetInt("coin"), c.after) << c.how << " from " << c.before;
  }
}

// A skip ends the level: the activity that was about to complete itself pays and advances nothing
// more, and cannot fail afterwards either.
TEST_F(UIManagerTest, SkippingWhileTheActivityIsAboutToCompleteEndsItOnce) {
  zv::Prefs::SetInt("coin", 0);
  zv::Prefs::SetInt("Activity", 0);
  Start();
  ActivityManager::Instance()->Init();
  auto* lesson = tw.Get<Activity>("Activities/Lesson");
  // The level's own wiring: completing the activity unlocks the next level.
  zv::SceneEvent::Call unlock;
  // The call names its target object, component and operation, the same three parts that a scene's
  // wiring holds.
  unlock.target = tw.Find("Activities");
  unlock.component = "ActivityManager";
  unlock.operation = "NexActivityUnlock";
  lesson->OnComplete.calls.push_back(unlock);
  // Completion is due after 0.5 seconds; stepping 0.4 leaves it 0.1 short when the skip arrives.
  lesson->ActivityComplete(0.5f);
  tw.Seconds(0.4);

  tw.Get<UIManager>("HUD")->skiplevel();
  // Runs well past the moment at which the pending completion would have fired. A second payment
  // would show as 1000 coins and a second advance as level 2.
  tw.Seconds(1);
  EXPECT_EQ(zv::Prefs::GetInt("coin"), 500) << "paid once";
  EXPECT_EQ(level_selection_script::level, 1) << "advanced once";
  EXPECT_EQ(zv::Prefs::GetInt("Activity"), 1);
  EXPECT_TRUE(lesson->HasEnded());

  // Both late endings, failing and completing, must leave the coins, the level and the failure
  // panel as they are.
  lesson->ActivityFailed();
  ActivityManager::Instance()->CurrentActivityComplete();
  EXPECT_FALSE(Active("HUD/Failed"));
  EXPECT_EQ(zv::Prefs::GetInt("coin"), 500);
  EXPECT_EQ(level_selection_script::level, 1);
  EXPECT_TRUE(
      log.Has(zv::LogLevel::Warning, "Activity Lesson has ended; it does not fail any more"))
      << log.Dump();
}

TEST_F(UIManagerTest, NextAfterTheLastLevelVisitsBothReplayLevelsAndNeverThree) {
  Start();
  UIManager& hud = *tw.Get<UIManager>("HUD");
  // Indexed by level, 0 to 4, so the levels that must not be picked are recorded as well.
  bool seen[5] = {};
  // The pick varies from call to call, so many rounds are needed to see both levels. If both were
  // equally likely, the chance of missing one in 200 rounds would be negligible.
  for (int i = 0; i < 200; ++i) {
    // Next changes the index and lowers the flag, so both are set again before each round;
    // otherwise only the first round would pick.
    level_selection_script::level = 4;
    ActivityManager::check = true;
    hud.Next();
    seen[level_selection_script::level] = true;
  }
  EXPECT_TRUE(seen[1] && seen[2]);
  EXPECT_FALSE(seen[0] || seen[3] || seen[4]);
}

TEST_F(UIManagerTest, RestartReturnsToTheLevelJustPlayed) {
  Start();
  UIManager& hud = *tw.Get<UIManager>("HUD");
  level_selection_script::level = 2;
  // Unlocking has already moved the index from 2 to 3 when the player asks to restart, so Restart
  // has to step back by one.
  ActivityManager::Instance()->NexActivityUnlock();
  ASSERT_EQ(level_selection_script::level, 3);
  hud.Restart();
  EXPECT_EQ(level_selection_script::level, 2);
  // Held at the last level: the flag goes, the index stays.
  level_selection_script::level = 4;
  ActivityManager::check = true;
  hud.Restart();
  EXPECT_EQ(level_selection_script::level, 4);
  EXPECT_FALSE(ActivityManager::check);
}

TEST_F(UIManagerTest, SkippedFinalCutSceneShowsTheButtonsAtOnceWithoutAnAd) {
  Start();
  auto* timeline = tw.Get<TimelineManager>("Timelines");
  // Set before completing, since MissionComplete decides at the call whether to wait for the
  // caption.
  timeline->lasttimeline = true;
  timeline->isSkip = true;
  tw.Get<UIManager>("HUD")->MissionComplete(100);
  EXPECT_TRUE(Active("HUD/Complete/Inner"));
  EXPECT_FALSE(Active("HUD/Caption"));
  // Three seconds is beyond the two after which a normal completion logs its ad request, so its
  // absence here means something.
  tw.Seconds(3);
  EXPECT_FALSE(log.Has(zv::LogLevel::Info, "SimpleAd"));
  EXPECT_FALSE(log.Has(zv::LogLevel::Error, "No Ads Found"));
}

TEST_F(UIManagerTest, PauseStopsGameTimeButItsCaptionEndsOnTime) {
  Start();
  tw.Get<UIManager>("HUD")->pause();
  EXPECT_TRUE(Active("HUD/Pause"));
  EXPECT_FALSE(Active("Sounds/Music"));
  // A pause keeps the click sound available, unlike completion, which switches it off along with
  // the music.
  EXPECT_TRUE(Active("Sounds/Click"));
  EXPECT_FLOAT_EQ(zv::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Active("HUD/Pause/Caption"));
  const double gameTime = zv::Time::time();
  // Game time stands still, so the caption can end only if its two seconds are counted in real
  // time.
  tw.Seconds(2.1);
  EXPECT_FALSE(Active("HUD/Pause/Caption"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "No Ads Found")) << log.Dump();
  // An exact comparison: with a time scale of 0 not even a fraction of a frame may be added.
  EXPECT_DOUBLE_EQ(zv::Time::time(), gameTime);
}

TEST_F(UIManagerTest, SoundSettingMutesTheSceneWithoutTouchingTheKey) {
  // In this setting 1 means muted and 0 means audible. It is written before Start because the mute
  // is applied while the level starts.
  zv::Prefs::SetInt("sound", 1);
  Start();
  EXPECT_FLOAT_EQ(zv::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(Active("Sounds/Click"));
  EXPECT_FALSE(Active("Sounds/Music"));
  EXPECT_EQ(zv::Prefs::GetInt("sound"), 1);
  zv::Prefs::SetInt("sound", 0);
  // The changed setting takes effect through this call, with no reload of the level.
  tw.Get<UIManager>("HUD")->sound();
  EXPECT_FLOAT_EQ(zv::AudioListener::volume(), 1.0f);
  EXPECT_TRUE(Active("Sounds/Click"));
  EXPECT_TRUE(Active("Sounds/Music"));
}

TEST_F(UIManagerTest, FocusOnAndOffHalfASecondApartDipsTheControlsToHalf) {
  Start();
  UIManager& hud = *tw.Get<UIManager>("HUD");
  // Lets the opening fade finish, so that the dip starts from a full alpha of 1.
  tw.Seconds(1.5);
  ASSERT_FLOAT_EQ(Alpha("HUD/Controls"), 1.0f);
  hud.Focus(true);
  EXPECT_FALSE(tw.Get<ControllerInputManager>("Player")->CanControl);
  tw.Seconds(0.5);
  // Fading out also runs at 1 per second: 1 - 0.5 = 0.5. The way back starts from there and not
  // from 0, so 0.25 seconds gives 0.75, and 0.3 more would pass 1 and is held.
  EXPECT_NEAR(Alpha("HUD/Controls"), 0.5f, 0.02f);
  EXPECT_NEAR(Alpha("HUD/Indicators"), 0.5f, 0.02f);
  hud.Focus(false);
  EXPECT_TRUE(tw.Get<ControllerInputManager>("Player")->CanControl);
  tw.Seconds(0.25);
  EXPECT_NEAR(Alpha("HUD/Controls"), 0.75f, 0.02f);
  tw.Seconds(0.3);
  EXPECT_FLOAT_EQ(Alpha("HUD/Controls"), 1.0f);
  // Paused, nothing fades.
  hud.Focus(true);
  // No frame has run since Focus(true), so the alpha is still exactly 1 when time stops.
  zv::Time::SetTimeScale(0);
  tw.Seconds(1);
  EXPECT_FLOAT_EQ(Alpha("HUD/Controls"), 1.0f);
  zv::Time::SetTimeScale(1);
}

TEST_F(UIManagerTest, LoadingBarFollowsTheLoaderAndIsFullFromNinetyPercent) {
  tw.content().Scene("Next", nlohmann::json::array({{{"name", "Marker"}}}));
  Start();
  UIManager& hud = *tw.Get<UIManager>("HUD");
  hud.pause();
  hud.LoadScene("Next");
  EXPECT_FLOAT_EQ(zv::Time::timeScale(), 1.0f) << "loading ends a pause first";
  EXPECT_TRUE(Active("HUD/Loading"));
  auto* bar = tw.Get<zv::Slider>("HUD/Loading/Bar");
  auto* percent = tw.Get<zv::Text>("HUD/Loading/Percent");
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  EXPECT_EQ(percent->text, "0%");
  tw.Frames(1);  // the loader has read the file: 0.45
  // The bar shows progress divided by 0.9: 0.45 gives 0.5 and 0.9 gives 1. It is therefore full
  // while the new level still has to be built.
  EXPECT_FLOAT_EQ(hud.operation->progress(), 0.45f);
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  EXPECT_EQ(percent->text, "50%");
  tw.Frames(1);  // parsed: 0.9
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_EQ(percent->text, "100%");
  // After this frame hud, bar and percent refer to a level that is gone, so only lookups by path
  // follow.
  tw.Frames(1);  // built: the level is replaced
  EXPECT_EQ(tw.Find("HUD"), nullptr);
  EXPECT_NE(tw.Find("Marker"), nullptr);
}

}  // namespace
}  // namespace game
