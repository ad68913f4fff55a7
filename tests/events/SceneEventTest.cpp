// Scene events: authored calls run in order with their constant arguments, then the run-time
// listeners; calls to destroyed targets are skipped; authored calls are checked when read.

#include "platform/events/SceneEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/World.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using zvtest::Describe;
using zvtest::Journal;
using zvtest::Recorder;
using zvtest::TestWorld;

using Json = nlohmann::json;

// A null `arg` leaves the "arg" key out, so Call("A", "SetCount") doubles as the missing-argument
// case. An empty `component` leaves "component" out, which addresses the object itself, as the
// SetActive calls do.
Json Call(const std::string& ref, const std::string& op, Json arg = nullptr,
          const std::string& component = "TestRecorder") {
  Json c = {{"ref", ref}, {"call", op}};
  if (!component.empty()) c["component"] = component;
  if (!arg.is_null()) c["arg"] = std::move(arg);
  return c;
}

// A scene with a Button whose recorder's OnFire holds `calls`, and the objects they may name.
Json SceneWith(const Json& calls) {
  const Json rec = {{"type", "TestRecorder"}};
  // Button must stay the first object and its recorder the first component, because the expected
  // error paths start at /objects/0/components/0/OnFire. Plain has no components, which the
  // "target without the component" case relies on.
  return {{{"name", "Button"}, {"components", {{{"type", "TestRecorder"}, {"OnFire", calls}}}}},
          {{"name", "A"}, {"components", {rec}}},
          {{"name", "B"}, {"components", {rec}}},
          {{"name", "Door"}, {"components", {rec}}},
          {{"name", "Plain"}}};
}

class SceneEventTest : public ::testing::Test {
 protected:
  // Loads SceneWith(calls); the Button's event, or nullptr when the scene did not load.
  zv::SceneEvent* Load(const Json& calls) {
    if (!tw.Load(SceneWith(calls))) return nullptr;
    // Drops whatever loading itself journaled, so the expectations hold just what the test
    // triggers.
    Journal::Clear();
    // Points into the recorder on Button, which belongs to the scene in `tw`, so it is usable only
    // while that object lives.
    return &tw.Get<Recorder>("Button")->OnFire;
  }

  TestWorld tw;
};

TEST_F(SceneEventTest, AuthoredCallsRunInOrderWithTheirArgumentsThenTheListeners) {
  zv::SceneEvent* e = Load(Json::array(
      {Call("A", "SetCount", 3), Call("B", "Ping"), Call("Door", "SetActive", false, ""),
       Call("A", "SetTarget", {{"ref", "B"}}), Call("A", "SetSpeed", 2), Call("A", "SetFlag", true),
       Call("B", "SetLabel", "hi"),
       Call("A", "SetTarget", {{"ref", "Door"}, {"component", "TestRecorder"}})}));
  ASSERT_NE(e, nullptr);
  e->AddListener([] { Journal::Add("listener 1"); });
  e->AddListener([] { Journal::Add("listener 2"); });
  tw.Get<Recorder>("Button")->Fire();
  // SetActive leaves no entry of its own; "Door.OnDisable" is the recorder on Door reacting to it.
  // A SetTarget argument is journaled by object name, with or without a component in the
  // reference.
  EXPECT_THAT(Journal::Take(),
              ElementsAre("A.SetCount(3)", "B.Ping()", "Door.OnDisable", "A.SetTarget(B)",
                          "A.SetSpeed(2)", "A.SetFlag(true)", "B.SetLabel(hi)", "A.SetTarget(Door)",
                          "listener 1", "listener 2"));
  EXPECT_EQ(tw.Get<Recorder>("A")->Count, 3);
  EXPECT_FALSE(tw.Find("Door")->activeSelf());
}

TEST_F(SceneEventTest, RemoveAllListenersKeepsTheAuthoredCalls) {
  zv::SceneEvent* e = Load(Json::array({Call("A", "Ping")}));
  ASSERT_NE(e, nullptr);
  const int first = e->AddListener([] { Journal::Add("first"); });
  e->AddListener([] { Journal::Add("second"); });
  // The handle stands for one listener, so "second" and the authored ping stay in place.
  e->RemoveListener(first);
  e->Invoke();
  EXPECT_THAT(Journal::Take(), ElementsAre("A.Ping()", "second"));

  e->RemoveAllListeners();
  EXPECT_EQ(e->listenerCount(), 0u);
  // listenerCount() covers the run-time listeners alone, while empty() also takes authored calls
  // into account: 0 listeners here, yet not empty.
  EXPECT_FALSE(e->empty());
  e->Invoke();
  EXPECT_THAT(Journal::Take(), ElementsAre("A.Ping()"));
}

TEST_F(SceneEventTest, ListenersChangedDuringAnInvocationTakeEffectFromTheNextOne) {
  zv::SceneEvent e;
  int late = 0;
  // Captures by reference because `late` gets its handle only after this listener has been added;
  // 0 means there is no handle yet.
  e.AddListener([&] {
    Journal::Add("adder");
    e.AddListener([] { Journal::Add("added"); });
    if (late) e.RemoveListener(late);
  });
  late = e.AddListener([] { Journal::Add("late"); });
  e.Invoke();
  EXPECT_THAT(Journal::Take(), ElementsAre("adder", "late"));
  // The first run still called "late", though "adder" had removed it, and did not call the new
  // "added". Now "adder" removes the same handle again, which has to be harmless, and adds one
  // more "added" that this run does not reach.
  e.Invoke();
  EXPECT_THAT(Journal::Take(), ElementsAre("adder", "added"));
}

TEST_F(SceneEventTest, AnEventThatLoopsBackIntoItselfWarnsAndFinishesOnce) {
  // One event that fires itself, and two that fire each other.
  zv::SceneEvent self;
  self.AddListener([&] {
    Journal::Add("self");
    self.Invoke();
  });
  zv::SceneEvent a;
  zv::SceneEvent b;
  a.AddListener([&] {
    Journal::Add("a");
    b.Invoke();
  });
  b.AddListener([&] {
    Journal::Add("b");
    a.Invoke();
  });
  struct Case {
    zv::SceneEvent* event;
    std::vector<std::string> journal;
  };
  // Starting at `a` journals "a", then `b` journals "b" and calls `a`, which is still running and
  // is refused, giving {"a", "b"}. Starting at `b` gives the reverse.
  const Case cases[] = {{&self, {"self"}}, {&a, {"a", "b"}}, {&b, {"b", "a"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.journal.front());
    zv::LogCapture log;
    c.event->Invoke();
    // Take empties the journal as well as returning it; otherwise the second Invoke below would
    // find its entries doubled.
    EXPECT_EQ(Journal::Take(), c.journal);
    EXPECT_TRUE(log.Has(zv::LogLevel::Warning,
                        "Scene event: refused to run again while it is still "
                        "running (a call loops back into it)"))
        << log.Dump();
    // Refusing the loop does not leave the event stuck: it runs again next time.
    c.event->Invoke();
    EXPECT_EQ(Journal::Take(), c.journal);
  }
}

TEST_F(SceneEventTest, CallsToDestroyedTargetsAreSkippedAndTheRestStillRun) {
  zv::SceneEvent* e = Load(Json::array({Call("A", "Ping"), Call("B", "Ping"), Call("Door", "Ping"),
                                        Call("Door", "SetTarget", {{"ref", "B"}}),
                                        Call("Door", "SetActive", false, "")}));
  ASSERT_NE(e, nullptr);
  e->AddListener([] { Journal::Add("listener"); });
  // DestroyImmediate acts at once, whereas Destroy is deferred, hence the frame before the event
  // runs. The journal is cleared after both, so entries from the destruction itself do not count.
  tw->DestroyImmediate(tw.Find("B"));
  tw->Destroy(tw.Find("A"));
  tw.Frames(1);
  Journal::Clear();

  e->Invoke();
  // A destroyed target drops the call, but a destroyed argument does not: Door still gets
  // SetTarget, with none in place of B.
  EXPECT_THAT(Journal::Take(),
              ElementsAre("Door.Ping()", "Door.SetTarget(none)", "Door.OnDisable", "listener"));
}

TEST_F(SceneEventTest, CallToAComponentThatWasRemovedWarnsAndIsSkipped) {
  zv::SceneEvent* e = Load(Json::array({Call("A", "Ping"), Call("B", "Ping")}));
  ASSERT_NE(e, nullptr);
  // Only the component goes; A lives on. The call still finds its object but nothing on it to
  // receive Ping, and this is what earns a warning.
  tw->DestroyImmediate(tw.Get<Recorder>("A"));
  Journal::Clear();
  zv::LogCapture log;
  e->Invoke();
  EXPECT_THAT(Journal::Take(), ElementsAre("B.Ping()"));
  EXPECT_TRUE(log.Has(zv::LogLevel::Warning, "Scene event: A has no TestRecorder for Ping"))
      << log.Dump();
}

TEST_F(SceneEventTest, EachBadCallIsOneErrorAtItsPointer) {
  const std::string at = "/objects/0/components/0/OnFire";
  struct Case {
    const char* what;
    Json calls;
    std::string path;
    std::string message;
  };
  // Rows with a handwritten Json object have shapes that Call cannot build. The number in each
  // path is the index of the call, so a bad second call is reported at /1/call although the first
  // one is fine.
  const Case cases[] = {
      {"unknown operation", Json::array({Call("A", "Nope")}), at + "/0/call",
       "\"Nope\" is not an operation of TestRecorder"},
      {"component operation called on the object", Json::array({Call("A", "Ping", nullptr, "")}),
       at + "/0/call", "\"Ping\" is not an operation of GameObject"},
      {"unknown component type", Json::array({Call("A", "Ping", nullptr, "TestNope")}),
       at + "/0/component", "expected a registered component type, got \"TestNope\""},
      {"call without an operation", Json::array({Json{{"ref", "A"}}}), at + "/0",
       "expected a call { \"ref\": path, \"call\": operation }, got {\"ref\":\"A\"}"},
      {"stray key",
       Json::array({Json{{"ref", "A"}, {"call", "SetActive"}, {"arg", true}, {"delay", 1}}}),
       at + "/0/delay", "\"delay\" is not part of a call"},
      {"target that is not there", Json::array({Call("Nowhere", "Ping")}), at + "/0/ref",
       "expected a path to an object of this scene, \"Nowhere\" names none"},
      {"target without the component", Json::array({Call("Plain", "Ping")}), at + "/0/ref",
       "expected a TestRecorder on Plain"},
      {"argument for an operation that takes none", Json::array({Call("A", "Ping", 1)}),
       at + "/0/arg", "Ping takes no argument, got 1"},
      {"missing argument", Json::array({Call("A", "SetCount")}), at + "/0/arg",
       "expected an integer for SetCount, got nothing"},
      {"argument of the wrong kind", Json::array({Call("A", "SetFlag", "yes")}), at + "/0/arg",
       "expected a boolean for SetFlag, got \"yes\""},
      {"fraction for an integer", Json::array({Call("A", "SetCount", 2.5)}), at + "/0/arg",
       "expected an integer for SetCount, got 2.5"},
      {"object argument to nothing", Json::array({Call("A", "SetTarget", {{"ref", "Nowhere"}})}),
       at + "/0/arg", "expected a path to an object of this scene, \"Nowhere\" names none"},
      {"second call bad", Json::array({Call("A", "Ping"), Call("B", "Pong")}), at + "/1/call",
       "\"Pong\" is not an operation of TestRecorder"},
      {"not an array", Json{{"ref", "A"}}, at,
       "expected a scene event (an array of calls), got {\"ref\":\"A\"}"},
  };
  (void)tw.scenes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zv::ContentErrors errors;
    EXPECT_EQ(tw.Build(SceneWith(c.calls), errors), nullptr);
    // Guards errors[0] below. Being an ASSERT, it ends the whole test, so the remaining rows do
    // not run after a wrong count.
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].file, "scenes/Test.scene.json");
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].message, c.message);
  }
}

}  // namespace
