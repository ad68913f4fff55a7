// The real zelvora executable running scripts over a small content folder of platform objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "app/TempFolder.h"
#include "platform/storage/DataFolderLock.h"
#include "support/RunProcess.h"
#include "support/TempContent.h"

namespace {

using zvtest::RunProcess;

// Binary mode keeps the bytes as they are on disk, which the database comparison below relies on.
// A file that cannot be opened gives an empty string.
std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own content folder and script folder, so one may overwrite a scene or the
// project file without touching another. Tests write scripts with Script, start the executable
// with Run, and pick its output apart with HasLine and Lines.
class RunnerScriptTest : public ::testing::Test {
 protected:
  RunnerScriptTest() {
    // Start is listed first, which makes it the scene a run opens when no --scene is given.
    content_.Project({{"scenes", {"Start", "Other"}},
                      {"tags", {"Untagged", "Player"}},
                      {"layers", {"Default", "UI"}}});
    // Knob sits under Holder, so its world position is the sum of both: (1, 2, 3) + (0, 1, 0) =
    // (1, 3, 3). Hidden starts inactive so that a script can switch it on.
    content_.Scene("Start", R"([
        { "name": "Door" },
        { "name": "Holder", "position": [1, 2, 3],
          "children": [ { "name": "Knob", "position": [0, 1, 0] } ] },
        { "name": "Hidden", "active": false } ])"_json);
    content_.Scene("Other", R"([ { "name": "Lamp" } ])"_json);
  }

  std::string Script(const std::string& text) {
    // The counter goes up before each use, giving script1.json, script2.json and so on, so a test
    // can hold several scripts at once without one replacing another.
    const auto file = scripts_.path() / ("script" + std::to_string(++scriptCount_) + ".json");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is handed to a child process.
    std::ofstream(file) << text;
    return file.string();
  }

  // zelvora run --content <the test's folder> <args>
  RunProcess::Result Run(std::vector<std::string> args) {
    // The fixed part goes in front, so whatever a test passes follows the subcommand and the
    // content folder.
    args.insert(args.begin(), {"run", "--content", content_.root().string()});
    return RunProcess::Zelvora(std::move(args)).Run();
  }

  // The whole line must match, time stamp included; part of a line is not enough.
  static bool HasLine(const RunProcess::Result& r, const std::string& line) {
    const auto lines = r.OutLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Every output line of one level ("probe"), time stamps kept.
  static std::vector<std::string> Lines(const RunProcess::Result& r, const std::string& level) {
    std::vector<std::string> out;
    for (const auto& l : r.OutLines()) {
      // The spaces on both sides keep a level from matching inside a longer word. The match may be
      // anywhere in the line, so a level's name standing alone in a message would count as well.
      if (l.find(" " + level + " ") != std::string::npos) out.push_back(l);
    }
    return out;
  }

  zvtest::TempContent content_;
  app::TempFolder scripts_{"zelvora-scripts-"};
  int scriptCount_ = 0;
};

TEST_F(RunnerScriptTest, StartsAtTheFirstSceneOrTheNamedOne) {
  auto r = Run({"--frames", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  // The complete output is compared, so any extra line in a plain run fails the test.
  EXPECT_EQ(r.OutLines(), std::vector<std::string>{"0.000 runner scene Start loaded (single)"});

  r = Run({"--frames", "3", "--scene", "Other"});
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  EXPECT_EQ(r.OutLines(), std::vector<std::string>{"0.000 runner scene Other loaded (single)"});
}

TEST_F(RunnerScriptTest, CallsAndProbesAtTheirTimes) {
  auto r = Run({"--seconds", "2", "--script", Script(R"([
      { "at": 0.25, "print": { "ref": "Door", "field": "activeSelf" } },
      { "at": 0.5, "call": { "ref": "Door", "call": "SetActive", "arg": false } },
      { "at": 0.5, "print": { "ref": "Door", "field": "activeSelf" } },
      { "at": 1, "call": { "ref": "Start:Hidden", "call": "SetActive", "arg": true } },
      { "at": 1, "print": { "ref": "Hidden", "field": "activeInHierarchy" } },
      { "at": 1.5, "print": { "ref": "Holder/Knob", "field": "position" } },
      { "at": 1.5, "set": { "ref": "Holder", "field": "position", "value": [0, 0, -1.5] } },
      { "at": 1.5, "print": { "ref": "Holder/Knob", "field": "position" } } ])")});
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  // Steps sharing a time run in script order: at 0.5 the call comes before the print, which
  // therefore reads false. At 1.5 Knob is first at (1, 3, 3); once Holder moves to (0, 0, -1.5),
  // Knob follows to (0, 1, -1.5).
  EXPECT_EQ(Lines(r, "probe"), (std::vector<std::string>{
                                   "0.250 probe Door.activeSelf = true",
                                   "0.500 probe Door.activeSelf = false",
                                   "1.000 probe Hidden.activeInHierarchy = true",
                                   "1.500 probe Holder/Knob.position = (1, 3, 3)",
                                   "1.500 probe Holder/Knob.position = (0, 1, -1.5)",
                               }));
}

TEST_F(RunnerScriptTest, AStepRunsAtTheFirstFrameAtOrAfterItsTime) {
  // Frames of 0.1 s start at 0, 0.1, 0.2, 0.3: a step at 0.25 waits for the frame at 0.3.
  auto r = Run({"--dt", "0.1", "--seconds", "1", "--script", Script(R"([
      { "at": 0.25, "print": { "ref": "Door", "field": "name" } },
      { "at": 0.3, "print": { "ref": "Door", "field": "tag" } },
      { "at": 0, "print": { "ref": "Door", "field": "layer" } } ])")});
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  // The layer step is written last but is due at 0, so it prints first. The steps for 0.25 and 0.3
  // land on the same frame, carry that frame's time and keep their order.
  EXPECT_EQ(Lines(r, "probe"), (std::vector<std::string>{
                                   "0.000 probe Door.layer = \"Default\"",
                                   "0.300 probe Door.name = \"Door\"",
                                   "0.300 probe Door.tag = \"Untagged\"",
                               }));
}

TEST_F(RunnerScriptTest, SettingsFromTheCommandLineAndFromSteps) {
  // Steps without "at" run at 0, after the command line's settings are in place. A setting that
  // nobody has set reads as 0.
  auto r = Run({"--seconds", "1", "--set", "coin=1000", "--set", "level=3", "--script", Script(R"([
      { "print": { "setting": "coin" } },
      { "print": { "setting": "level" } },
      { "at": 0.5, "set": { "setting": "coin", "value": 250 } },
      { "at": 0.5, "print": { "setting": "coin" } },
      { "at": 0.5, "print": { "setting": "unknown" } } ])")});
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  EXPECT_EQ(Lines(r, "probe"), (std::vector<std::string>{
                                   "0.000 probe setting coin = 1000",
                                   "0.000 probe setting level = 3",
                                   "0.500 probe setting coin = 250",
                                   "0.500 probe setting unknown = 0",
                               }));
}

TEST_F(RunnerScriptTest, SettingsLastInADataFolderOnlyWhenOneIsGiven) {
  app::TempFolder data("zelvora-data-");
  const std::string write = Script(R"([ { "set": { "setting": "coin", "value": 77 } } ])");
  const std::string read = Script(R"([ { "print": { "setting": "coin" } } ])");

  // Writing and reading are separate processes, so the 77 can reach the second one only through
  // the data folder.
  ASSERT_EQ(Run({"--frames", "1", "--script", write, "--data-dir", data.path().string()}).exitCode,
            0);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "settings.db"));
  auto r = Run({"--frames", "1", "--script", read, "--data-dir", data.path().string()});
  EXPECT_TRUE(HasLine(r, "0.000 probe setting coin = 77")) << r.Describe();

  // A second copy of the game on the same folder stops before touching it.
  {
    std::string why;
    // The lock is held by this test process until the end of the block, so the child started below
    // finds the folder taken.
    const auto held = zv::DataFolderLock::Take(data.path(), why);
    ASSERT_NE(held, nullptr) << why;
    const std::string before = ReadWhole(data.path() / "settings.db");
    const std::string change = Script(R"([ { "set": { "setting": "coin", "value": 5 } } ])");
    r = Run({"--frames", "1", "--script", change, "--data-dir", data.path().string()});
    // A folder in use gives exit code 1, unlike the 2 that bad scripts, content and command lines
    // give.
    EXPECT_EQ(r.exitCode, 1) << r.Describe();
    EXPECT_NE(r.err.find("is in use by another copy of the game"), std::string::npos) << r.err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two binary files.
    EXPECT_TRUE(ReadWhole(data.path() / "settings.db") == before);
  }

  // Without --data-dir every run starts from a fresh folder.
  ASSERT_EQ(Run({"--frames", "1", "--script", write}).exitCode, 0);
  r = Run({"--frames", "1", "--script", read});
  EXPECT_TRUE(HasLine(r, "0.000 probe setting coin = 0")) << r.Describe();
}

TEST_F(RunnerScriptTest, QuitEndsTheRunAndLaterStepsAreReported) {
  // The limit of 600 s is far beyond the quit at 1 s, so the end time in the report shows that the
  // quit step ended the run.
  auto r = Run({"--seconds", "600", "--script", Script(R"([
      { "at": 1, "quit": true },
      { "at": 2, "print": { "ref": "Door", "field": "name" } } ])")});
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  EXPECT_TRUE(Lines(r, "probe").empty()) << r.out;
  // Step numbers count from 0, so step 1 is the second entry of the script.
  EXPECT_EQ(r.OutLines().back(),
            "1.000 runner step 1: did not run: it is due at 2 s, the run ended at 1 s");
}

TEST_F(RunnerScriptTest, StepsDueWhenTheTimeIsUpStillRun) {
  // The first step is due exactly at the limit and must run; the second is 0.1 s past it and must
  // be reported instead.
  auto r = Run({"--seconds", "0.5", "--script", Script(R"([
      { "at": 0.5, "print": { "ref": "Door", "field": "activeSelf" } },
      { "at": 0.6, "print": { "ref": "Door", "field": "activeSelf" } } ])")});
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  EXPECT_EQ(Lines(r, "probe"), std::vector<std::string>{"0.500 probe Door.activeSelf = true"});
  EXPECT_TRUE(HasLine(r,
                      "0.500 runner step 1: did not run: it is due at 0.6 s, the run ended "
                      "at 0.5 s"))
      << r.out;
}

TEST_F(RunnerScriptTest, ARefToNothingIsARunnerWarningAndTheRunGoesOn) {
  auto r = Run({"--seconds", "1", "--script", Script(R"([
      { "at": 0.1, "call": { "ref": "Window", "call": "SetActive", "arg": false } },
      { "at": 0.2, "print": { "ref": "Other:Lamp", "field": "activeSelf" } },
      { "at": 0.3, "print": { "ref": "Door", "field": "activeSelf" } } ])")});
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  // Lamp exists in the content, but its scene Other is not loaded, so the ref finds nothing. Both
  // failed steps leave the exit code at 0.
  EXPECT_EQ(Lines(r, "runner"), (std::vector<std::string>{
                                    "0.000 runner scene Start loaded (single)",
                                    "0.100 runner step 0: \"Window\" names no object",
                                    "0.200 runner step 1: \"Other:Lamp\" names no object",
                                }));
  EXPECT_TRUE(HasLine(r, "0.300 probe Door.activeSelf = true")) << r.out;
}

TEST_F(RunnerScriptTest, ClicksPressButtonsThatTakeThemAndWarnAboutTheRest) {
  // Play hides the Door; Locked and Back would show it again, but neither takes a press.
  content_.Scene("Start", R"([
      { "name": "Door" },
      { "name": "Canvas", "children": [
        { "name": "Menu", "children": [
          { "name": "Play", "rect": [100, 100, 200, 60], "components": [ { "type": "Button", "onClick": [
            { "ref": "Door", "call": "SetActive", "arg": false } ] } ] },
          { "name": "Locked", "components": [ { "type": "Button", "interactable": false,
            "onClick": [ { "ref": "Door", "call": "SetActive", "arg": true } ] } ] } ] },
        { "name": "Settings", "active": false, "children": [
          { "name": "Back", "components": [ { "type": "Button", "onClick": [
            { "ref": "Door", "call": "SetActive", "arg": true } ] } ] } ] } ] } ])"_json);
  auto r = Run({"--seconds", "2", "--script", Script(R"([
      { "at": 0.25, "print": { "ref": "Door", "field": "activeSelf" } },
      { "at": 0.5, "click": "Canvas/Menu/Play" },
      { "at": 0.5, "print": { "ref": "Door", "field": "activeSelf" } },
      { "at": 1, "click": "Canvas/Menu/Locked" },
      { "at": 1, "click": "Start:Canvas/Settings/Back" },
      { "at": 1, "click": "Canvas/Menu" },
      { "at": 1.5, "print": { "ref": "Door", "field": "activeSelf" } } ])")});
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  // Only Play's press may change the Door. Had Locked or Back fired, the last probe would read
  // true.
  EXPECT_EQ(Lines(r, "probe"), (std::vector<std::string>{
                                   "0.250 probe Door.activeSelf = true",
                                   "0.500 probe Door.activeSelf = false",
                                   "1.500 probe Door.activeSelf = false",
                               }));
  // Back itself is active; the warning names its parent Settings, the object that switches it off.
  // Canvas/Menu exists and is active, but carries no Button.
  EXPECT_EQ(Lines(r, "runner"),
            (std::vector<std::string>{
                "0.000 runner scene Start loaded (single)",
                "1.000 runner step 3: click on \"Canvas/Menu/Locked\" not taken: its Button is "
                "not interactable",
                "1.000 runner step 4: click on \"Start:Canvas/Settings/Back\" not taken: it is "
                "inactive in the hierarchy: Canvas/Settings is inactive",
                "1.000 runner step 5: click on \"Canvas/Menu\" not taken: it has no Button",
            }));
}

TEST_F(RunnerScriptTest, ABadScriptIsExitCode2NamingTheStepBeforeAnythingRuns) {
  // Step 0 is valid and due at 0, so it would print if scripts were checked step by step during
  // the run. The error in step 1 has to stop it beforehand.
  const std::string script = Script(R"([
      { "at": 0, "print": { "ref": "Door", "field": "name" } },
      { "at": 1, "call": { "ref": "Door", "call": "SetActive", "arg": "yes" } } ])");
  auto r = Run({"--script", script});
  EXPECT_EQ(r.exitCode, 2) << r.Describe();
  EXPECT_NE(r.err.find(script + ": step 1: /call/arg: expected a boolean"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");  // not even the start scene was loaded

  r = Run({"--script", Script(R"([ { "at": 1, "click": "" } ])")});
  EXPECT_EQ(r.exitCode, 2) << r.Describe();
  EXPECT_NE(r.err.find("step 0: /click: expected a path to an object with a Button"),
            std::string::npos)
      << r.err;
}

TEST_F(RunnerScriptTest, BadContentIsExitCode2WithTheErrorOnStandardError) {
  content_.Scene("Start",
                 R"([ { "name": "Door", "components": [ { "type": "Teleporter" } ] } ])"_json);
  auto r = Run({"--frames", "1"});
  EXPECT_EQ(r.exitCode, 2) << r.Describe();
  EXPECT_NE(r.err.find("scenes/Start.scene.json: /objects/0/components/0/type: \"Teleporter\" is "
                       "not a component type"),
            std::string::npos)
      << r.err;

  // Start still holds the bad component, yet the error is about Nowhere, the scene asked for.
  r = Run({"--frames", "1", "--scene", "Nowhere"});
  EXPECT_EQ(r.exitCode, 2) << r.Describe();
  EXPECT_NE(r.err.find("scenes/Nowhere.scene.json: file not found"), std::string::npos) << r.err;

  // The project file is cut off in the middle of a list. This comes last because the broken file
  // stays in place for any later run in this test.
  content_.Write("project.json", "{ \"scenes\": [");
  r = Run({"--frames", "1"});
  EXPECT_EQ(r.exitCode, 2) << r.Describe();
  EXPECT_NE(r.err.find("project.json: line 1: not valid JSON"), std::string::npos) << r.err;
}

TEST_F(RunnerScriptTest, BadCommandLinesAreExitCode2) {
  // These cover options that exclude each other, zero or negative values, missing or non-numeric
  // values, a scene name that leaves its folder, and an unknown option. The twenty nines are about
  // 10^20, more than 64 bits can hold (about 1.8 * 10^19). "nan" and "inf" are spellings that the
  // standard number parsers accept, so they need a refusal of their own.
  const std::vector<std::vector<std::string>> cases = {
      {"--seconds", "1", "--frames", "2"},
      {"--dt", "0"},
      {"--dt", "-0.1"},
      {"--set", "coin"},
      {"--set", "coin=many"},
      {"--screen", "1280"},
      {"--scene", "../Start"},
      {"--seed", "seven"},
      {"--frames", "-1"},
      {"--frames", "99999999999999999999"},
      {"--seed", "-1"},
      {"--seed", "99999999999999999999"},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--unknown"},
  };
  for (const auto& args : cases) {
    auto r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args.front() << "\n" << r.Describe();
    EXPECT_FALSE(r.err.empty()) << args.front();
  }
}

// Unsets environment variables while it lives (the child process inherits the environment).
class ScopedUnsetEnv {
 public:
  explicit ScopedUnsetEnv(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const char* value = std::getenv(name.c_str());
      // The value is copied before unsetenv, since getenv's pointer need not stay valid after the
      // environment changes. An empty optional marks a variable that was not set, which differs
      // from one set to an empty string.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name.c_str());
    }
  }
  ~ScopedUnsetEnv() {
    for (const auto& [name, value] : saved_) {
      // Variables that were not set before stay unset; the others get their old value back,
      // overwriting whatever is there now.
      if (value) setenv(name.c_str(), value->c_str(), 1);
    }
  }
  // A copy would restore the environment a second time, and possibly while the other object still
  // needs the variables gone.
  ScopedUnsetEnv(const ScopedUnsetEnv&) = delete;
  ScopedUnsetEnv& operator=(const ScopedUnsetEnv&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PlayCommand, RunsHeadlessInRealTimeUntilStopped) {
  // This must come before the process is started, because the child takes its environment at that
  // moment.
  const ScopedUnsetEnv noDisplay({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  zvtest::TempContent content;
  content.Scene("Main", R"([ { "name": "Door" } ])"_json);
  app::TempFolder data("zelvora-play-");
  const auto script = data.path() / "probe.json";
  std::ofstream(script) << R"([ { "at": 0.25, "print": { "ref": "Door", "field": "name" } } ])";
  // Stopped once the probe at a quarter of a second has run, so a slow machine cannot stop it
  // before it has started or let it run past the point the test looks at.
  auto r = RunProcess::Zelvora({"play", "--content", content.root().string(), "--data-dir",
                                (data.path() / "player").string(), "--script", script.string()})
               .SignalOnOutput("probe Door.name")
               .TimeLimit(60)
               .Run();
  // Being stopped by a signal counts as a normal end, so the exit code is 0.
  ASSERT_EQ(r.exitCode, 0) << r.Describe();
  const auto lines = r.OutLines();
  // Three lines are checked by index and the last one is the stop message, so fewer than four
  // would make the reads below meaningless or out of range.
  ASSERT_GE(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[0],
            "0.000 runner no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running "
            "headless");
  EXPECT_EQ(lines[1], "0.000 runner scene Main loaded (single)");
  EXPECT_EQ(lines[2], "0.250 probe Door.name = \"Door\"");
  // Paced at 60 frames a second: never more frames than the wall time allows (a loaded machine
  // only makes fewer), and at least the 15 frames before the probe.
  int frames = -1;
  // %*f reads the time stamp without storing it, so a full match stores one value and sscanf
  // returns 1.
  ASSERT_EQ(
      std::sscanf(lines.back().c_str(), "%*f runner stopped by a signal after %d frames", &frames),
      1)
      << lines.back();
  EXPECT_GE(frames, 15);
  // The 5 is slack on top of the pace: a run of 2 s of wall time may make at most 125 frames.
  EXPECT_LE(frames, 60 * r.wallSeconds + 5) << r.wallSeconds << " s";
  EXPECT_TRUE(std::filesystem::exists(data.path() / "player" / "settings.db"));
}

}  // namespace
