/*
 * Checks step scripts at two stages: turning JSON text into steps, and running those steps against
 * a world. The parsing half feeds text to ParseText and compares either the error list or the
 * steps that come out. The running half builds a test world, an in-memory settings store and a log
 * capture, then advances a script by calling RunDue with chosen times. Results are read back from
 * the captured log, from the settings and, for clicks, from a journal that the pressed button
 * writes to through a recorder. A script has to be parsed against the same project that its world
 * uses, so the running fixture takes the project from the world.
 */
#include "app/RunnerScript.h"

#include <functional>

#include <gtest/gtest.h>

#include "app/StepContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/Journal.h"
#include "support/TestWorld.h"

namespace {

using zv::Json;

// The names that parsing checks scripts against. Cases such as the tag "Boss", the layer "Water"
// and the scene "Attic" depend on being absent here, so adding one of those names would make its
// bad script acceptable.
zv::ProjectSettings Project() {
  zv::ProjectSettings p;
  p.scenes = {"Main"};
  p.tags = {"Untagged", "Player"};
  p.layers = {"Default", "UI"};
  return p;
}

// Puts one error on each line for failure output. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

struct BadScript {
  // Becomes the test's name through the generator below, so it may hold letters and digits but no
  // spaces, and it must be unique within its table.
  const char* what;
  const char* script;
  const char* error;  // the start of the one error it gives
};

class RunnerScriptRefuses : public ::testing::TestWithParam<BadScript> {};

// Parses one bad script without any world. A script has to be refused by an empty result and also
// by exactly one error, so a mistake that set off a second, follow-on message would fail here.
TEST_P(RunnerScriptRefuses, NamingTheStepAndWhere) {
  const BadScript& c = GetParam();
  std::vector<std::string> errors;
  EXPECT_FALSE(app::RunnerScript::ParseText(c.script, Project(), errors).has_value());
  // An assertion rather than an expectation, because the next line indexes the first error.
  ASSERT_EQ(errors.size(), 1u) << Joined(errors);
  // A search from the right that starts at position 0 can match only at position 0, so this tests
  // for a prefix. The table can then leave out the tail of a long message.
  EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
}

const BadScript kBadScripts[] = {
    {"NotJson", "[ { \"at\": 1,\n  ] ", "line 2: not valid JSON"},
    {"NumberBeyondRange", "[\n { \"at\": 1e400, \"quit\": true } ]", "line 2: not valid JSON"},
    {"NotAnArray", R"({ "at": 1, "quit": true })", "expected a JSON array of steps"},
    {"StepNotAnObject", R"([ { "quit": true }, 5 ])", "step 1: expected an object"},
    {"NegativeAt", R"([ { "quit": true }, { "at": -1, "quit": true } ])", "step 1: /at: expected"},
    {"TextAt", R"([ { "at": "1", "quit": true } ])", "step 0: /at: expected"},
    {"NoKind", R"([ { "at": 1 } ])", "step 0: expected one of call, print"},
    {"UnknownKind", R"([ { "at": 1, "jump": true } ])", "step 0: \"jump\" is not a step kind"},
    {"TwoKinds", R"([ { "focus": true, "quit": true } ])", "step 0: a step does one thing"},
    {"ClickNotAString", R"([ { "click": { "ref": "Canvas/Play" } } ])",
     "step 0: /click: expected a path to an object with a Button"},
    {"ClickEmpty", R"([ { "click": "" } ])",
     "step 0: /click: expected a path to an object with a Button"},
    {"ClickEmptyName", R"([ { "click": "Canvas//Play" } ])",
     "step 0: /click: expected a path to an object with a Button"},
    {"AxesOutOfRange", R"([ {"quit": true}, { "axes": { "Vertical": 1.5 } } ])",
     "step 1: /axes/Vertical: expected a number from -1 to 1, got 1.5"},
    {"AxesEmpty", R"([ { "axes": {} } ])", "step 0: /axes: expected { \"Axis\": value"},
    {"AxesText", R"([ { "axes": { "Horizontal": "left" } } ])",
     "step 0: /axes/Horizontal: expected a number from -1 to 1"},
    {"PressEmpty", R"([ { "press": "" } ])", "step 0: /press: expected a button name"},
    {"PointerShort", R"([ { "pointer": [1] } ])", "step 0: /pointer: expected [x, y]"},
    {"AdsUnknownFormat", R"([ { "ads": { "banner": true, "video": true } } ])",
     "step 0: /ads/video: expected one of interstitial, rewarded, banner, mrec with true or false"},
    {"AdsNotAFlag", R"([ { "ads": { "banner": 1 } } ])",
     "step 0: /ads/banner: expected one of interstitial, rewarded, banner, mrec with true or "
     "false"},
    {"CloseAdFalse", R"([ { "closeAd": false } ])", "step 0: /closeAd: expected true, got false"},
    {"AwaitHttpNone", R"([ { "awaitHttp": 0 } ])",
     "step 0: /awaitHttp: expected the most seconds to wait (a number above 0), got 0"},
    {"CallUnknownComponent",
     R"([ { "call": { "ref": "A", "component": "NoSuchThing", "call": "Ping" } } ])",
     "step 0: /call/component: expected a registered component type"},
    {"CallUnknownOperation",
     R"([ { "call": { "ref": "A", "component": "TestRecorder", "call": "Explode" } } ])",
     "step 0: /call/call: \"Explode\" is not an operation of TestRecorder"},
    {"CallUnknownObjectOperation", R"([ { "call": { "ref": "A", "call": "Ping" } } ])",
     "step 0: /call/call: \"Ping\" is not an operation of GameObject"},
    {"CallArgOfWrongKind",
     R"([ { "call": { "ref": "A", "component": "TestRecorder", "call": "SetCount", "arg": "x" } } ])",
     "step 0: /call/arg: expected an integer"},
    {"CallArgNotWhole",
     R"([ { "call": { "ref": "A", "component": "TestRecorder", "call": "SetCount", "arg": 1.5 } } ])",
     "step 0: /call/arg: expected an integer"},
    {"CallArgMissing", R"([ { "call": { "ref": "A", "call": "SetActive" } } ])",
     "step 0: /call/arg: expected a boolean for SetActive, got nothing"},
    {"CallArgNotTaken",
     R"([ { "call": { "ref": "A", "component": "TestRecorder", "call": "Ping", "arg": 1 } } ])",
     "step 0: /call/arg: Ping takes no argument"},
    {"CallWithoutRef", R"([ { "call": { "call": "SetActive", "arg": true } } ])",
     "step 0: /call/ref: expected a path"},
    {"CallExtraKey", R"([ { "call": { "ref": "A", "call": "SetActive", "arg": true, "to": 1 } } ])",
     "step 0: /call/to: \"to\" is not part of a call"},
    {"PrintUnknownField",
     R"([ { "print": { "ref": "A", "component": "TestRecorder", "field": "Cash" } } ])",
     "step 0: /print/field: \"Cash\" is not a field of TestRecorder"},
    {"PrintUnknownProperty", R"([ { "print": { "ref": "A", "field": "Count" } } ])",
     "step 0: /print/field: \"Count\" is not a property of an object"},
    {"PrintUnknownStatic", R"([ { "print": { "static": "nobody.knows" } } ])",
     "step 0: /print/static: \"nobody.knows\" is not a registered static"},
    {"PrintNoTarget", R"([ { "print": {} } ])", "step 0: /print: expected a target"},
    {"PrintEmptyName", R"([ { "print": { "ref": "A//B", "field": "name" } } ])",
     "step 0: /print/ref: expected a path to an object"},
    {"PrintExtraKey", R"([ { "print": { "setting": "coin", "ref": "A" } } ])",
     "step 0: /print/ref: \"ref\" is not part of this target"},
    {"PrintValue", R"([ { "print": { "setting": "coin", "value": 1 } } ])",
     "step 0: /print/value: \"value\" is not part of this target"},
    {"SetWithoutValue", R"([ { "set": { "setting": "coin" } } ])",
     "step 0: /set/value: expected the value"},
    {"SetActiveInHierarchy",
     R"([ { "set": { "ref": "A", "field": "activeInHierarchy", "value": true } } ])",
     "step 0: /set/field: \"activeInHierarchy\" is read only"},
    {"SetParent", R"([ { "set": { "ref": "A", "field": "parent", "value": null } } ])",
     "step 0: /set/field: \"parent\" is read only"},
    {"SetUnknownTag", R"([ { "set": { "ref": "A", "field": "tag", "value": "Boss" } } ])",
     "step 0: /set/value: expected a tag named in project.json"},
    {"SetUnknownLayer", R"([ { "set": { "ref": "A", "field": "layer", "value": "Water" } } ])",
     "step 0: /set/value: expected a layer named in project.json"},
    {"SetNameWithSlash", R"([ { "set": { "ref": "A", "field": "name", "value": "B/C" } } ])",
     "step 0: /set/value: expected the object's name"},
    {"SetShortPosition", R"([ { "set": { "ref": "A", "field": "position", "value": [1, 2] } } ])",
     "step 0: /set/value: expected a vector [x, y, z]"},
    {"SetActiveSelfText", R"([ { "set": { "ref": "A", "field": "activeSelf", "value": "no" } } ])",
     "step 0: /set/value: expected a boolean"},
    {"SetSettingReal", R"([ { "set": { "setting": "coin", "value": 1.5 } } ])",
     "step 0: /set/value: expected an integer"},
    {"SetSettingTooLarge", R"([ { "set": { "setting": "coin", "value": 2147483648 } } ])",
     "step 0: /set/value: expected an integer"},
    {"SetSettingBeyond64Bits",
     R"([ { "set": { "setting": "coin", "value": 18446744073709551615 } } ])",
     "step 0: /set/value: expected an integer"},
    {"SetSettingEmptyKey", R"([ { "set": { "setting": "", "value": 1 } } ])",
     "step 0: /set/setting: expected the setting's key"},
    {"FocusText", R"([ { "focus": "no" } ])", "step 0: /focus: expected true"},
    {"QuitFalse", R"([ { "quit": false } ])", "step 0: /quit: expected true"},
    {"RecordingNotFirst",
     R"([ { "quit": true }, { "recording": { "seed": 1, "dt": 0.1, "scene": "Main" } } ])",
     "step 1: /recording: a recording's header is the first step, at 0"},
    {"RecordingLate", R"([ { "at": 1, "recording": { "seed": 1, "dt": 0.1, "scene": "Main" } } ])",
     "step 0: /recording: a recording's header is the first step, at 0"},
    {"RecordingWithoutSeed", R"([ { "recording": { "dt": 0.1, "scene": "Main" } } ])",
     "step 0: /recording/seed: a recording names its \"seed\""},
    {"RecordingNegativeSeed", R"([ { "recording": { "seed": -1, "dt": 0.1, "scene": "Main" } } ])",
     "step 0: /recording/seed: expected the seed"},
    {"RecordingSeedBeyond64Bits",
     R"([ { "recording": { "seed": 18446744073709551616, "dt": 0.1, "scene": "Main" } } ])",
     "step 0: /recording/seed: expected the seed"},
    {"RecordingZeroDt", R"([ { "recording": { "seed": 1, "dt": 0, "scene": "Main" } } ])",
     "step 0: /recording/dt: expected real seconds per frame"},
    {"RecordingUnknownScene", R"([ { "recording": { "seed": 1, "dt": 0.1, "scene": "Attic" } } ])",
     "step 0: /recording/scene: expected a scene of project.json, got \"Attic\""},
    {"RecordingSettingTooLarge",
     R"([ { "recording": { "seed": 1, "dt": 0.1, "scene": "Main",
                           "settings": { "coin": 2147483648 } } } ])",
     "step 0: /recording/settings/coin: expected a setting's value"},
    {"RecordingFileOutsideTheDataFolder",
     R"([ { "recording": { "seed": 1, "dt": 0.1, "scene": "Main",
                           "files": { "../settings.db": "AA==" } } } ])",
     "step 0: /recording/files/../settings.db: expected the name of a file in the data folder"},
    {"RecordingFileNotBase64",
     R"([ { "recording": { "seed": 1, "dt": 0.1, "scene": "Main",
                           "files": { "Tarvik.Data": "not base64" } } } ])",
     "step 0: /recording/files/Tarvik.Data: expected the file's bytes in base64"},
    {"RecordingUnknownKey",
     R"([ { "recording": { "seed": 1, "dt": 0.1, "scene": "Main", "speed": 2 } } ])",
     "step 0: /recording/speed: \"speed\" is not part of a recording"},
};

// Gives each case its own test, named from the table instead of by index, so that a failing script
// can be found and run by name.
INSTANTIATE_TEST_SUITE_P(BadScripts, RunnerScriptRefuses, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.what); });

// Steps 1 and 3 are bad while 0 and 2 are good, so the parser has to carry on past a bad step,
// past a good one after it, and still number the later error by its place in the file.
TEST(RunnerScript, ReportsEveryBadStepNotJustTheFirst) {
  std::vector<std::string> errors;
  const auto script = app::RunnerScript::ParseText(R"([
      { "at": 0, "print": { "setting": "coin" } },
      { "at": 1, "click": 7 },
      { "at": 2, "print": { "setting": "coin" } },
      { "at": 3, "quit": 1 } ])",
                                                   Project(), errors);
  // Two good steps do not save the script: one bad step is enough for no script to come back at
  // all, so nothing can run half of a file.
  EXPECT_FALSE(script.has_value());
  // Both errors are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(errors.size(), 2u) << Joined(errors);
  EXPECT_EQ(errors[0].rfind("step 1: ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("step 3: ", 0), 0u) << errors[1];
}

// The times are deliberately out of order, with 2.5 ahead of 1. The parsed list keeps the order of
// the file, and sorting it by time would break the index check. The first step has no "at" and is
// read as time 0.
TEST(RunnerScript, ReadsStepsWithTheirTimesAndKinds) {
  std::vector<std::string> errors;
  const auto script = app::RunnerScript::ParseText(R"([
      { "print": { "setting": "coin" } },
      { "at": 2.5, "set": { "ref": "Main:Door", "field": "position", "value": [1, 2, 3] } },
      { "at": 1, "call": { "ref": "Door", "call": "SetActive", "arg": false } },
      { "at": 3, "focus": false },
      { "at": 4, "click": "Main:Canvas/Menu/Play" },
      { "at": 9, "quit": true } ])",
                                                   Project(), errors);
  ASSERT_TRUE(script.has_value()) << Joined(errors);
  const std::vector<std::pair<double, std::string>> expected = {
      {0, "print"}, {2.5, "set"}, {1, "call"}, {3, "focus"}, {4, "click"}, {9, "quit"}};
  // The loop indexes both lists by the expected size, so a shorter result must stop the test
  // before it.
  ASSERT_EQ(script->steps().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // The index is the step's zero-based place in the file, the same number that messages such as
    // "step 1: ..." show.
    EXPECT_EQ(script->steps()[i].index, static_cast<int>(i));
    EXPECT_DOUBLE_EQ(script->steps()[i].at, expected[i].first);
    EXPECT_EQ(script->steps()[i].kind, expected[i].second);
  }
}

// Runs parsed steps against a real world and an in-memory settings store.
class RunnerScriptRun : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, not in the order written here. The context
  // takes the world, the scenes and the dereferenced store, so it has to stay declared after both
  // the world and the store.
  RunnerScriptRun() : ctx_(tw_.world(), tw_.scenes(), *settings_) {}

  // Parses text that the test expects to be good, using the project of the world it will run in.
  app::RunnerScript Parse(const char* text) {
    std::vector<std::string> errors;
    auto script = app::RunnerScript::ParseText(text, tw_.world().project(), errors);
    // Records the failure along with the parser's errors but does not stop the test, which is why
    // the return below must cope with an empty result.
    EXPECT_TRUE(script.has_value()) << Joined(errors);
    // With no script to move out, an empty one is returned, so the caller's RunDue has something
    // to work on and the test fails on its expectations instead of dereferencing nothing.
    return script ? std::move(*script) : app::RunnerScript{};
  }
  // What the print steps wrote, oldest first. Tests use it as the visible trace of which steps ran
  // and in what order.
  std::vector<std::string> Probes() const { return Texts(zv::LogLevel::Probe); }
  // Filters the captured entries by level and keeps the bare text, without time or level name, so
  // expectations here do not depend on the clock.
  std::vector<std::string> Texts(zv::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : log_.Entries()) {
      if (e.level == level) out.push_back(e.text);
    }
    return out;
  }

  zvtest::TestWorld tw_;
  // Starts empty for each test and touches no file. A key that was not set reads as 0, which the
  // first probe in several tests relies on.
  std::unique_ptr<zv::SettingsStore> settings_ = zv::SettingsStore::InMemory();
  app::StepContext ctx_;
  // Declared last, so it is built after the world and the context and destroyed before them.
  zv::LogCapture log_;
};

// The steps are listed out of time order on purpose. At 0 only step 3 is due. At about 0.5 steps
// 1, 2 and 4 are due together and run in file order: print 0, set 2, print 2. Step 0, due at 1, is
// left over although it comes first in the file.
TEST_F(RunnerScriptRun, StepsRunOnceTheirTimeComesInFileOrder) {
  auto script = Parse(R"([
      { "at": 1, "set": { "setting": "coin", "value": 1 } },
      { "at": 0.5, "print": { "setting": "coin" } },
      { "at": 0.5, "set": { "setting": "coin", "value": 2 } },
      { "print": { "setting": "coin" } },
      { "at": 0.5, "print": { "setting": "coin" } } ])");
  script.RunDue(0, ctx_);
  EXPECT_EQ(Probes(), std::vector<std::string>{"setting coin = 0"});
  // Summed frame deltas land just short of 0.5: the step is due all the same.
  script.RunDue(0.49999999999, ctx_);
  // The last two probes show the file order within one call: the first of them runs before the
  // value is set to 2, the second after it.
  EXPECT_EQ(Probes(),
            (std::vector<std::string>{"setting coin = 0", "setting coin = 0", "setting coin = 2"}));
  EXPECT_EQ(script.Pending().size(), 1u);
  // The allowance for rounding must stay small: 0.9 is still too early for the step at 1, so the
  // value remains 2.
  script.RunDue(0.9, ctx_);
  EXPECT_EQ(settings_->GetInt("coin"), 2);
  // The time jumps well past 1 and the step still runs, so a step is not lost when no call lands
  // near its time.
  script.RunDue(5, ctx_);
  EXPECT_EQ(settings_->GetInt("coin"), 1);
  EXPECT_TRUE(script.Pending().empty());
  script.RunDue(6, ctx_);  // nothing runs twice
  EXPECT_EQ(Probes().size(), 3u);
}

// The script is a raw string, so the escapes reach the JSON parser as written and become a real
// zero byte and a real newline in the key. The log must show them as escapes again, or one setting
// could spread over two log lines.
TEST_F(RunnerScriptRun, ControlCharactersInANameNeverReachTheLogRaw) {
  auto script = Parse(R"([
      { "set": { "setting": "a\u0000b\nc", "value": 4 } },
      { "print": { "setting": "a\u0000b\nc" } } ])");
  script.RunDue(0, ctx_);
  EXPECT_EQ(Probes(), std::vector<std::string>{"setting a\\u0000b\\u000ac = 4"});
  // The length 5 is given because a string built from the literal alone would end at the zero
  // byte. It counts a, zero, b, newline and c.
  EXPECT_EQ(settings_->GetInt(std::string("a\0b\nc", 5)), 4) << "the key itself is kept as given";
}

// All three steps share one time, so only the quit itself can keep the last from running. The
// skipped step has to stay pending and not be dropped, since the pending list is what tells the
// steps that did not run.
TEST_F(RunnerScriptRun, QuitStopsTheStepsAfterItInTheSameFrame) {
  auto script = Parse(R"([
      { "at": 1, "print": { "setting": "coin" } },
      { "at": 1, "quit": true },
      { "at": 1, "print": { "setting": "coin" } } ])");
  script.RunDue(1, ctx_);
  EXPECT_TRUE(ctx_.quitRequested());
  EXPECT_EQ(Probes().size(), 1u);
  // Guards the indexing in the next line.
  ASSERT_EQ(script.Pending().size(), 1u);
  // Index 2 is the step after the quit, which shows that the quit step itself counts as done.
  EXPECT_EQ(script.Pending()[0]->index, 2);
}

// The scene "Menu": Log (a recorder), HUD (CanvasGroup) / Panel / OK (a Button pinging Log).
struct ClickCase {
  // Used as the test's name and by PrintTo, so it must be unique in its table and free of spaces.
  const char* what;
  // Pasted between quotes into a JSON script, so it must not hold a character that JSON would need
  // escaped.
  const char* ref;
  // Changes the loaded scene just before the click. Each case starts from the same scene, so a
  // setup should contain only the difference that the case is about.
  std::function<void(zvtest::TestWorld&)> setup;
  // The complete text of the one line expected at Runner level, not just its start as in the table
  // of bad scripts.
  const char* warning;  // nullptr: the press is taken
};

// GoogleTest finds this by argument type when it describes a parameter. Without it the struct
// would be printed as raw bytes. It must stay in the same namespace as ClickCase to be found.
void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.what;
}

// Returns the group already on the object or adds one, so a setup can call it repeatedly and keep
// changing the same group. HUD has a group from the scene, while Panel and OK get theirs here. The
// path must name an existing object, since the result of the lookup is used directly.
zv::CanvasGroup* Group(zvtest::TestWorld& tw, const std::string& path) {
  zv::GameObject* o = tw.Find(path);
  auto* g = o->GetComponent<zv::CanvasGroup>();
  return g ? g : o->AddComponent<zv::CanvasGroup>();
}

// Adds a parameter to the running fixture. TestWithParam would not do as the second base, because
// it brings in its own copy of the Test class that RunnerScriptRun already derives from.
class RunnerClick : public RunnerScriptRun, public ::testing::WithParamInterface<ClickCase> {};

// Runs one click on a freshly loaded scene and looks at it from both ends: the recorder's journal
// tells whether the button fired, and the log tells what was said about it. A press that is taken
// must be silent, and one that is not taken must give a single line.
TEST_P(RunnerClick, PressesOnlyATakingButtonAndElseSaysWhy) {
  const ClickCase& c = GetParam();
  // The scene is loaded under the name "Menu", which the case with the prefix "Menu:" and the
  // lookup in Cover both depend on.
  tw_.Load(R"([
      { "name": "Log", "components": [ { "type": "TestRecorder" } ] },
      { "name": "HUD", "components": [ { "type": "CanvasGroup" } ], "children": [
        { "name": "Panel", "rect": [100, 100, 400, 300], "children": [
          { "name": "OK", "rect": [150, 200, 100, 50], "components": [ { "type": "Button",
            "onClick": [ { "ref": "Log", "component": "TestRecorder", "call": "Ping" } ] } ] } ] }
      ] } ])"_json,
           "Menu");
  c.setup(tw_);
  // Comes after loading and setup, so whatever the recorder noted during those is not counted with
  // the click.
  zvtest::Journal::Clear();
  auto script = Parse(("[ { \"click\": \"" + std::string(c.ref) + "\" } ]").c_str());
  script.RunDue(0, ctx_);
  // A taken click pings exactly once. Checking the count also catches a button that fires twice.
  EXPECT_EQ(zvtest::Journal::Matching("Ping").size(), c.warning ? 0u : 1u);
  if (c.warning) {
    EXPECT_EQ(Texts(zv::LogLevel::Runner), std::vector<std::string>{c.warning});
  } else {
    EXPECT_TRUE(Texts(zv::LogLevel::Runner).empty()) << log_.Dump();
  }
  // A click that is not taken is a remark, not a failure: even the cases with a warning leave the
  // list of failures empty, so the run can go on.
  EXPECT_TRUE(ctx_.failures().empty());
}

// Between them the cases tell apart a path that finds nothing, an object without a Button, and a
// button that refuses. Where the cause lies higher up, the message has to name the object
// responsible: with Panel switched off, a click on OK reports that HUD/Panel is inactive.
const ClickCase kClickCases[] = {
    {"Taken", "HUD/Panel/OK", [](zvtest::TestWorld&) {}, nullptr},
    {"TakenInTheNamedScene", "Menu:HUD/Panel/OK", [](zvtest::TestWorld&) {}, nullptr},
    {"NoObject", "HUD/Panel/Cancel", [](zvtest::TestWorld&) {},
     "step 0: \"HUD/Panel/Cancel\" names no object"},
    {"OtherSceneNamed", "Shop:HUD/Panel/OK", [](zvtest::TestWorld&) {},
     "step 0: \"Shop:HUD/Panel/OK\" names no object"},
    {"NoButton", "HUD/Panel", [](zvtest::TestWorld&) {},
     "step 0: click on \"HUD/Panel\" not taken: it has no Button"},
    {"Inactive", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) { tw.Find("HUD/Panel/OK")->SetActive(false); },
     "step 0: click on \"HUD/Panel/OK\" not taken: it is inactive"},
    {"ParentInactive", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) { tw.Find("HUD/Panel")->SetActive(false); },
     "step 0: click on \"HUD/Panel/OK\" not taken: it is inactive in the hierarchy: HUD/Panel is "
     "inactive"},
    {"ButtonDisabled", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) { tw.Get<zv::Button>("HUD/Panel/OK")->SetEnabled(false); },
     "step 0: click on \"HUD/Panel/OK\" not taken: its Button is disabled"},
    {"NotInteractable", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) { tw.Get<zv::Button>("HUD/Panel/OK")->interactable = false; },
     "step 0: click on \"HUD/Panel/OK\" not taken: its Button is not interactable"},
    {"LockedByAGroupAbove", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) { Group(tw, "HUD")->interactable = false; },
     "step 0: click on \"HUD/Panel/OK\" not taken: the CanvasGroup on HUD does not allow "
     "interaction"},
    // The group that locks is the one named, not the first one above.
    {"LockedByTheGroupOnItsOwnObject", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) {
       // Panel's group is cut off from HUD but refuses nothing itself. The refusal comes from the
       // group on OK, which is why the message must name OK and not the group above it.
       Group(tw, "HUD/Panel")->ignoreParentGroups = true;
       Group(tw, "HUD/Panel/OK")->interactable = false;
     },
     "step 0: click on \"HUD/Panel/OK\" not taken: the CanvasGroup on HUD/Panel/OK does not allow "
     "interaction"},
    {"LockedGroupDisabled", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) {
       // The same lock as in LockedByAGroupAbove. Disabling the component as well takes the group
       // out of the check, so the click goes through even though its flag still says no.
       Group(tw, "HUD")->interactable = false;
       Group(tw, "HUD")->SetEnabled(false);
     },
     nullptr},
    {"LockedGroupCutOffByAnIgnoringOne", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) {
       // HUD refuses, but the group on Panel ignores its parents, so the walk up from the button
       // ends there and does not reach HUD.
       Group(tw, "HUD")->interactable = false;
       Group(tw, "HUD/Panel")->ignoreParentGroups = true;
     },
     nullptr},
};

// Something drawn over the button, as the desktop player's mouse would meet it.
zv::GameObject* Cover(zvtest::TestWorld& tw, const char* name, const glm::vec4& rect) {
  // A new root object in the loaded scene. It comes after HUD, so it is drawn over everything
  // below HUD, including the button. The scene must already be loaded under the name "Menu".
  zv::GameObject* o = tw->CreateGameObject(name, tw->FindScene("Menu"));
  // The rect gives the cover its place and the Image gives a tap something to hit, so a cover
  // needs both.
  o->AddComponent<zv::RectTransform>()->rect = rect;
  o->AddComponent<zv::Image>();
  return o;
}

// The tap lands in the middle of the button. Rects are relative to the parent: Panel starts at
// (100, 100), and OK lies at (150, 200) inside it and is 100 by 50, so the middle is 100 + 150 +
// 50 = 300 across and 100 + 200 + 25 = 325 down. Moving or resizing either rect in the test scene
// changes the point in these messages.
const ClickCase kCoveredCases[] = {
    {"UnderAFullScreenImage", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) {
       Cover(tw, "Curtain", {0, 0, 1280, 720});
     },
     "step 0: click on \"HUD/Panel/OK\" not taken: Curtain covers it at (300, 325)"},
    {"UnderAPanelDrawnLater", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) {
       zv::GameObject* sheet = Cover(tw, "Sheet", {0, 0, 400, 300});
       // Joins Panel after OK, so it is drawn over it. Its rect then counts from Panel's corner
       // and spans 100 to 400 down the screen, which takes in 325. Measured from the screen's
       // corner it would end at 300 and miss the tap.
       sheet->transform()->SetParent(tw.Find("HUD/Panel")->transform(), false);
     },
     "step 0: click on \"HUD/Panel/OK\" not taken: HUD/Panel/Sheet covers it at (300, 325)"},
    {"UnderAnImageThatLetsTapsThrough", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) {
       // The same rect as the curtain that blocks. Only the image's flag differs, so the tap has
       // to pass through because of it.
       Cover(tw, "Glass", {0, 0, 1280, 720})->GetComponent<zv::Image>()->raycastTarget = false;
     },
     nullptr},
    {"UnderAnImageOfAGroupThatLetsTapsThrough", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) {
       zv::GameObject* glass = Cover(tw, "Glass", {0, 0, 1280, 720});
       // Here the image would still stop a tap, and it is the group on the same object that lets
       // it through.
       glass->AddComponent<zv::CanvasGroup>()->blocksRaycasts = false;
     },
     nullptr},
    {"OverItsOwnPanelsImage", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) { tw.Find("HUD/Panel")->AddComponent<zv::Image>(); }, nullptr},
    {"WithoutARect", "HUD/Panel/OK",
     [](zvtest::TestWorld& tw) {
       // Removed at once, because the click follows directly after the setup with no frame in
       // between. The active object and its working Button remain, so the missing rect is the only
       // thing left to refuse the tap.
       tw->DestroyImmediate(zv::RectTransform::Of(*tw.Find("HUD/Panel/OK")));
     },
     "step 0: click on \"HUD/Panel/OK\" not taken: it has no rect, so it has no place on the "
     "screen to tap"},
};

// The prefix keeps these tests apart from those of the other table, so both can share the one test
// body.
INSTANTIATE_TEST_SUITE_P(Covered, RunnerClick, ::testing::ValuesIn(kCoveredCases),
                         [](const auto& info) { return std::string(info.param.what); });

INSTANTIATE_TEST_SUITE_P(Clicks, RunnerClick, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(RunnerScriptRun, AClickThatHidesItsOwnPanelLeavesTheNextOneUntaken) {
  // The button's onClick deactivates its own panel: the second click of the frame finds it
  // inactive, and the steps after it still run.
  tw_.Load(R"([
      { "name": "Panel", "children": [
        { "name": "Close", "rect": [0, 0, 100, 50], "components": [ { "type": "Button",
          "onClick": [ { "ref": "Panel", "call": "SetActive", "arg": false } ] } ] } ] } ])"_json);
  auto script = Parse(R"([
      { "at": 1, "click": "Panel/Close" },
      { "at": 1, "click": "Panel/Close" },
      { "at": 1, "print": { "ref": "Panel", "field": "activeSelf" } } ])");
  // All three steps are due at 1 and run within this one call, so the second click meets the state
  // that the first one left behind.
  script.RunDue(1, ctx_);
  // Step 2 got its turn after the untaken click and sees the panel switched off, which proves that
  // the first click did fire.
  EXPECT_EQ(Probes(), std::vector<std::string>{"Panel.activeSelf = false"});
  // Exactly one line: the first click, step 0, said nothing, and the second names the panel as the
  // cause, not the button.
  EXPECT_EQ(Texts(zv::LogLevel::Runner),
            std::vector<std::string>{"step 1: click on \"Panel/Close\" not taken: it is inactive "
                                     "in the hierarchy: Panel is inactive"});
}

}  // namespace
