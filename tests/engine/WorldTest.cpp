// The world's lifecycle contract: callback order at scene load and at (de)activation, Start before
// the first Update, the frame's phase order, fixed steps and finding objects.

#include "platform/engine/World.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioService.h"
#include "platform/camera/CameraSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorldSystem.h"
#include "platform/input/InputState.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DebugLines.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequencer/SequencerSystem.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using zv::GameObject;
using zvtest::AttachRecorder;
using zvtest::Journal;
using zvtest::Recorder;
using zvtest::TestWorld;

using Json = nlohmann::json;

// A recorder component in scene data, optionally labelled.
Json Rec(const std::string& label = "") {
  // The label tells apart several recorders on one object: Rec("1") on A journals as "A:1.Awake",
  // and Rec() as "A.Awake". An empty label is left out of the data altogether.
  Json c = {{"type", "TestRecorder"}};
  if (!label.empty()) c["Label"] = label;
  return c;
}

class WorldTest : public ::testing::Test {
 protected:
  TestWorld tw;
};

TEST_F(WorldTest, SceneLoadWakesObjectsInFileOrderDepthFirstAwakeThenOnEnablePerComponent) {
  const Json objects = {{{"name", "A"},
                         {"components", {Rec("1"), Rec("2")}},
                         {"children",
                          {{{"name", "A1"},
                            {"components", {Rec()}},
                            {"children", {{{"name", "A1a"}, {"components", {Rec()}}}}}},
                           {{"name", "A2"}, {"components", {Rec()}}}}}},
                        {{"name", "B"}, {"components", {Rec()}}}};
  zv::ContentErrors errors;
  // Build creates the objects without waking them, which gives tests a gap in which to set hooks
  // on recorders before ActivateScene. It returns null when the data is rejected, with the reasons
  // in errors.
  zv::Scene* scene = tw.Build(objects, errors);
  ASSERT_NE(scene, nullptr) << zvtest::Describe(errors);
  EXPECT_THAT(Journal::Lines(), IsEmpty()) << "nothing wakes while the scene is being built";

  tw->ActivateScene(scene);
  // Both components of A finish before its first child begins, and A1a comes before A2 because a
  // whole branch is walked before the next sibling. OnEnable follows directly on the same
  // component's Awake instead of waiting for a second pass.
  EXPECT_THAT(Journal::Take(), ElementsAre("A:1.Awake", "A:1.OnEnable", "A:2.Awake", "A:2.OnEnable",
                                           "A1.Awake", "A1.OnEnable", "A1a.Awake", "A1a.OnEnable",
                                           "A2.Awake", "A2.OnEnable", "B.Awake", "B.OnEnable"));

  tw.Frames(1);
  EXPECT_THAT(Journal::Matching("Start"), ElementsAre("A:1.Start", "A:2.Start", "A1.Start",
                                                      "A1a.Start", "A2.Start", "B.Start"));
}

TEST_F(WorldTest, StartRunsOnceBeforeTheFirstUpdateOfTheNextFrame) {
  tw.Load({{{"name", "A"}, {"components", {Rec()}}}});
  // Ticks are counted at all times but journalled only on request, so this has to be set before
  // the first frame for Update and LateUpdate to show.
  tw.Get<Recorder>("A")->journalTicks = true;
  EXPECT_THAT(Journal::Take(), ElementsAre("A.Awake", "A.OnEnable"));

  tw.Frames(1);
  EXPECT_THAT(Journal::Take(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
  tw.Frames(1);
  EXPECT_THAT(Journal::Take(), ElementsAre("A.Update", "A.LateUpdate"));
}

TEST_F(WorldTest, ComponentCreatedDuringUpdateStartsAndUpdatesOnlyFromTheNextFrame) {
  GameObject* spawner = tw->CreateGameObject("Spawner");
  Recorder* spawned = nullptr;
  // Both lambdas capture by reference, so spawned must outlive the frames run below. The setup
  // callback also turns on tick journalling for the new recorder before it has started.
  AttachRecorder(spawner, [&](Recorder& r) {
    r.onUpdate = [&](Recorder& self) {
      // The hook runs again in the second frame. Without this check it would make another object
      // named "Spawned", whose lines would mix with those of the first.
      if (spawned) return;
      spawned = AttachRecorder(self.world().CreateGameObject("Spawned"),
                               [](Recorder& s) { s.journalTicks = true; });
    };
  });
  tw.Frames(1);
  ASSERT_NE(spawned, nullptr);
  // Awake and OnEnable run at once, inside the spawner's Update. Start is left for the next frame.
  EXPECT_THAT(Journal::Matching("Spawned"), ElementsAre("Spawned.Awake", "Spawned.OnEnable"));
  EXPECT_EQ(spawned->updates, 0);
  EXPECT_EQ(spawned->lateUpdates, 0) << "not in the tick lists before its Start";

  Journal::Clear();
  tw.Frames(1);
  EXPECT_THAT(Journal::Matching("Spawned"),
              ElementsAre("Spawned.Start", "Spawned.Update", "Spawned.LateUpdate"));
}

TEST_F(WorldTest, ObjectThatDeactivatesItselfInAwakeGetsNoOnEnable) {
  zv::ContentErrors errors;
  zv::Scene* scene = tw.Build({{{"name", "Shy"}, {"components", {Rec("1"), Rec("2")}}},
                               {{"name", "Next"}, {"components", {Rec()}}}},
                              errors);
  ASSERT_NE(scene, nullptr) << zvtest::Describe(errors);
  GameObject* shy = scene->FindPath("Shy");
  // GetComponent returns the first of the two recorders, the one labelled "1". The hook must be
  // set before ActivateScene, as that call runs Awake.
  shy->GetComponent<Recorder>()->onAwake = [](Recorder& r) { r.gameObject()->SetActive(false); };

  tw->ActivateScene(scene);
  // Two frames pass so that a Start wrongly queued for Shy would have had time to show up.
  tw.Frames(2);
  // Its second component never saw the object active, so it has not woken either.
  EXPECT_THAT(Journal::Take(),
              ElementsAre("Shy:1.Awake", "Next.Awake", "Next.OnEnable", "Next.Start"));

  shy->GetComponent<Recorder>()->onAwake = nullptr;
  shy->SetActive(true);
  // The first component has used up its Awake and gets just OnEnable, while the second goes
  // through both. The order is still component by component.
  EXPECT_THAT(Journal::Take(), ElementsAre("Shy:1.OnEnable", "Shy:2.Awake", "Shy:2.OnEnable"));
  tw.Frames(1);
  EXPECT_THAT(Journal::Take(), ElementsAre("Shy:1.Start", "Shy:2.Start"));
}

TEST_F(WorldTest, InactiveObjectsWakeAtTheirFirstActivationOnly) {
  tw.Load({{{"name", "Door"},
            {"active", false},
            {"components", {Rec()}},
            {"children", {{{"name", "Knob"}, {"components", {Rec()}}}}}},
           {{"name", "Lamp"}, {"components", {Rec()}}}});
  EXPECT_THAT(Journal::Take(), ElementsAre("Lamp.Awake", "Lamp.OnEnable"));
  GameObject* door = tw.Find("Door");
  GameObject* knob = tw.Find("Door/Knob");
  // Knob's own flag is on, but its parent holds it inactive. The recorder's state follows the
  // hierarchy, not the object's own flag.
  EXPECT_TRUE(knob->activeSelf());
  EXPECT_FALSE(knob->activeInHierarchy());
  EXPECT_FALSE(knob->GetComponent<Recorder>()->isActiveAndEnabled());

  tw.Frames(1);
  EXPECT_THAT(Journal::Take(), ElementsAre("Lamp.Start"));

  door->SetActive(true);
  EXPECT_THAT(Journal::Take(),
              ElementsAre("Door.Awake", "Door.OnEnable", "Knob.Awake", "Knob.OnEnable"));
  // This comes before any frame has run with Door active, so both recorders are disabled with
  // their Start still pending. The order of the OnDisable calls is deliberately left open.
  door->SetActive(false);
  EXPECT_THAT(Journal::Take(), UnorderedElementsAre("Door.OnDisable", "Knob.OnDisable"));
  door->SetActive(true);
  EXPECT_THAT(Journal::Take(), ElementsAre("Door.OnEnable", "Knob.OnEnable"))
      << "Awake runs once; Start is still owed";
  tw.Frames(1);
  EXPECT_THAT(Journal::Take(), ElementsAre("Door.Start", "Knob.Start"));
}

TEST_F(WorldTest, ChildActivatedUnderAnInactiveParentWaitsForTheParent) {
  tw.Load({{{"name", "Menu"},
            {"active", false},
            {"children", {{{"name", "Item"}, {"active", false}, {"components", {Rec()}}}}}}});
  // This sets the child's own flag and wakes nothing. When Menu is activated later, that flag
  // decides that Item wakes along with it.
  tw.Find("Menu/Item")->SetActive(true);
  EXPECT_THAT(Journal::Lines(), IsEmpty());
  tw.Find("Menu")->SetActive(true);
  EXPECT_THAT(Journal::Take(), ElementsAre("Item.Awake", "Item.OnEnable"));
}

TEST_F(WorldTest, DisabledComponentWakesAtLoadButEnablesAndStartsOnlyWhenEnabled) {
  Json disabled = Rec();
  // The object itself stays active. That is enough for Awake, but OnEnable, Start and the updates
  // need the component to be enabled too.
  disabled["enabled"] = false;
  tw.Load({{{"name", "A"}, {"components", {disabled}}}});
  Recorder* r = tw.Get<Recorder>("A");
  tw.Frames(2);
  EXPECT_THAT(Journal::Take(), ElementsAre("A.Awake"));
  EXPECT_EQ(r->updates, 0);

  r->SetEnabled(true);
  EXPECT_THAT(Journal::Take(), ElementsAre("A.OnEnable"));
  tw.Frames(1);
  EXPECT_THAT(Journal::Take(), ElementsAre("A.Start"));
  // Start and the first Update fall in the same frame, so one frame after enabling the count is
  // already 1.
  EXPECT_EQ(r->updates, 1);

  r->SetEnabled(false);
  EXPECT_THAT(Journal::Take(), ElementsAre("A.OnDisable"));
  tw.Frames(1);
  EXPECT_EQ(r->updates, 1);
}

TEST_F(WorldTest, DestroyRunsOnDisableThenOnDestroyButOnDestroyOnlyAfterAwake) {
  tw.Load({{{"name", "Awake"}, {"components", {Rec()}}},
           {{"name", "Sleeping"}, {"active", false}, {"components", {Rec()}}}});
  Journal::Clear();
  tw->DestroyImmediate(tw.Find("Awake"));
  tw->DestroyImmediate(tw.Find("Sleeping"));
  // Sleeping leaves no line at all: it was not enabled, so there is no OnDisable, and it had no
  // Awake to pair an OnDestroy with.
  EXPECT_THAT(Journal::Take(), ElementsAre("Awake.OnDisable", "Awake.OnDestroy"));
}

TEST_F(WorldTest, DestroyingAParentDisablesTheWholeTreeBeforeAnyOnDestroy) {
  tw.Load(
      {{{"name", "P"},
        {"components", {Rec()}},
        {"children",
         {{{"name", "C1"}, {"components", {Rec()}}}, {{"name", "C2"}, {"components", {Rec()}}}}}}});
  tw.Frames(1);
  Journal::Clear();
  // Destroy waits for the end of the frame, so a frame has to run before the lines are there.
  // DestroyImmediate would do it within the call.
  tw->Destroy(tw.Find("P"));
  tw.Frames(1);
  const auto lines = Journal::Take();
  // An assertion rather than an expectation, because the slices below step three entries into the
  // vector and would run past the end of a shorter one.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 3),
              UnorderedElementsAre("P.OnDisable", "C1.OnDisable", "C2.OnDisable"));
  EXPECT_THAT(std::vector(lines.begin() + 3, lines.end()),
              UnorderedElementsAre("P.OnDestroy", "C1.OnDestroy", "C2.OnDestroy"));
}

TEST_F(WorldTest, ComponentMayDestroyItsOwnObjectImmediatelyInAnyCallback) {
  using Hook = std::function<void(Recorder&)> Recorder::*;
  const std::pair<const char*, Hook> hooks[] = {
      {"Awake", &Recorder::onAwake},   {"OnEnable", &Recorder::onEnable},
      {"Start", &Recorder::onStart},   {"FixedUpdate", &Recorder::onFixedUpdate},
      {"Update", &Recorder::onUpdate}, {"LateUpdate", &Recorder::onLateUpdate},
  };
  for (const auto& [name, hook] : hooks) {
    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show.
    zv::Ref<GameObject> doomed(tw->CreateGameObject(name));
    // Copied in by name: some compilers and tools cannot capture a structured binding itself.
    AttachRecorder(doomed.Get(), [hook = hook](Recorder& r) {
      r.*hook = [](Recorder& self) { self.world().DestroyImmediate(self.gameObject()); };
    });
    // Added after the doomed recorder, so it comes next in the lists. If removing an entry during
    // a pass made the walk skip its neighbour, this count would fall short of 3.
    Recorder* after = AttachRecorder(tw->CreateGameObject(std::string(name) + " sibling"));
    // Three frames of 1/60 s make 0.05 s, enough for at least two fixed steps of 0.02 s. A single
    // frame could pass without any, and the FixedUpdate hook would not run.
    tw.Frames(3);
    EXPECT_FALSE(doomed) << name;
    EXPECT_EQ(after->updates, 3) << name << ": the others tick on";
  }
}

TEST_F(WorldTest, RootDestroyedInItsOwnAwakeDoesNotKeepTheNextRootAsleep) {
  zv::ContentErrors errors;
  // The case is set up at two levels: Dup removes itself from the list of roots and DupChild from
  // its parent's children, each while that list is being walked. The sibling behind moves up into
  // the freed place and must not be passed over.
  zv::Scene* scene = tw.Build({{{"name", "Dup"}, {"components", {Rec()}}},
                               {{"name", "Next"}, {"components", {Rec()}}},
                               {{"name", "Parent"},
                                {"children",
                                 {{{"name", "DupChild"}, {"components", {Rec()}}},
                                  {{"name", "NextChild"}, {"components", {Rec()}}}}}}},
                              errors);
  ASSERT_NE(scene, nullptr) << zvtest::Describe(errors);
  auto destroySelf = [](Recorder& self) { self.world().DestroyImmediate(self.gameObject()); };
  scene->FindPath("Dup")->GetComponent<Recorder>()->onAwake = destroySelf;
  scene->FindPath("Parent/DupChild")->GetComponent<Recorder>()->onAwake = destroySelf;
  tw->ActivateScene(scene);
  // Dup gets OnDestroy because it woke, but no OnDisable because it was destroyed before its
  // OnEnable.
  EXPECT_THAT(Journal::Take(), ElementsAre("Dup.Awake", "Dup.OnDestroy", "Next.Awake",
                                           "Next.OnEnable", "DupChild.Awake", "DupChild.OnDestroy",
                                           "NextChild.Awake", "NextChild.OnEnable"));
}

TEST_F(WorldTest, RootKeptAcrossLoadsInItsOwnAwakeDoesNotKeepTheNextRootAsleep) {
  zv::ContentErrors errors;
  zv::Scene* scene = tw.Build(
      {{{"name", "Manager"}, {"components", {Rec()}}}, {{"name", "Next"}, {"components", {Rec()}}}},
      errors);
  ASSERT_NE(scene, nullptr) << zvtest::Describe(errors);
  // The call moves Manager out of the scene whose roots are being woken, so the list shrinks as it
  // does when a root is destroyed. Unlike a destroyed root, Manager lives on and still gets its
  // OnEnable.
  scene->FindPath("Manager")->GetComponent<Recorder>()->onAwake = [](Recorder& self) {
    self.world().DontDestroyOnLoad(self.gameObject());
  };
  tw->ActivateScene(scene);
  EXPECT_THAT(Journal::Take(),
              ElementsAre("Manager.Awake", "Manager.OnEnable", "Next.Awake", "Next.OnEnable"));
  EXPECT_TRUE(tw.Find("Manager")->scene()->isPersistent());
}

// Journals each phase a system takes part in.
class PhaseProbe : public zv::WorldSystem {
 public:
  void ActivateScenes(zv::World&) override { Journal::Add("phase.ActivateScenes"); }
  void FixedStep(zv::World&, double) override { Journal::Add("phase.FixedStep"); }
  void SampleInput(zv::World&) override { Journal::Add("phase.SampleInput"); }
  void Animate(zv::World&) override { Journal::Add("phase.Animate"); }
  void CameraBrain(zv::World&) override { Journal::Add("phase.CameraBrain"); }
  void Render(zv::World&) override { Journal::Add("phase.Render"); }
  void EndOfFrame(zv::World&) override { Journal::Add("phase.EndOfFrame"); }
};

// The coroutine keeps the reference, not a copy, so the recorder must outlive the routine. The
// loop has no exit of its own.
zv::Routine JournalEachFrame(Recorder& r) {
  for (;;) {
    // The wait comes before the line, so a new routine journals nothing until a frame resumes it.
    co_await zv::NextFrame();
    Journal::Add(r.who() + ".routine");
  }
}

TEST_F(WorldTest, FrameRunsItsPhasesInOrder) {
  Recorder* ticker = AttachRecorder(tw->CreateGameObject("R"));
  AttachRecorder(tw->CreateGameObject("Doomed"));
  tw.Frames(1);                                  // both started
  AttachRecorder(tw->CreateGameObject("Late"));  // starts in the frame below
  ticker->journalTicks = true;
  ticker->journalFixed = true;
  ticker->onUpdate = [](Recorder& self) {
    // The lookup gives null once the object is gone, so the hook stays harmless if further frames
    // are run.
    if (GameObject* doomed = self.world().ActiveScene()->FindPath("Doomed")) {
      self.world().Destroy(doomed);
    }
  };
  (void)ticker->StartRoutine(JournalEachFrame(*ticker));
  tw->AddSystem<PhaseProbe>();
  // Drops the Awake and OnEnable lines of the three objects and the Start lines of the first two,
  // which leaves just the frame under test.
  Journal::Clear();

  // The first frame left 1/60 s, about 0.0167. Adding 0.02 gives 0.0367, which is past one step of
  // 0.02 but short of two at 0.04.
  tw->Step(0.02);  // with the first frame's remainder: exactly one fixed step
  // Components go before systems within a phase: R.FixedUpdate precedes phase.FixedStep, and
  // R.LateUpdate precedes phase.CameraBrain. The routine resumes between Update and animation.
  // Doomed was marked in R.Update yet survives until after Render, so it is torn down just before
  // EndOfFrame.
  EXPECT_THAT(Journal::Take(),
              ElementsAre("phase.ActivateScenes", "Late.Start", "R.FixedUpdate", "phase.FixedStep",
                          "phase.SampleInput", "R.Update", "R.routine", "phase.Animate",
                          "R.LateUpdate", "phase.CameraBrain", "phase.Render", "Doomed.OnDisable",
                          "Doomed.OnDestroy", "phase.EndOfFrame"));
}

// The order inside a phase is the slot order, whatever the order systems were added in.
TEST(WorldSystems, TakeTheirTurnsInSlotOrder) {
  // A bare world instead of the fixture's, so the list holds what the world itself creates and
  // nothing a test helper might add.
  zv::World world;
  auto* input = world.GetSystem<zv::InputState>();
  auto* physics = world.GetSystem<zv::PhysicsWorld>();
  auto* navigation = world.GetSystem<zv::NavigationSystem>();
  auto* sequencer = world.GetSystem<zv::SequencerSystem>();
  auto* animation = world.GetSystem<zv::AnimationSystem>();
  auto* camera = world.GetSystem<zv::CameraSystem>();
  auto* audio = world.GetSystem<zv::AudioService>();
  auto* lines = world.GetSystem<zv::DebugLines>();
  EXPECT_THAT(world.systems(),
              ElementsAre(input, physics, navigation, sequencer, animation, camera, audio, lines))
      << "a world is built with every registered system";

  auto& probe = world.AddSystem<PhaseProbe>();  // no slot: after every slotted system
  // Added last, yet expected at the front: its slot decides, not the time of adding. The probe,
  // added before it, stays at the back. No scene is loaded, so the folder's contents do not
  // matter.
  auto& scenes = world.AddSystem<zv::SceneManager>(
      world, zv::ContentFolder(std::filesystem::temp_directory_path()));
  EXPECT_THAT(world.systems(), ElementsAre(&scenes, input, physics, navigation, sequencer,
                                           animation, camera, audio, lines, &probe));
}

TEST_F(WorldTest, FixedStepsFollowGameTime) {
  Recorder* r = AttachRecorder(tw->CreateGameObject("Body"));
  tw.Seconds(1.0);
  EXPECT_EQ(r->fixedUpdates, 50) << "0.02 s steps over one second of 1/60 s frames";

  zv::Time::SetTimeScale(0);
  tw.Seconds(1.0);
  EXPECT_EQ(r->fixedUpdates, 50) << "a time scale of 0 stops fixed steps";

  zv::Time::SetTimeScale(2);
  // Half a second at double speed is one second of game time, so 50 more steps bring the count to
  // 100.
  tw.Seconds(0.5);
  EXPECT_EQ(r->fixedUpdates, 100);

  // A stalled frame catches up at most eight steps and drops the rest.
  zv::Time::SetTimeScale(1);
  // A full second would need 50 steps. The cap allows 8, which makes 108.
  tw->Step(1.0);
  EXPECT_EQ(r->fixedUpdates, 108);
  // One frame of 1/60 s is shorter than a step, so any increase here could only come from time
  // carried over from the stall.
  tw.Frames(1);
  EXPECT_EQ(r->fixedUpdates, 108) << "the dropped remainder is not carried into the next frame";
}

class DeltaProbe : public zv::Behaviour {
 public:
  // The starting value of -1 is not a possible delta, so a callback that was not reached shows up
  // in the checks.
  float fixedDelta = -1;
  float updateDelta = -1;
  void FixedUpdate() override { fixedDelta = zv::Time::deltaTime(); }
  void Update() override { updateDelta = zv::Time::deltaTime(); }
};

TEST_F(WorldTest, DeltaTimeIsTheFixedStepInsideFixedUpdateAndTheScaledFrameDeltaElsewhere) {
  auto* probe = tw->CreateGameObject("Probe")->AddComponent<DeltaProbe>();
  zv::Time::SetTimeScale(0.5f);
  // Starts the probe and adds 1/120 s of game time, too little for a fixed step.
  tw.Frames(1);
  // Adds 0.05 s of game time, about 0.058 in all, so fixed steps run before Update in this frame.
  // Update must then see 0.05 again, which shows that the 0.02 used inside the steps does not leak
  // out.
  tw->Step(0.1);
  EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);
  EXPECT_FLOAT_EQ(probe->updateDelta, 0.05f);
  EXPECT_FLOAT_EQ(zv::Time::unscaledDeltaTime(), 0.1f);
  // The scale applies to both frames: 0.5 * (0.0167 + 0.1) is about 0.058 s, against 0.117 s
  // unscaled. The fixed steps add nothing to either clock or to the frame count.
  EXPECT_NEAR(zv::Time::time(), 0.5 * (TestWorld::kDt + 0.1), 1e-9);
  EXPECT_NEAR(zv::Time::unscaledTime(), TestWorld::kDt + 0.1, 1e-9);
  EXPECT_EQ(zv::Time::frameCount(), 2u);
}

TEST_F(WorldTest, TimeScaleIsClampedToItsLimits) {
  // Pairs of the value given and the value kept: below 0 becomes 0, above 100 becomes 100, and
  // values in between pass unchanged.
  const std::pair<float, float> cases[] = {
      {-1.0f, 0.0f}, {0.0f, 0.0f}, {1.5f, 1.5f}, {250.0f, 100.0f}};
  for (const auto& [given, kept] : cases) {
    zv::Time::SetTimeScale(given);
    EXPECT_FLOAT_EQ(zv::Time::timeScale(), kept) << "given " << given;
  }
}

TEST_F(WorldTest, FindObjectOfTypeSeesOnlyObjectsActiveInTheHierarchy) {
  Json disabled = Rec("off");
  disabled["enabled"] = false;
  tw.Load({{{"name", "Hidden"}, {"active", false}, {"components", {Rec("hidden")}}},
           {{"name", "Parent"},
            {"active", false},
            {"children", {{{"name", "Child"}, {"components", {Rec("child")}}}}}},
           {{"name", "Shown"}, {"components", {disabled}}},
           {{"name", "Other"}, {"components", {Rec("other")}}}});
  Recorder* found = tw->FindObjectOfType<Recorder>();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Label, "off") << "a disabled component on an active object still counts";
  std::vector<std::string> labels;
  for (Recorder* r : tw->FindObjectsOfType<Recorder>()) labels.push_back(r->Label);
  EXPECT_THAT(labels, ElementsAre("off", "other"));

  // Child takes its place by scene order, ahead of "off", although it became active last. Hidden
  // is still inactive and stays out.
  tw.Find("Parent")->SetActive(true);
  labels.clear();
  for (Recorder* r : tw->FindObjectsOfType<Recorder>()) labels.push_back(r->Label);
  EXPECT_THAT(labels, ElementsAre("child", "off", "other"));
}

// The world remembers a search's answer until the hierarchy changes; every kind of change must
// show in the next answer, in scene order, as a fresh walk would give it.
TEST(WorldSearchTest, FindObjectsOfTypeFollowsEveryHierarchyChange) {
  // One way to alter the hierarchy, with the labels a search must give afterwards, in order.
  struct Change {
    const char* what;
    std::function<void(TestWorld&)> apply;
    std::vector<std::string> expected;
  };
  // Each case begins with A holding B, then C, which reads a, b, c. Making B a root puts it behind
  // C, hence a, c, b. Keeping A across loads moves it, with B, behind the roots of the ordinary
  // scene, hence c, a, b.
  const std::vector<Change> changes = {
      {"a component added",
       [](TestWorld& tw) { AttachRecorder(tw.Find("A/B"))->Label = "b2"; },
       {"a", "b", "b2", "c"}},
      {"a component destroyed at once",
       [](TestWorld& tw) { tw->DestroyImmediate(tw.Get<Recorder>("A/B")); },
       {"a", "c"}},
      {"an object destroyed at the end of the frame",
       [](TestWorld& tw) {
         // Destroy takes effect at the end of the frame, so the change is complete only after one
         // has run. B goes with its parent, leaving c.
         tw->Destroy(tw.Find("A"));
         tw.Frames(1);
       },
       {"c"}},
      {"an object made",
       [](TestWorld& tw) { AttachRecorder(tw->CreateGameObject("D"))->Label = "d"; },
       {"a", "b", "c", "d"}},
      {"a parent deactivated", [](TestWorld& tw) { tw.Find("A")->SetActive(false); }, {"c"}},
      {"a child made a root",
       [](TestWorld& tw) { tw.Find("A/B")->transform()->SetParent(nullptr); },
       {"a", "c", "b"}},
      {"a root moved first",
       [](TestWorld& tw) { tw.Find("C")->transform()->SetSiblingIndex(0); },
       {"c", "a", "b"}},
      {"a root kept across scene loads",
       [](TestWorld& tw) { tw->DontDestroyOnLoad(tw.Find("A")); },
       {"c", "a", "b"}},
      {"the scene unloaded", [](TestWorld& tw) { tw->UnloadScene(tw->FindScene("Test")); }, {}},
      {"a second scene loaded",
       [](TestWorld& tw) {
         // The scene is added beside the first one, so its object follows the existing results
         // instead of replacing them.
         tw.Load({{{"name", "E"}, {"components", {Rec("e")}}}}, "Second");
       },
       {"a", "b", "c", "e"}},
  };
  for (const Change& change : changes) {
    // A new world for each case, so no change builds on the one before.
    TestWorld tw;
    tw.Load({{{"name", "A"},
              {"components", {Rec("a")}},
              {"children", {{{"name", "B"}, {"components", {Rec("b")}}}}}},
             {{"name", "C"}, {"components", {Rec("c")}}}});
    std::vector<Recorder*> found;
    // This first search gives the world an answer to remember. Without it the later search would
    // be a fresh walk and could not catch a stale result.
    tw->FindObjectsOfType(found);
    ASSERT_EQ(found.size(), 3u);
    change.apply(tw);
    // The same vector is passed again and must be refilled, not appended to: after A is
    // deactivated it has to shrink from three entries to one.
    tw->FindObjectsOfType(found);
    std::vector<std::string> labels;
    for (Recorder* r : found) labels.push_back(r->Label);
    EXPECT_EQ(labels, change.expected) << change.what;
    // The single search must agree with the head of the list, and give null when the list is
    // empty, as after the scene is unloaded.
    Recorder* first = tw->FindObjectOfType<Recorder>();
    EXPECT_EQ(first, found.empty() ? nullptr : found.front()) << change.what;
  }
}

TEST_F(WorldTest, FindWithTagSkipsInactiveObjects) {
  // Ghost comes first in scene order and has the same tag, so a search that ignored activity would
  // return it instead of Hero.
  tw.Load({{{"name", "Ghost"}, {"tag", "Player"}, {"active", false}},
           {{"name", "Room"}, {"children", {{{"name", "Hero"}, {"tag", "Player"}}}}}});
  GameObject* found = tw->FindWithTag("Player");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Path(), "Room/Hero");
  // No object here has this tag, and the answer is null.
  EXPECT_EQ(tw->FindWithTag("first"), nullptr);
}

TEST_F(WorldTest, FocusReachesOnlyActiveAndEnabledComponents) {
  struct FocusProbe : zv::Behaviour {
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
  };
  auto* on = tw->CreateGameObject("On")->AddComponent<FocusProbe>();
  GameObject* hidden = tw->CreateGameObject("Off");
  auto* off = hidden->AddComponent<FocusProbe>();
  hidden->SetActive(false);
  auto* disabled = tw->CreateGameObject("Disabled")->AddComponent<FocusProbe>();
  disabled->SetEnabled(false);

  // No frame has run yet, so the notification reaches On before its Start: being active and
  // enabled is enough.
  tw->SetFocus(false);
  tw->SetFocus(true);
  EXPECT_THAT(on->seen, ElementsAre(false, true));
  EXPECT_THAT(off->seen, IsEmpty());
  EXPECT_THAT(disabled->seen, IsEmpty());
  EXPECT_TRUE(tw->hasFocus());
}

TEST(WorldTeardownTest, EveryObjectAndComponentIsGoneWithTheWorld) {
  // A baseline rather than zero, since the count covers the whole process and other objects may be
  // alive.
  const size_t before = zv::Object::LiveCount();
  {
    // The inner block ends the world's life before the counts are compared.
    TestWorld tw;
    tw.Load({{{"name", "A"},
              {"components", {Rec()}},
              {"children", {{{"name", "B"}, {"active", false}, {"components", {Rec()}}}}}}});
    GameObject* kept = tw->CreateGameObject("Kept");
    AttachRecorder(kept);
    // Takes the object out of the ordinary scenes, so teardown has to clear the persistent one as
    // well.
    tw->DontDestroyOnLoad(kept);
    tw.Frames(3);
    EXPECT_GT(zv::Object::LiveCount(), before);
    // Done inside the block, so what is in the journal afterwards comes from the teardown alone.
    Journal::Clear();
  }
  EXPECT_EQ(zv::Object::LiveCount(), before);
  // B was inactive from the start and did not wake, so it goes without an OnDestroy, though the
  // live count shows that it is gone too.
  EXPECT_THAT(Journal::Matching("OnDestroy"),
              UnorderedElementsAre("A.OnDestroy", "Kept.OnDestroy"));
}

}  // namespace
