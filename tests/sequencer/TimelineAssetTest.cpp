// Timeline assets: what a bad one reports, with the file and the JSON path, and what a good one
// checks against the scene of the director that plays it.

#include "platform/sequencer/TimelineAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/SceneManager.h"
#include "sequencer/SequencerFixture.h"

namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// Takes the fixture as it is, to give these tests a suite name of their own.
class Timeline : public zvtest::SequencerFixture {};

TEST_F(Timeline, BadTracksClipsAndMarkersAreErrorsAtTheirPaths) {
  // A missing field is reported at the path it would have had, as with name, start and time. The
  // two eases of 0.8 and 0.5 s add up to 1.3 s in a 1 s clip; neither is wrong alone, so the error
  // is on the clip. The Animation key holds three numbers where five are needed.
  const struct {
    Json track;
    const char* path;
    const char* message;
  } cases[] = {
      {{{"name", "X"}, {"kind", "Sparkle"}}, "/tracks/0/kind", "expected a track kind ("},
      {{{"kind", "Activation"}}, "/tracks/0/name", "output name"},
      {{{"name", "X"},
        {"kind", "TestProbe"},
        {"clips", {{{"start", 0}, {"duration", 1}, {"label", 3}}}}},
       "/tracks/0/clips/0/label",
       "expected a string, got 3"},
      {{{"name", "X"},
        {"kind", "TestProbe"},
        {"clips", {{{"start", 0}, {"duration", 1}, {"colour", 3}}}}},
       "/tracks/0/clips/0/colour",
       "is not a field of TestProbe clip"},
      {{{"name", "X"}, {"kind", "TestProbe"}, {"clips", {{{"start", 0}, {"duration", 0}}}}},
       "/tracks/0/clips/0/duration",
       "above 0"},
      {{{"name", "X"}, {"kind", "TestProbe"}, {"clips", {{{"duration", 1}}}}},
       "/tracks/0/clips/0/start",
       "expected a number of seconds"},
      {{{"name", "X"},
        {"kind", "TestProbe"},
        {"clips", {{{"start", 0}, {"duration", 1}, {"easeIn", 0.8}, {"easeOut", 0.5}}}}},
       "/tracks/0/clips/0",
       "within the clip's duration"},
      {{{"name", "X"}, {"kind", "Activation"}, {"postPlayback", "Sometimes"}},
       "/tracks/0/postPlayback",
       "expected"},
      {{{"name", "X"}, {"kind", "Signal"}, {"clips", Json::array()}},
       "/tracks/0/clips",
       "holds markers, not clips"},
      {{{"name", "X"}, {"kind", "Signal"}, {"markers", {{{"signal", "A"}}}}},
       "/tracks/0/markers/0/time",
       "expected"},
      {{{"name", "X"},
        {"kind", "Animation"},
        {"clips", {{{"start", 0}, {"duration", 1}, {"path", {{0, 1, 2}}}}}}},
       "/tracks/0/clips/0/path/0",
       "[time, x, y, z, yawDegrees]"},
      {{{"name", "X"}, {"kind", "TestProbe"}, {"muted", "yes"}}, "/tracks/0/muted", "a boolean"},
  };
  for (const auto& c : cases) {
    // The case's track is the sole element of the array, which is why the expected paths begin
    // with /tracks/0.
    const zv::ContentErrors errors = LoadErrors({{"tracks", {c.track}}});
    // Stops the test here, since errors[0] below needs an entry; the track's JSON tells which case
    // it was.
    ASSERT_FALSE(errors.empty()) << c.track.dump();
    EXPECT_EQ(errors[0].file, "assets/timelines/Bad.timeline.json");
    EXPECT_EQ(errors[0].path, c.path) << c.track.dump();
    // The message is matched in part, so its wording around the key phrase can change. Further
    // errors after the first are not looked at.
    EXPECT_THAT(errors[0].message, HasSubstr(c.message)) << c.track.dump();
  }
}

// Both markers sit at 2 s, and the second clip, from 2 to 3 s, lies wholly inside the first.
TEST_F(Timeline, OverlappingMarkersAndADefaultDurationAreFine) {
  const zv::ContentErrors errors = LoadErrors(
      {{"tracks",
        {{{"name", "S"},
          {"kind", "Signal"},
          {"markers", {{{"time", 2}, {"signal", "A"}}, {{"time", 2}, {"signal", "B"}}}}},
         {{"name", "P"},
          {"kind", "TestProbe"},
          {"clips", {{{"start", 1}, {"duration", 3.5}}, {{"start", 2}, {"duration", 1}}}}}}}});
  EXPECT_TRUE(errors.empty()) << zvtest::Describe(errors);
  zv::ContentErrors none;
  // LoadErrors left its file in the test content under the name "Bad", so the same document can be
  // loaded again, this time for the asset. The cast gives null if the load failed or made another
  // type.
  auto asset = std::dynamic_pointer_cast<const zv::TimelineAsset>(
      tw.scenes().assets().Load("timelines/Bad.timeline.json", tw->project(), none));
  ASSERT_NE(asset, nullptr);
  // The latest end counts, not that of the last clip in the list: 1 + 3.5 = 4.5 against 2 + 1 = 3.
  EXPECT_DOUBLE_EQ(asset->duration, 4.5);
}

TEST_F(Timeline, AReferenceOrBindingThatDoesNotFitTheDirectorsSceneIsAnErrorOfTheScene) {
  // The timeline is well formed by itself and can be judged just against a scene. "Here" exists,
  // so endLocation resolves, while startLocation names an object that does not exist.
  WriteTimeline(
      {{"tracks",
        {{{"name", "Signals"}, {"kind", "Signal"}, {"markers", {{{"time", 1}, {"signal", "A"}}}}},
         {{"name", "Move"},
          {"kind", "TweenTrack"},
          {"clips",
           {{{"start", 0},
             {"duration", 1},
             {"startLocation", {{"ref", "Nowhere"}}},
             {"endLocation", {{"ref", "Here"}}}}}}}}}});
  zv::ContentErrors errors;
  // With errors the build yields null and not a partly working scene. Here has no SignalReceiver,
  // so binding Signals to it is the second problem.
  EXPECT_EQ(tw.Build({{{"name", "Here"}},
                      {{"name", "Director"},
                       {"components",
                        {{{"type", "CutscenePlayer"},
                          {"asset", {{"asset", "timelines/T.timeline.json"}}},
                          {"bindings", {{"Signals", {{"ref", "Here"}}}}}}}}}},
                     errors),
            nullptr);
  // Both problems have to be in one report: the first one found must not hide the other.
  const std::string all = zvtest::Describe(errors);
  EXPECT_THAT(all, HasSubstr("assets/timelines/T.timeline.json"));
  EXPECT_THAT(all, HasSubstr("/tracks/0"));
  EXPECT_THAT(all, HasSubstr("a Signal track needs a SignalReceiver on Here"));
  EXPECT_THAT(all, HasSubstr("/tracks/1/clips/0/startLocation/ref"));
  EXPECT_THAT(all, HasSubstr("\"Nowhere\" names no object"));
  // Where the scene refers to the timeline: Director is the second object, index 1, and the player
  // its first component.
  EXPECT_THAT(all, HasSubstr("/objects/1/components/0"));
}

}  // namespace
