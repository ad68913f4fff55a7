/*
 * Runs the whole runner inside the test process, with real files for the content, the script and
 * the data folder. A test sets the options it cares about, Run fills in the rest, and the outcome
 * is judged by the exit code, the error stream and the captured log lines. A small component
 * defined here gives scripts a way to load scenes, quit, draw random numbers and report focus. The
 * later tests also record a session and feed the recording back as a script with new options, so
 * that what the replay knows must come from the recording or from its own data folder.
 */
#include "app/Runner.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "app/ExitCode.h"
#include "app/TempFolder.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SettingsStore.h"
#include "storage/TempDir.h"
#include "support/TempContent.h"

namespace {

// Does at run time what only game code can: loads scenes and quits.
class RunnerTestDirector : public zv::Behaviour {
 public:
  // A target for set steps. Being an integer, it lets a test offer a value that does not fit.
  int Count = 0;

  // Only asks for the load: the scene appears at the end of the frame, so a step that uses its
  // objects must come later.
  void LoadAdditive(const std::string& scene) {
    zv::SceneManager::Get()->LoadScene(scene, zv::LoadSceneMode::Additive);
  }
  void LoadSingle(const std::string& scene) { zv::SceneManager::Get()->LoadScene(scene); }
  void QuitGame() { world().Quit(); }
  // Draws from the world's own generator, so the logged number follows the run's seed. The wide
  // range makes it unlikely that two seeds give the same line.
  void Roll() { zv::log::Info("rolled " + std::to_string(world().random().Range(0, 1000000))); }
  // Turns a focus change into a log line, the trace by which tests see that a focus step arrived.
  void OnApplicationFocus(bool hasFocus) override {
    zv::log::Info(hasFocus ? "focus gained" : "focus lost");
  }
};

// Scenes and scripts find the component, its field and its operations by these strings, so
// renaming one means changing the JSON in the tests as well.
ZV_REGISTER_COMPONENT(RunnerTestDirector, "RunnerTestDirector",
                      field("Count", &RunnerTestDirector::Count),
                      operation("LoadAdditive", &RunnerTestDirector::LoadAdditive),
                      operation("LoadSingle", &RunnerTestDirector::LoadSingle),
                      operation("QuitGame", &RunnerTestDirector::QuitGame),
                      operation("Roll", &RunnerTestDirector::Roll));

// The runner in this process, over a content folder written by the test.
class RunnerTest : public ::testing::Test {
 protected:
  RunnerTest() {
    // Keeps the runs' log off the test output. The capture still receives the entries, as the
    // tests below read them from there.
    zv::log::SetStdoutEnabled(false);
    content_.Project(
        {{"scenes", {"Start", "Extra"}}, {"tags", {"Untagged"}}, {"layers", {"Default"}}});
    content_.Scene("Start", R"([ { "name": "Director",
                                  "components": [ { "type": "RunnerTestDirector" } ] } ])"_json);
    content_.Scene("Extra", R"([ { "name": "Lamp" } ])"_json);
    // Written as raw text because one of its objects is the number 5, which is not an object. It
    // does no harm until a script asks for this scene.
    content_.Write("scenes/Broken.scene.json", R"({ "scene": "Broken", "objects": [ 5 ] })");
  }

  // Completes the options and runs once. What a test has put into the other options stays in
  // force, and so does everything set here on a later call. A null script leaves the script option
  // as it is, which in a fresh test means no script.
  int Run(const char* script, double seconds = 2) {
    options_.content = content_.root();
    options_.dataDir = data_.path();
    options_.seconds = seconds;
    if (script) {
      options_.script = data_.path() / "script.json";
      // The stream is a temporary, so it is closed and its text written out by the end of this
      // statement, before the runner opens the file.
      std::ofstream(*options_.script) << script;
    }
    return app::Runner(options_, err_).Run();
  }
  // Gives whole formatted lines such as "0.500 info focus lost", so that the time of an event is
  // checked along with its text.
  std::vector<std::string> Lines(zv::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : log_.Entries()) {
      if (e.level == level) out.push_back(zv::FormatLogLine(e));
    }
    return out;
  }

  zvtest::TempContent content_;
  app::TempFolder data_;
  app::RunOptions options_;
  // Collects over all runs of one test, so tests search in it instead of comparing the whole text.
  std::ostringstream err_;
  // Also keeps the lines of earlier runs. A test that runs twice must clear it before looking at
  // the second run.
  zv::LogCapture log_;
};

// The times show frames of a sixtieth of a second: the step at 0.5 runs in that frame and the load
// lands at its end, 0.5 + 1/60 = 0.517. The second load is asked for through Director at 1.5,
// which works because the additive load left the Start scene in place.
TEST_F(RunnerTest, LogsEverySceneLoadWithItsMode) {
  EXPECT_EQ(Run(R"([
      { "at": 0.5, "call": { "ref": "Director", "component": "RunnerTestDirector",
                             "call": "LoadAdditive", "arg": "Extra" } },
      { "at": 1, "print": { "ref": "Lamp", "field": "activeSelf" } },
      { "at": 1.5, "call": { "ref": "Director", "component": "RunnerTestDirector",
                             "call": "LoadSingle", "arg": "Extra" } } ])"),
            app::kExitOk)
      << err_.str();
  // A load asked for during a frame takes effect at that frame's end.
  EXPECT_EQ(Lines(zv::LogLevel::Runner),
            (std::vector<std::string>{"0.000 runner scene Start loaded (single)",
                                      "0.517 runner scene Extra loaded (additive)",
                                      "1.517 runner scene Extra loaded (single)"}));
  EXPECT_EQ(Lines(zv::LogLevel::Probe),
            std::vector<std::string>{"1.000 probe Lamp.activeSelf = true"});
}

// The script is well formed, since the scene's name is just a string argument; the mistake is
// found when the scene's file is read. The run has to stop there, so the probe at 1 must not
// appear.
TEST_F(RunnerTest, AContentErrorAtRunTimeEndsTheRunWithExitCode2) {
  EXPECT_EQ(Run(R"([
      { "at": 0.5, "call": { "ref": "Director", "component": "RunnerTestDirector",
                             "call": "LoadAdditive", "arg": "Broken" } },
      { "at": 1, "print": { "setting": "coin" } } ])"),
            app::kExitBadInput);
  // The message gives the file and the path inside it, pointing at the first entry of "objects".
  EXPECT_NE(err_.str().find("scenes/Broken.scene.json: /objects/0: expected an object"),
            std::string::npos)
      << err_.str();
  EXPECT_TRUE(Lines(zv::LogLevel::Probe).empty());
}

// The message has the script's file name in front of the usual step number and path, so a user can
// find the value from the error alone.
TEST_F(RunnerTest, AValueThatDoesNotFitAtRunTimeEndsTheRunNamingTheStep) {
  EXPECT_EQ(Run(R"([
      { "at": 0.25, "set": { "ref": "Director", "component": "RunnerTestDirector",
                             "field": "Count", "value": "many" } } ])"),
            app::kExitBadInput);
  EXPECT_NE(err_.str().find("script.json: step 0: /set/value: expected an integer"),
            std::string::npos)
      << err_.str();
}

TEST_F(RunnerTest, TheGameQuittingEndsTheRunEarly) {
  // The limit of 100 seconds lies far beyond both steps, so only the quit can keep the print at 5
  // from running.
  EXPECT_EQ(Run(R"([
      { "at": 0.5, "call": { "ref": "Director", "component": "RunnerTestDirector",
                             "call": "QuitGame" } },
      { "at": 5, "print": { "setting": "coin" } } ])",
                100),
            app::kExitOk);
  EXPECT_TRUE(Lines(zv::LogLevel::Probe).empty());
  // The step that never came is reported, at the time the run ended.
  EXPECT_EQ(Lines(zv::LogLevel::Runner).back(),
            "0.517 runner step 1: did not run: it is due at 5 s, the run ended at 0.5167 s");
}

TEST_F(RunnerTest, ScreenAndSettingsAreInPlaceBeforeTheFirstFrame) {
  options_.screen = std::make_pair(640, 480);
  // Includes a negative value, so that a sign lost on the way to the store would show.
  options_.settings = {{"coin", 1000}, {"level", -2}};
  // A length of 0 seconds still gives one round of steps at time 0, and the probes in it must
  // already see the settings.
  EXPECT_EQ(Run(R"([ { "print": { "setting": "coin" } },
                     { "print": { "setting": "level" } } ])",
                0),
            app::kExitOk);
  EXPECT_EQ(Lines(zv::LogLevel::Probe),
            (std::vector<std::string>{"0.000 probe setting coin = 1000",
                                      "0.000 probe setting level = -2"}));
}

// Runs the same script three times and compares the rolled numbers: equal for seed 5 twice,
// different for seed 6.
TEST_F(RunnerTest, TheSeedMakesARunRepeat) {
  const char* roll = R"([ { "at": 0.1, "call": { "ref": "Director",
                          "component": "RunnerTestDirector", "call": "Roll" } } ])";
  auto rolls = [&](uint64_t seed) {
    // Without this, each result would also hold the rolls of the runs before it and the comparison
    // would mean nothing.
    log_.Clear();
    options_.seed = seed;
    EXPECT_EQ(Run(roll, 0.2), app::kExitOk) << err_.str();
    return Lines(zv::LogLevel::Info);
  };
  const auto first = rolls(5);
  // Makes sure that something was rolled, since two empty lists would compare as equal.
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(rolls(5), first);
  EXPECT_NE(rolls(6), first);
}

TEST_F(RunnerTest, FocusStepsReachTheActiveComponents) {
  EXPECT_EQ(Run(R"([ { "at": 0.5, "focus": false }, { "at": 1, "focus": true } ])"), app::kExitOk);
  EXPECT_EQ(Lines(zv::LogLevel::Info),
            (std::vector<std::string>{"0.500 info focus lost", "1.000 info focus gained"}));
}

// Starts the runner directly, because the script must name a file that was not written.
TEST_F(RunnerTest, AMissingScriptOrStartSceneIsExitCode2) {
  options_.script = data_.path() / "nowhere.json";
  options_.content = content_.root();
  options_.dataDir = data_.path();
  EXPECT_EQ(app::Runner(options_, err_).Run(), app::kExitBadInput);
  EXPECT_NE(err_.str().find("nowhere.json: cannot read the script"), std::string::npos);

  // The missing script has to go first, or the second run would fail for the same reason as the
  // first.
  options_.script.reset();
  options_.scene = "Missing";
  EXPECT_EQ(app::Runner(options_, err_).Run(), app::kExitBadInput);
  EXPECT_NE(err_.str().find("scenes/Missing.scene.json: file not found"), std::string::npos)
      << err_.str();
}

// A headless session recorded with its seed, settings, start scene and script steps replays to the
// same lines from a fresh data folder, with no length given.
TEST_F(RunnerTest, ARecordedSessionReplaysToTheSameLines) {
  // Replaces the project from the constructor to add a third scene. The session starts in Second,
  // not in Start, so a replay that forgot the recorded start scene would give itself away.
  content_.Project(
      {{"scenes", {"Start", "Extra", "Second"}}, {"tags", {"Untagged"}}, {"layers", {"Default"}}});
  content_.Scene("Second", R"([ { "name": "Director",
                                   "components": [ { "type": "RunnerTestDirector" } ] } ])"_json);
  const std::filesystem::path recording = data_.path() / "bug.json";
  options_.record = recording;
  options_.scene = "Second";
  options_.seed = 77;
  options_.settings = {{"coin", 5}};
  ASSERT_EQ(Run(R"([ { "at": 0.1, "call": { "ref": "Director",
                         "component": "RunnerTestDirector", "call": "Roll" } },
                     { "at": 0.5, "focus": false }, { "at": 0.6, "focus": true },
                     { "at": 0.7, "print": { "setting": "coin" } },
                     { "at": 0.7, "set": { "setting": "coin", "value": 6 } },
                     { "at": 0.9, "call": { "ref": "Director",
                         "component": "RunnerTestDirector", "call": "Roll" } } ])",
                1.5),
            app::kExitOk)
      << err_.str();
  // A copy, because the capture is cleared before the replay.
  const auto session = log_.Entries();
  ASSERT_FALSE(session.empty());

  log_.Clear();
  // The session's own folder now holds a coin value of 6. A new folder forces the replay to take
  // the starting value of 5 from the recording.
  app::TempFolder fresh;
  // Only the content, the data folder and the script are set. The seed, the settings, the start
  // scene and the length are left for the recording to supply.
  app::RunOptions replay;
  replay.content = content_.root();
  replay.dataDir = fresh.path();
  replay.script = recording;
  ASSERT_EQ(app::Runner(replay, err_).Run(), app::kExitOk) << err_.str();
  // Leaves out the runner's own remarks and compares the rest, times included.
  auto lines = [](const std::vector<zv::LogEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) {
      if (e.level != zv::LogLevel::Runner) out.push_back(zv::FormatLogLine(e));
    }
    return out;
  };
  const std::vector<std::string> played = lines(session);
  EXPECT_EQ(lines(log_.Entries()), played);
  // Agreement alone could hide a session in which nothing happened. This and the count below make
  // sure that the probe saw the recorded setting and that both rolls took place.
  EXPECT_NE(std::find(played.begin(), played.end(), "0.700 probe setting coin = 5"), played.end());
  EXPECT_EQ(std::count_if(played.begin(), played.end(),
                          [](const std::string& l) { return l.find("info rolled") != l.npos; }),
            2);
  // The recording ends where the session did (the frame at 1.5 s), so nothing is left unrun.
  const std::string text = zv::storage_test::ReadBytes(recording);
  // Finds the last step that starts with its time. The text searched for is six characters long,
  // so the number begins at last + 6 and stod stops at the first character after it.
  const size_t last = text.rfind("{\"at\":");
  ASSERT_NE(last, std::string::npos) << text;
  // The end time is a sum of frame lengths, so it is compared with a small tolerance.
  EXPECT_NEAR(std::stod(text.substr(last + 6)), 1.5, 1e-6) << text;
  for (const auto& e : log_.Entries()) EXPECT_NE(e.level, zv::LogLevel::Warning) << e.text;
  EXPECT_EQ(Lines(zv::LogLevel::Runner).back().find("did not run"), std::string::npos);
}

// The save travels in the recording: a fresh replay folder gets the session's copy, a folder
// that has a save of its own keeps it.
TEST_F(RunnerTest, TheSaveTravelsWithTheRecordingButNeverReplacesOne) {
  // The length is given because the text contains a zero byte: 1 + 1 + 8 + 1 = 11. With bytes that
  // are not plain text, the save also shows that the recording can carry any content through its
  // JSON.
  const std::string save = std::string("\xa2\x00progress\xff", 11);
  // Has to be in place before the recorded run, whose starting state the recording carries.
  zv::storage_test::WriteBytes(data_.path() / "Tarvik.Data", save);
  options_.record = data_.path() / "bug.json";
  ASSERT_EQ(Run(nullptr, 0.1), app::kExitOk) << err_.str();

  // Builds new options each time, so the two replays differ only in their data folder.
  auto replay = [&](const std::filesystem::path& folder) {
    app::RunOptions o;
    o.content = content_.root();
    o.dataDir = folder;
    o.script = data_.path() / "bug.json";
    return app::Runner(o, err_).Run();
  };
  app::TempFolder fresh;
  ASSERT_EQ(replay(fresh.path()), app::kExitOk) << err_.str();
  EXPECT_EQ(zv::storage_test::ReadBytes(fresh.path() / "Tarvik.Data"), save);

  app::TempFolder players;
  // This folder already has a save with other content, so an overwrite would be visible.
  zv::storage_test::WriteBytes(players.path() / "Tarvik.Data", "the player's own");
  // Drops the lines of the first replay, so that index 0 below is the first remark of the second.
  log_.Clear();
  ASSERT_EQ(replay(players.path()), app::kExitOk) << err_.str();
  // Comes before the check of the message: the file itself must be untouched, not just reported as
  // kept.
  EXPECT_EQ(zv::storage_test::ReadBytes(players.path() / "Tarvik.Data"), "the player's own");
  EXPECT_EQ(Lines(zv::LogLevel::Runner)[0],
            "0.000 runner " + (players.path() / "Tarvik.Data").string() +
                " is already there: the recording's copy is not written over it");
}

// The recorded settings fill a fresh store; a store with the player's own settings keeps them.
TEST_F(RunnerTest, RecordedSettingsNeverReplaceAPlayersOwn) {
  options_.settings = {{"coin", 5}};
  options_.record = data_.path() / "bug.json";
  ASSERT_EQ(Run(nullptr, 0.1), app::kExitOk) << err_.str();
  app::TempFolder players;
  // Set before the replay starts and different from the recorded 5, so the probe can tell which of
  // the two won.
  zv::SettingsStore::Open(players.path() / "settings.db")->SetInt("coin", 900);
  app::RunOptions o;
  o.content = content_.root();
  o.dataDir = players.path();
  o.script = data_.path() / "probe.json";
  const std::string recording = zv::storage_test::ReadBytes(data_.path() / "bug.json");
  // The recording with a probe after its header.
  const size_t header = recording.find('\n', 2);
  // The header must remain the first step, so the probe goes directly behind it. The probe brings
  // its own comma because further recorded steps follow.
  zv::storage_test::WriteBytes(*o.script, recording.substr(0, header + 1) +
                                              R"({ "print": { "setting": "coin" } },)" +
                                              recording.substr(header + 1));
  log_.Clear();
  ASSERT_EQ(app::Runner(o, err_).Run(), app::kExitOk) << err_.str();
  // 900 is the player's value. A 5 here would mean that the recording had replaced it.
  EXPECT_EQ(Lines(zv::LogLevel::Probe),
            (std::vector<std::string>{"0.000 probe setting coin = 900"}));
  // The remark has to be the runner's first line, so a user learns at the start why the replay may
  // differ from the session.
  EXPECT_NE(Lines(zv::LogLevel::Runner)[0].find("holds settings of its own"), std::string::npos)
      << Lines(zv::LogLevel::Runner)[0];
}

}  // namespace
