/*
 * Checks targets written as JSON, which name a field of an object or component, a setting or a
 * registered static, from parsing through printing and writing. The fixture's Probe and Set each
 * parse with a fresh checker, begin a step on a shared context and run the target; Probe gives
 * back a line or the logged warning, Set the failures the write added. World, settings and log
 * capture are built anew for each test, but the static is shared by the whole process, so a test
 * that writes it must put it back.
 */
#include "app/ProbeTarget.h"

#include <gtest/gtest.h>

#include "app/RunnerReadContext.h"
#include "app/StepContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/SettingsStore.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

int gProbeStatic = 7;
ZV_REGISTER_STATIC("probe_target_test.value", &gProbeStatic);

using zv::Json;

class ProbeTargetTest : public ::testing::Test {
 protected:
  // Door is in both scenes with different positions, so a test can tell which one a reference
  // found. Shelf is inactive while its child Book is not, which sets activeSelf apart from
  // activeInHierarchy.
  ProbeTargetTest() : ctx_(tw_.world(), tw_.scenes(), *settings_) {
    tw_.Load(R"([
      { "name": "Door", "tag": "Player", "layer": "Props", "position": [1, 2, 3],
        "rotation": [0, 90, 0],
        "components": [ { "type": "TestRecorder", "Count": 3, "Speed": 0.125,
                          "Label": "say \"hi\"", "Offset": [0.5, -1, 2], "Mode": "Loud",
                          "Target": { "ref": "Door/Knob" } } ],
        "children": [ { "name": "Knob", "position": [1, 0, 0] } ] },
      { "name": "Shelf", "active": false, "children": [ { "name": "Book" } ] },
      { "name": "Plain" } ])"_json,
             "Main");
    tw_.Load(R"([ { "name": "Lamp" }, { "name": "Door" } ])"_json, "Other");
  }

  // The probe text of a target, or the runner warning it gave instead.
  std::string Probe(const Json& target) {
    app::RunnerReadContext checker(tw_.world().project());
    auto t = app::ProbeTarget::Parse(target, "/print", false, checker);
    EXPECT_TRUE(t.has_value()) << target.dump();
    if (!t) return "";
    // The step number shows up in the warnings, which is why the tests expect "step 4:".
    ctx_.Begin(4);
    auto line = t->Probe(ctx_);
    if (line) return *line;
    // A probe without a line should have logged why, so the newest entry is taken as its warning.
    return log_.Entries().empty() ? "(nothing)" : "warning: " + log_.Entries().back().text;
  }

  // Writes `value` to the target; the failures it gave, if any.
  std::vector<std::string> Set(const Json& target, const Json& value) {
    app::RunnerReadContext checker(tw_.world().project());
    auto t = app::ProbeTarget::Parse(target, "/set", true, checker);
    EXPECT_TRUE(t.has_value()) << target.dump();
    if (!t) return {"did not parse"};
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // error list after a success.
    EXPECT_TRUE(t->CheckValue(value, "/set/value", checker)) << checker.errors().front();
    ctx_.Begin(0);
    // The context may already hold failures from earlier calls, so only those past this count are
    // returned: with 2 before and 3 after, just the last one.
    const size_t before = ctx_.failures().size();
    t->Write(ctx_, value, "/set/value");
    return {ctx_.failures().begin() + static_cast<long>(before), ctx_.failures().end()};
  }

  // The order of these members matters: ctx_ is constructed from the world, the scenes and the
  // settings store, so tw_ and settings_ must be declared, and thus initialised, before it.
  zvtest::TestWorld tw_;
  std::unique_ptr<zv::SettingsStore> settings_ = zv::SettingsStore::InMemory();
  app::StepContext ctx_;
  zv::LogCapture log_;
};

TEST_F(ProbeTargetTest, PrintsEachKindOfValueInTheLogFormat) {
  settings_->SetInt("coin", 42);
  // Strings print quoted and escaped, while references print as a bare path, or "none" when unset,
  // as with Peer, which the scene leaves out. A setting that was never stored prints 0.
  const std::pair<const char*, const char*> cases[] = {
      {R"({ "ref": "Door", "field": "activeSelf" })", "Door.activeSelf = true"},
      {R"({ "ref": "Shelf/Book", "field": "activeSelf" })", "Shelf/Book.activeSelf = true"},
      {R"({ "ref": "Shelf/Book", "field": "activeInHierarchy" })",
       "Shelf/Book.activeInHierarchy = false"},
      {R"({ "ref": "Door", "field": "name" })", "Door.name = \"Door\""},
      {R"({ "ref": "Door", "field": "tag" })", "Door.tag = \"Player\""},
      {R"({ "ref": "Door", "field": "layer" })", "Door.layer = \"Props\""},
      {R"({ "ref": "Plain", "field": "layer" })", "Plain.layer = \"Default\""},
      // World pose: the knob sits 1 m along the door's own x axis, which faces -z.
      {R"({ "ref": "Door/Knob", "field": "position" })", "Door/Knob.position = (1, 2, 2)"},
      {R"({ "ref": "Door/Knob", "field": "rotation" })", "Door/Knob.rotation = (0, 90, 0)"},
      {R"({ "ref": "Door/Knob", "field": "parent" })", "Door/Knob.parent = Door"},
      {R"({ "ref": "Door", "field": "parent" })", "Door.parent = none"},
      {R"({ "ref": "Door", "component": "TestRecorder", "field": "Count" })",
       "Door.TestRecorder.Count = 3"},
      {R"({ "ref": "Door", "component": "TestRecorder", "field": "Speed" })",
       "Door.TestRecorder.Speed = 0.125"},
      {R"({ "ref": "Door", "component": "TestRecorder", "field": "Label" })",
       R"(Door.TestRecorder.Label = "say \"hi\"")"},
      {R"({ "ref": "Door", "component": "TestRecorder", "field": "Offset" })",
       "Door.TestRecorder.Offset = (0.5, -1, 2)"},
      {R"({ "ref": "Door", "component": "TestRecorder", "field": "Mode" })",
       "Door.TestRecorder.Mode = \"Loud\""},
      {R"({ "ref": "Door", "component": "TestRecorder", "field": "Target" })",
       "Door.TestRecorder.Target = Door/Knob"},
      {R"({ "ref": "Door", "component": "TestRecorder", "field": "Peer" })",
       "Door.TestRecorder.Peer = none"},
      {R"({ "setting": "coin" })", "setting coin = 42"},
      {R"({ "setting": "never.set" })", "setting never.set = 0"},
      {R"({ "static": "probe_target_test.value" })", "static probe_target_test.value = 7"},
  };
  for (const auto& [target, expected] : cases) {
    EXPECT_EQ(Probe(Json::parse(target)), expected) << target;
  }
}

TEST_F(ProbeTargetTest, RefsLookInLoadOrderOrInTheNamedScene) {
  EXPECT_EQ(Probe(R"({ "ref": "Door", "field": "position" })"_json), "Door.position = (1, 2, 3)");
  // The scene prefix stays in the printed line as it was written. This Door has no position in its
  // JSON, hence the zeros.
  EXPECT_EQ(Probe(R"({ "ref": "Other:Door", "field": "position" })"_json),
            "Other:Door.position = (0, 0, 0)");
  EXPECT_EQ(Probe(R"({ "ref": "Lamp", "field": "activeSelf" })"_json), "Lamp.activeSelf = true");
}

TEST_F(ProbeTargetTest, AMissingObjectOrComponentIsAWarningNamingTheStep) {
  EXPECT_EQ(Probe(R"({ "ref": "Ghost", "field": "activeSelf" })"_json),
            "warning: step 4: \"Ghost\" names no object");
  // Lamp is loaded, but in Other, so naming Main must not fall back to the other scene.
  EXPECT_EQ(Probe(R"({ "ref": "Main:Lamp", "field": "activeSelf" })"_json),
            "warning: step 4: \"Main:Lamp\" names no object");
  EXPECT_EQ(Probe(R"({ "ref": "Plain", "component": "TestRecorder", "field": "Count" })"_json),
            "warning: step 4: Plain has no TestRecorder");
  EXPECT_EQ(log_.Entries().back().level, zv::LogLevel::Runner);
  // A missing target only warns; the step does not fail.
  EXPECT_TRUE(ctx_.failures().empty());
}

TEST_F(ProbeTargetTest, SetWritesWhatPrintReadsBack) {
  struct Case {
    const char* target;
    const char* value;
    const char* readBack;  // the target printed afterwards
    const char* probe;
  };
  // The rows run in order on one world and build on each other. The first renames Main's Door to
  // Gate, so the later ones must say Gate; "Door" would now find the one in Other. The Shelf row
  // writes the parent's flag and reads its effect through the child.
  const Case cases[] = {
      {R"({ "ref": "Door", "field": "name" })", R"("Gate")",
       R"({ "ref": "Gate", "field": "name" })", "Gate.name = \"Gate\""},
      {R"({ "ref": "Gate", "field": "tag" })", R"("Untagged")",
       R"({ "ref": "Gate", "field": "tag" })", "Gate.tag = \"Untagged\""},
      {R"({ "ref": "Gate", "field": "layer" })", R"("UI")",
       R"({ "ref": "Gate", "field": "layer" })", "Gate.layer = \"UI\""},
      // Position and rotation are world values, under a moved and turned parent.
      {R"({ "ref": "Gate/Knob", "field": "position" })", "[4, 5, 6]",
       R"({ "ref": "Gate/Knob", "field": "position" })", "Gate/Knob.position = (4, 5, 6)"},
      {R"({ "ref": "Gate/Knob", "field": "rotation" })", "[0, 45, 0]",
       R"({ "ref": "Gate/Knob", "field": "rotation" })", "Gate/Knob.rotation = (0, 45, 0)"},
      {R"({ "ref": "Shelf", "field": "activeSelf" })", "true",
       R"({ "ref": "Shelf/Book", "field": "activeInHierarchy" })",
       "Shelf/Book.activeInHierarchy = true"},
      {R"({ "ref": "Gate", "component": "TestRecorder", "field": "Count" })", "12",
       R"({ "ref": "Gate", "component": "TestRecorder", "field": "Count" })",
       "Gate.TestRecorder.Count = 12"},
      // References are resolved at once, across every loaded scene.
      {R"({ "ref": "Gate", "component": "TestRecorder", "field": "Target" })",
       R"({ "ref": "Other:Lamp" })",
       R"({ "ref": "Gate", "component": "TestRecorder", "field": "Target" })",
       "Gate.TestRecorder.Target = Lamp"},
      {R"({ "ref": "Gate", "component": "TestRecorder", "field": "Target" })", "null",
       R"({ "ref": "Gate", "component": "TestRecorder", "field": "Target" })",
       "Gate.TestRecorder.Target = none"},
      {R"({ "setting": "coin" })", "-5", R"({ "setting": "coin" })", "setting coin = -5"},
      {R"({ "static": "probe_target_test.value" })", "11",
       R"({ "static": "probe_target_test.value" })", "static probe_target_test.value = 11"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Set(Json::parse(c.target), Json::parse(c.value)).empty()) << c.target;
    EXPECT_EQ(Probe(Json::parse(c.readBack)), c.probe) << c.target;
  }
  // Looks at the store and the variable directly, so a write that only the target itself could
  // read back would not pass.
  EXPECT_EQ(settings_->GetInt("coin"), -5);
  EXPECT_EQ(gProbeStatic, 11);
  // The variable outlives the fixture, and the printing test expects 7 whichever test runs first.
  gProbeStatic = 7;
}

TEST_F(ProbeTargetTest, AValueThatDoesNotFitTheFieldFailsTheStep) {
  // Set also expects CheckValue to accept this string, so the mismatch with an integer field comes
  // out only at the write, as a failure of the step.
  const auto failures = Set(
      R"({ "ref": "Door", "component": "TestRecorder", "field": "Count" })"_json, "\"lots\""_json);
  // Stops the test here on a mismatch, since the next line indexes the first failure.
  ASSERT_EQ(failures.size(), 1u);
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the rest
  // of the message open.
  EXPECT_EQ(failures[0].rfind("step 0: /set/value: expected an integer", 0), 0u) << failures[0];
  // The refused write leaves the old value in place.
  EXPECT_EQ(Probe(R"({ "ref": "Door", "component": "TestRecorder", "field": "Count" })"_json),
            "Door.TestRecorder.Count = 3");
}

TEST_F(ProbeTargetTest, AReferenceToNothingIsAWarningNotAFailure) {
  const auto failures =
      Set(R"({ "ref": "Door", "component": "TestRecorder", "field": "Target" })"_json,
          R"({ "ref": "Nowhere" })"_json);
  EXPECT_TRUE(failures.empty());
  // Set returns only failures, so the warning has to be looked for in the log, under the step 0
  // that Set begins.
  EXPECT_TRUE(log_.Has(zv::LogLevel::Runner, "step 0: /set/value: \"Nowhere\" names no object"))
      << log_.Dump();
}

}  // namespace
