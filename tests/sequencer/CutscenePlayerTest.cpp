// The director: clip weights, markers, bindings, the end of playback and the clocks.

#include "platform/sequencer/CutscenePlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "sequencer/SequencerFixture.h"
#include "support/Journal.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using zv::CutscenePlayer;
using zv::PlayState;
using zvtest::Journal;
using zvtest::ProbeLog;
using Json = nlohmann::json;

// Builders here return JSON pieces that Spawn puts together: tracks go into the timeline, bindings
// into the director's fields, and objects beside the director in the scene.
class Sequencer : public zvtest::SequencerFixture {
 protected:
  // A probe track "Probe" bound to the object "Probed".
  static Json ProbeTrack(const Json& clips) {
    // The clips are passed on as given, so a test sets just the timing fields it is about; the
    // order of the clips is also the order of the weights in a ProbeFrame.
    return {{"name", "Probe"}, {"kind", "TestProbe"}, {"clips", clips}};
  }
  static Json ProbeBinding() { return {{"Probe", {{"ref", "Probed"}}}}; }
  static Json Probed() { return Json::array({{{"name", "Probed"}}}); }

  // Signal markers A, B and C at 1, 2 and 3 s, each pinging the recorder RecA, RecB or RecC.
  CutscenePlayer* SpawnSignals() {
    // One reaction per signal name. Signal A calls Ping on RecA, so a journal entry such as
    // "RecA.Ping()" tells which signal fired.
    Json reactions = Json::array();
    for (const char* s : {"A", "B", "C"}) {
      reactions.push_back(
          {{"name", s},
           {"event",
            {{{"ref", std::string("Rec") + s}, {"component", "TestRecorder"}, {"call", "Ping"}}}}});
    }
    // The markers are listed at 2, 1 and 3 s, out of order. The tests expect A, B, C, which shows
    // that firing follows the time and not the place in the list.
    Json timeline = {{"duration", 5},
                     {"tracks",
                      {{{"name", "Signals"},
                        {"kind", "Signal"},
                        {"markers",
                         {{{"time", 2}, {"signal", "B"}},
                          {{"time", 1}, {"signal", "A"}},
                          {{"time", 3}, {"signal", "C"}}}}}}}};
    Json others = {{{"name", "RecA"}, {"components", {{{"type", "TestRecorder"}}}}},
                   {{"name", "RecB"}, {"components", {{{"type", "TestRecorder"}}}}},
                   {{"name", "RecC"}, {"components", {{{"type", "TestRecorder"}}}}},
                   {{"name", "Receiver"},
                    {"components", {{{"type", "SignalReceiver"}, {"signals", reactions}}}}}};
    // The one output bound is Signals, to the Receiver. The recorders are reached through the
    // references in its reactions and need no binding of their own.
    return Spawn(timeline, {{"bindings", {{"Signals", {{"ref", "Receiver"}}}}}}, others);
  }
  static std::vector<std::string> Signals() { return Journal::Matching("Ping"); }
};

TEST_F(Sequencer, ClipWeightsRampOverEasesAndCrossFades) {
  // A eases in over 1 s; B overlaps A's last second, so they cross-fade there; C eases out.
  auto* d = Spawn({{"tracks",
                    {ProbeTrack({{{"start", 0}, {"duration", 4}, {"easeIn", 1}},
                                 {{"start", 3}, {"duration", 3}},
                                 {{"start", 7}, {"duration", 2}, {"easeOut", 0.5}}})}}},
                  {{"bindings", ProbeBinding()}}, Probed());
  // The timeline gives no duration, so it comes from the latest clip end: 7 + 2 = 9.
  EXPECT_DOUBLE_EQ(d->duration(), 9.0);
  // At 3.25 s the playhead is a quarter into the overlap from 3 to 4 s, so B has 0.25 and A the
  // remaining 0.75. At 6.5 s it is in the gap between B's end at 6 and C's start at 7. At 8.75 s
  // half of C's 0.5 s ease-out is left, which gives 0.5.
  const struct {
    double t;
    std::vector<float> weights;
  } cases[] = {
      {0.0, {0, 0, 0}},          {0.25, {0.25f, 0, 0}},  {2.0, {1, 0, 0}},
      {3.25, {0.75f, 0.25f, 0}}, {3.5, {0.5f, 0.5f, 0}}, {5.0, {0, 1, 0}},
      {6.5, {0, 0, 0}},          {8.75, {0, 0, 0.5f}},   {9.0, {0, 0, 0}},
  };
  // The director is not played here; Evaluate alone produces a frame at the time that was set.
  for (const auto& c : cases) {
    d->SetTime(c.t);
    d->Evaluate();
    // Taken anew after each Evaluate, because adding a frame can move the vector's storage and
    // leave an older reference dangling.
    const auto& frame = ProbeLog::Of("Probed").frames.back();
    EXPECT_DOUBLE_EQ(frame.time, c.t);
    // Must stop the test on failure, since the loop below indexes three weights.
    ASSERT_EQ(frame.weights.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(frame.weights[i], c.weights[i], 1e-6) << c.t;
  }
}

// The clip has no ease-out, so its weight is still 1 at exactly 0.5 s, where the timeline also
// ends. Compare the eased clip in the test above, which has reached 0 at its end.
TEST_F(Sequencer, AClipEndingAtTheEndIsWholeInTheFinalFrameThenTheGraphStops) {
  auto* d = Spawn({{"tracks", {ProbeTrack({{{"start", 0}, {"duration", 0.5}}})}}},
                  {{"bindings", ProbeBinding()}}, Probed());
  d->Play();
  EXPECT_EQ(d->state(), PlayState::Playing);
  // Twice the length of the timeline. The last recorded time is 0.5 and not a little more, so the
  // final step is cut to the end before it is evaluated.
  tw.Seconds(1);
  const ProbeLog& probe = ProbeLog::Of("Probed");
  ASSERT_FALSE(probe.frames.empty());
  EXPECT_DOUBLE_EQ(probe.frames.back().time, 0.5);
  EXPECT_FLOAT_EQ(probe.frames.back().weights[0], 1.0f);
  EXPECT_EQ(probe.starts, 1);
  EXPECT_EQ(probe.stops, 1);
  EXPECT_EQ(d->state(), PlayState::Stopped);
  // Stopping rewinds, so the time reads 0 although the last frame was evaluated at 0.5.
  EXPECT_DOUBLE_EQ(d->time(), 0.0);
}

TEST_F(Sequencer, MarkersFireOncePerPassOnPlayJumpAndScrub) {
  auto* d = SpawnSignals();
  d->Play();
  // Passes A at 1 s and stays short of B at 2 s.
  tw.Seconds(1.5);
  EXPECT_THAT(Signals(), ElementsAre("RecA.Ping()"));

  // A jump forward fires what it passes, once, at the next frame.
  d->SetTime(3.5);
  // SetTime moves the playhead but fires nothing by itself; the count is still the one from A.
  EXPECT_EQ(Signals().size(), 1u);
  // Three frames and not one, so that a marker firing again on a later frame would show up as an
  // extra entry.
  tw.Frames(3);
  EXPECT_THAT(Signals(), ElementsAre("RecA.Ping()", "RecB.Ping()", "RecC.Ping()"));

  // Back before B: nothing fires now; B and C fire again as the playhead passes them.
  Journal::Clear();
  d->SetTime(1.5);
  // A lies at 1 s, behind the new position, and a jump back does not fire what it skips over.
  d->Evaluate();
  EXPECT_TRUE(Signals().empty());
  // From 1.5 s this reaches about 4 s: past B and C, and short of the end at 5 s.
  tw.Seconds(2.5);
  EXPECT_THAT(Signals(), ElementsAre("RecB.Ping()", "RecC.Ping()"));
}

// The jump from the start to 2.5 s passes A and B together, and they fire in time order although
// the director is paused.
TEST_F(Sequencer, SettingTheTimePastAMarkerWhilePausedFiresItOnce) {
  auto* d = SpawnSignals();
  d->Play();
  d->Pause();
  d->SetTime(2.5);
  d->Evaluate();
  // The time has not moved since the first Evaluate, so there is nothing new to fire. Resuming
  // must not repeat the markers either.
  d->Evaluate();
  d->Resume();
  tw.Frames(5);
  EXPECT_THAT(Signals(), ElementsAre("RecA.Ping()", "RecB.Ping()"));
}

TEST_F(Sequencer, OutputsBindByNameAndAnUnboundOutputDoesNothing) {
  // The scene has an object called Spare, like the second output, but the bindings leave it out. A
  // lookup by object name would therefore show up as frames recorded for it.
  auto* d = Spawn(
      {{"tracks",
        {ProbeTrack({{{"start", 0}, {"duration", 2}}}),
         {{"name", "Spare"}, {"kind", "TestProbe"}, {"clips", {{{"start", 0}, {"duration", 2}}}}},
         {{"name", "Door"},
          {"kind", "Activation"},
          {"clips", {{{"start", 1}, {"duration", 1}}}}}}}},
      {{"bindings", {{"Probe", {{"ref", "Probed"}}}, {"Door", {{"ref", "Door"}}}}}},
      {{{"name", "Probed"}}, {{"name", "Door"}}, {{"name", "Spare"}}});
  d->Play();
  tw.Frames(1);
  EXPECT_FALSE(ProbeLog::Of("Probed").frames.empty());
  EXPECT_TRUE(ProbeLog::Of("Spare").frames.empty());  // same name as the output, not bound
  // Door's clip starts at 1 s; before that the playhead is outside it, and the track keeps the
  // object off.
  EXPECT_FALSE(tw.Find("Door")->activeSelf());
  EXPECT_EQ(d->GetGenericBinding("Door"), tw.Find("Door"));
  EXPECT_EQ(d->GetGenericBinding("Spare"), nullptr);

  // Bound in code, the next graph uses it.
  d->Stop();
  // Set while stopped, so that the graph made by the following Play picks it up.
  d->SetGenericBinding("Spare", tw.Find("Spare"));
  // Play evaluates a frame at once: the check below finds one without running the world.
  d->Play();
  EXPECT_FALSE(ProbeLog::Of("Spare").frames.empty());
}

TEST_F(Sequencer, AnOutputBoundToTheWrongKindOfObjectWarnsAndStaysUnbound) {
  auto* d = Spawn({{"tracks",
                    {{{"name", "Signals"},
                      {"kind", "Signal"},
                      {"markers", {{{"time", 1}, {"signal", "A"}}}}}}}},
                  {}, {{{"name", "Plain"}}});
  // The setter takes a plain object; whether it suits the track is judged against the track's
  // kind. Plain has no SignalReceiver, so the output reads back as null and the log names the
  // object.
  d->SetGenericBinding("Signals", tw.Find("Plain"));
  d->Play();
  EXPECT_EQ(d->GetGenericBinding("Signals"), nullptr);
  EXPECT_THAT(log.Dump(), HasSubstr("a Signal track needs a SignalReceiver on Plain"));
}

TEST_F(Sequencer, ActivationLeavesItsObjectAsPostPlaybackSaysWhenTheDirectorStops) {
  // Revert is tried from both starting states, which tells restoring the old state apart from
  // forcing one. LeaveAsIs ends active because the object is still on in the last frame.
  const struct {
    const char* post;
    bool startsActive;
    bool after;
  } cases[] = {
      {"Active", false, true}, {"Inactive", true, false},  {"Revert", false, false},
      {"Revert", true, true},  {"LeaveAsIs", false, true},
  };
  Json objects = Json::array();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i);
    // Each case has its own asset, A0 to A4, and its own board and director, so the five play side
    // by side in one scene. The assets have to exist before the scene that refers to them is
    // loaded.
    WriteTimeline({{"tracks",
                    {{{"name", "Board"},
                      {"kind", "Activation"},
                      {"postPlayback", cases[i].post},
                      {"clips", {{{"start", 0}, {"duration", 1}}}}}}}},
                  "A" + n);
    objects.push_back({{"name", "Board" + n}, {"active", cases[i].startsActive}});
    objects.push_back({{"name", "Director" + n},
                       {"components",
                        {{{"type", "CutscenePlayer"},
                          {"asset", {{"asset", "timelines/A" + n + ".timeline.json"}}},
                          {"bindings", {{"Board", {{"ref", "Board" + n}}}}}}}}});
  }
  tw.Load(objects);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i);
    tw.Get<CutscenePlayer>("Director" + n)->Play();
    // The clip starts at 0 and Play evaluates at once, so the board is on before any world frame,
    // whatever state it started in.
    EXPECT_TRUE(tw.Find("Board" + n)->activeSelf()) << cases[i].post;
  }
  // Longer than the 1 s that the clip gives the timeline, so the directors end by themselves.
  tw.Seconds(1.5);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(tw.Get<CutscenePlayer>("Director" + n)->state(), PlayState::Stopped);
    EXPECT_EQ(tw.Find("Board" + n)->activeSelf(), cases[i].after)
        << cases[i].post << " " << cases[i].startsActive;
  }
}

TEST_F(Sequencer, TimeDilationFollowsTheClipsAndGivesTheScaleBackAtTheStop) {
  auto* d =
      Spawn({{"tracks",
              {{{"name", "Slow"},
                {"kind", "TimeScaleTrack"},
                {"clips", {{{"start", 0}, {"duration", 2}, {"easeOut", 1}, {"timeScale", 0.5}}}}}}},
             {"duration", 3}},
            {{"timeUpdateMode", "UnscaledGameTime"}});
  // Differs from 1 so that the two later results can be told apart: 1 is what the track blends
  // towards outside its clips, 0.8 is what it found at Play and has to give back.
  tw->time().timeScale = 0.8;
  d->Play();
  // The clip's scale replaces the one it found; multiplying them would give 0.4.
  EXPECT_DOUBLE_EQ(tw->time().timeScale, 0.5);
  d->SetTime(1.5);  // halfway through the ease-out: 0.5 x 0.5 + 0.5 x 1
  d->Evaluate();
  EXPECT_DOUBLE_EQ(tw->time().timeScale, 0.75);
  // Past the clip's end at 2 s but before the timeline's end at 3 s: the graph still runs, with no
  // clip weight.
  d->SetTime(2.5);
  d->Evaluate();
  EXPECT_DOUBLE_EQ(tw->time().timeScale, 1.0);
  tw.Seconds(1);  // unscaled: reaches its end in real time
  EXPECT_EQ(d->state(), PlayState::Stopped);
  EXPECT_DOUBLE_EQ(tw->time().timeScale, 0.8);
}

TEST_F(Sequencer, GameTimeDirectorsHoldAtTimeScaleZeroAndUnscaledOnesGoOn) {
  // With no clips to derive a length from, the timeline states its duration.
  auto* d = Spawn({{"duration", 10}, {"tracks", Json::array()}});
  d->Play();
  tw->time().timeScale = 0;
  tw.Seconds(1);
  EXPECT_DOUBLE_EQ(d->time(), 0.0);
  // Changed while playing; it takes effect without another Play, and the second held at scale zero
  // is not made up for.
  d->timeUpdateMode = zv::DirectorUpdateMode::UnscaledGameTime;
  tw.Seconds(1);
  EXPECT_NEAR(d->time(), 1.0, 1e-9);
}

TEST_F(Sequencer, DeactivatingTheDirectorStopsItEvenFromItsOwnTrack) {
  // The director switches its own object off at 1 s: the graph stops right after that frame.
  auto* d = Spawn({{"duration", 4},
                   {"tracks",
                    {ProbeTrack({{{"start", 0}, {"duration", 4}}}),
                     {{"name", "Self"},
                      {"kind", "Activation"},
                      {"postPlayback", "LeaveAsIs"},
                      {"clips", {{{"start", 0}, {"duration", 1}}}}}}}},
                  {{"bindings", {{"Probe", {{"ref", "Probed"}}}, {"Self", {{"ref", "Director"}}}}}},
                  Probed());
  d->Play();
  // Passes the end of the Self clip at 1 s, which switches the director's object off. The timeline
  // runs to 4 s, so a stop by now cannot be its normal end.
  tw.Seconds(1.5);
  EXPECT_FALSE(tw.Find("Director")->activeSelf());
  EXPECT_EQ(d->state(), PlayState::Stopped);
  // Being stopped from inside its own evaluation still stops the graph once, not twice.
  EXPECT_EQ(ProbeLog::Of("Probed").stops, 1);
}

TEST_F(Sequencer, PlayOnAwakeAndPauseResume) {
  auto* d = Spawn({{"duration", 10}, {"tracks", Json::array()}}, {{"playOnAwake", true}});
  EXPECT_EQ(d->state(), PlayState::Playing);
  tw.Seconds(1);
  d->Pause();
  const double held = d->time();
  tw.Seconds(1);
  EXPECT_DOUBLE_EQ(d->time(), held);
  // On a paused director Play continues from the held time and does not start again at 0, hence
  // held + 1 below.
  d->Play();  // resumes
  tw.Seconds(1);
  EXPECT_NEAR(d->time(), held + 1, 1e-9);
}

}  // namespace

namespace {

TEST_F(Sequencer, UnloadingTheSceneMidPlayStopsCleanlyAndGivesTheTimeScaleBack) {
  // Board's clip starts at 2 s, so Board is off at the unload, and its "Active" setting gives the
  // stop an object to switch on in a scene that is going away.
  auto* d = Spawn({{"duration", 5},
                   {"tracks",
                    {{{"name", "Slow"},
                      {"kind", "TimeScaleTrack"},
                      {"clips", {{{"start", 0}, {"duration", 5}, {"timeScale", 0.25}}}}},
                     {{"name", "Board"},
                      {"kind", "Activation"},
                      {"postPlayback", "Active"},
                      {"clips", {{{"start", 2}, {"duration", 3}}}}}}}},
                  {{"bindings", {{"Board", {{"ref", "Board"}}}}}}, {{{"name", "Board"}}});
  d->Play();
  tw.Frames(2);
  EXPECT_DOUBLE_EQ(tw->time().timeScale, 0.25);
  // The director goes with its scene, so d must not be used from here on.
  tw->UnloadScene(tw.Find("Director")->scene());
  tw.Frames(2);
  // This test sets no scale of its own before Play, so the value to give back is the default 1.
  EXPECT_DOUBLE_EQ(tw->time().timeScale, 1.0);
  EXPECT_EQ(tw.Find("Board"), nullptr);
}

}  // namespace
