// Routines: when each wait resumes, how the time scale affects them, waiting for other routines,
// and how they end (owner deactivated or destroyed, StopRoutine, StopAllRoutines).

#include "platform/engine/Routine.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zv::GameObject;
using zv::Routine;
using zv::RoutineHandle;
using zvtest::AttachRecorder;
using zvtest::Journal;
using zvtest::Recorder;
using zvtest::TestWorld;

// The largest 64-bit value, which no frame count in these tests reaches, stands for "has not
// resumed". Zero would not do, since it could be a real frame number.
constexpr uint64_t kNotYet = ~uint64_t{0};

// Awaits `wait`, then stores the frame it resumed in.
template <class Wait>
Routine ResumeFrame(Wait wait, uint64_t* frame) {
  // The wait is a parameter held by value, so it lives in the coroutine frame for as long as the
  // routine is suspended on it. `frame` is a plain pointer, and the caller's variable must outlive
  // the wait.
  co_await wait;
  *frame = zv::Time::frameCount();
}

// Journals "<name> <i>" each frame for `frames` frames, then "<name> end".
Routine Steps(std::string name, int frames) {
  // Runs inside StartRoutine, before any wait. The name is taken by value because the caller's
  // string may be gone by the time the routine resumes.
  Journal::Add(name + " begin");
  for (int i = 1; i <= frames; ++i) {
    co_await zv::NextFrame();
    Journal::Add(name + " " + std::to_string(i));
  }
  Journal::Add(name + " end");
}

// Journals when the coroutine frame (and so this local) is destroyed.
struct FrameGuard {
  std::string name;
  ~FrameGuard() { Journal::Add(name + " frame gone"); }
};

Routine Forever(std::string name) {
  // The loop below has no exit, so this local dies only when the suspended coroutine frame is
  // destroyed from outside. Its journal line therefore marks the moment a stopped routine is
  // really freed.
  FrameGuard guard{name};
  for (;;) {
    co_await zv::NextFrame();
    Journal::Add(name + " tick");
  }
}

class RoutineTest : public ::testing::Test {
 protected:
  // After this the owner has started and the frame count is 1. Some tests rely on that number,
  // such as the one that opens its condition in frame 5.
  void SetUp() override {
    owner = AttachRecorder(tw->CreateGameObject("Owner"));
    tw.Frames(1);
    Journal::Clear();
  }
  // Asks by id, so a handle whose routine is over, or a default handle, simply reads as not
  // running.
  bool Running(RoutineHandle h) { return tw->routines().IsRunning(h.id); }

  TestWorld tw;
  Recorder* owner = nullptr;
};

TEST_F(RoutineTest, BodyRunsAtOnceUpToItsFirstWaitThenOnceAFrame) {
  RoutineHandle h = owner->StartRoutine(Steps("walk", 2));
  EXPECT_THAT(Journal::Take(), ElementsAre("walk begin"));
  EXPECT_TRUE(Running(h));
  tw.Frames(1);
  EXPECT_THAT(Journal::Take(), ElementsAre("walk 1"));
  tw.Frames(1);
  // There is no wait after the last step, so "walk end" comes in the same frame as "walk 2", and
  // the routine is gone when that frame is over.
  EXPECT_THAT(Journal::Take(), ElementsAre("walk 2", "walk end"));
  EXPECT_FALSE(Running(h));
  EXPECT_EQ(tw->routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeAfterUpdateAndBeforeLateUpdate) {
  owner->journalTicks = true;
  (void)owner->StartRoutine(Steps("walk", 1));
  // Drops "walk begin", which was journaled during the start and not in the frame under test.
  Journal::Clear();
  tw.Frames(1);
  EXPECT_THAT(Journal::Take(),
              ElementsAre("Owner.Update", "walk 1", "walk end", "Owner.LateUpdate"));
}

TEST_F(RoutineTest, EachWaitResumesInTheFrameItsTimeIsUp) {
  struct Case {
    const char* name;
    // Each wait has its own type and so its own ResumeFrame instance. Wrapping them in a function
    // of one signature lets a single table hold them all.
    std::function<Routine(uint64_t*)> start;
    uint64_t framesLater;
  };
  // 60 frames a second; the routine starts between frames, after frame 1.
  const Case cases[] = {
      {"NextFrame", [](uint64_t* f) { return ResumeFrame(zv::NextFrame(), f); }, 1},
      {"Seconds(0) still waits a frame", [](uint64_t* f) { return ResumeFrame(zv::Seconds(0), f); },
       1},
      {"Seconds(0.1)", [](uint64_t* f) { return ResumeFrame(zv::Seconds(0.1), f); }, 6},
      {"Seconds(0.5)", [](uint64_t* f) { return ResumeFrame(zv::Seconds(0.5), f); }, 30},
      {"RealSeconds(0)", [](uint64_t* f) { return ResumeFrame(zv::RealSeconds(0), f); }, 1},
      {"RealSeconds(0.25)", [](uint64_t* f) { return ResumeFrame(zv::RealSeconds(0.25), f); }, 15},
  };
  for (const Case& c : cases) {
    uint64_t resumed = kNotYet;
    const uint64_t started = zv::Time::frameCount();
    (void)owner->StartRoutine(c.start(&resumed));
    // Even a wait of zero seconds must suspend, so nothing may have been stored by the time
    // StartRoutine returns.
    EXPECT_EQ(resumed, kNotYet) << c.name << ": resumed in the frame it began";
    tw.FramesUntil([&] { return resumed != kNotYet; }, 100);
    // Counted from the frame before the start, as the cases share one world and its count runs on.
    // For example, 0.25 s at 60 frames a second is 15 frames. A wait that never resumed would give
    // a huge difference and fail too.
    EXPECT_EQ(resumed - started, c.framesLater) << c.name;
  }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsWhileRealTimeWaitsRunOn) {
  uint64_t scaled = kNotYet, real = kNotYet;
  zv::Time::SetTimeScale(0);
  (void)owner->StartRoutine(ResumeFrame(zv::Seconds(0.5), &scaled));
  (void)owner->StartRoutine(ResumeFrame(zv::RealSeconds(0.5), &real));
  // Two seconds is four times the real-time wait, while game time does not move at all.
  tw.Seconds(2);
  EXPECT_NE(real, kNotYet);
  EXPECT_EQ(scaled, kNotYet) << "a paused game never reaches the end of a scaled wait";

  zv::Time::SetTimeScale(1);
  const uint64_t unpaused = zv::Time::frameCount();
  tw.Seconds(1);
  // At 60 frames a second half a second is 30 frames, and none of it was used up while the scale
  // was 0.
  EXPECT_EQ(scaled - unpaused, 30u) << "the whole half second is still owed after the pause";
}

TEST_F(RoutineTest, ScaledWaitsRunFasterUnderAHigherTimeScale) {
  uint64_t resumed = kNotYet;
  zv::Time::SetTimeScale(2);
  const uint64_t started = zv::Time::frameCount();
  (void)owner->StartRoutine(ResumeFrame(zv::Seconds(1), &resumed));
  tw.Seconds(1);
  // At scale 2 one second of game time takes half a real second, which is 30 frames.
  EXPECT_EQ(resumed - started, 30u);
}

TEST_F(RoutineTest, UntilResumesInTheFrameItsConditionComesTrue) {
  bool open = false;
  uint64_t setIn = kNotYet, resumed = kNotYet;
  owner->onUpdate = [&](Recorder&) {
    // The fixture has already run frame 1, so the six frames below are 2 to 7 and the condition
    // opens in the fourth of them.
    if (zv::Time::frameCount() == 5 && !open) {
      open = true;
      setIn = zv::Time::frameCount();
    }
  };
  (void)owner->StartRoutine(ResumeFrame(zv::Until([&] { return open; }), &resumed));
  tw.Frames(6);
  EXPECT_EQ(setIn, 5u);
  EXPECT_EQ(resumed, 5u) << "checked in the routines phase, after the Update that set it";
}

TEST_F(RoutineTest, UntilAlreadyTrueDoesNotWait) {
  uint64_t resumed = kNotYet;
  (void)owner->StartRoutine(ResumeFrame(zv::Until([] { return true; }), &resumed));
  // The condition is checked once before suspending. When it holds, the body runs to its end
  // inside StartRoutine and no frame passes.
  EXPECT_EQ(resumed, zv::Time::frameCount());
}

TEST_F(RoutineTest, WaitForResumesOnceTheOtherRoutineHasEnded) {
  RoutineHandle walk = owner->StartRoutine(Steps("walk", 3));
  uint64_t resumed = kNotYet;
  (void)owner->StartRoutine(ResumeFrame(zv::WaitFor(walk), &resumed));
  tw.FramesUntil([&] { return !Running(walk); });
  const uint64_t walkEnded = zv::Time::frameCount();
  tw.FramesUntil([&] { return resumed != kNotYet; }, 5);
  // The range leaves open whether the waiting routine goes on in the same pass in which the other
  // one ended or in the next frame.
  EXPECT_GE(resumed, walkEnded);
  EXPECT_LE(resumed, walkEnded + 1);

  // A routine that is already over, or none at all, is no wait.
  for (RoutineHandle over : {walk, RoutineHandle{}}) {
    uint64_t at = kNotYet;
    (void)owner->StartRoutine(ResumeFrame(zv::WaitFor(over), &at));
    EXPECT_EQ(at, zv::Time::frameCount());
  }
}

Routine Parent(Routine child) {
  Journal::Add("parent begin");
  // Awaiting hands the child over to the parent, which is why it is moved. The child's body has
  // not run before this point: creating a Routine only prepares it.
  co_await std::move(child);
  Journal::Add("parent end");
}

Routine NoWaits() {
  Journal::Add("child body");
  co_return;
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAndContinuesWhenItEnds) {
  RoutineHandle h = owner->StartRoutine(Parent(Steps("child", 2)));
  // The child was created first, as the argument, yet "parent begin" comes first, because the
  // child's body starts when it is awaited.
  EXPECT_THAT(Journal::Take(), ElementsAre("parent begin", "child begin"));
  tw.FramesUntil([&] { return !Running(h); }, 10);
  // The parent sleeps through the child's two frames and continues in the frame in which the child
  // ends.
  EXPECT_THAT(Journal::Take(), ElementsAre("child 1", "child 2", "child end", "parent end"));
}

TEST_F(RoutineTest, AwaitingARoutineWithoutWaitsContinuesAtOnce) {
  RoutineHandle h = owner->StartRoutine(Parent(NoWaits()));
  // The child ends without suspending, so the parent never has to wait, and all three lines appear
  // before StartRoutine returns.
  EXPECT_THAT(Journal::Take(), ElementsAre("parent begin", "child body", "parent end"));
  EXPECT_FALSE(Running(h));
}

TEST_F(RoutineTest, AnAwaitedRoutineBelongsToTheSameOwner) {
  (void)owner->StartRoutine(Parent(Forever("child")));
  tw.Frames(2);
  owner->gameObject()->SetActive(false);
  // Ending the parent takes the child it is waiting for along. The child's loop would otherwise
  // run on without an owner.
  EXPECT_EQ(tw->routines().Count(), 0u);
  EXPECT_THAT(Journal::Matching("frame gone"), ElementsAre("child frame gone"));
}

TEST_F(RoutineTest, RoutineStartedDuringTheRoutinePassWaitsForALaterFrame) {
  uint64_t outerFrame = kNotYet, innerResumed = kNotYet;
  struct Starter {
    // A static function instead of a capturing lambda: parameters are stored in the coroutine
    // frame, while captures stay in the lambda object, which could be gone before the routine
    // resumes.
    static Routine Run(Recorder* owner, uint64_t* outer, uint64_t* inner) {
      co_await zv::NextFrame();
      *outer = zv::Time::frameCount();
      (void)owner->StartRoutine(ResumeFrame(zv::NextFrame(), inner));
    }
  };
  (void)owner->StartRoutine(Starter::Run(owner, &outerFrame, &innerResumed));
  tw.Frames(3);
  // The inner wait begins in the middle of the pass. Resuming it in that same pass would make
  // "next frame" mean the current one.
  EXPECT_EQ(innerResumed, outerFrame + 1);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesForGood) {
  GameObject* parent = tw->CreateGameObject("Parent");
  Recorder* child = AttachRecorder(tw->CreateGameObject("Child"));
  // "Child" is attached below "Parent", so it will lose its routine through its parent, with its
  // own active flag untouched.
  child->transform()->SetParent(parent->transform());
  RoutineHandle own = owner->StartRoutine(Forever("own"));
  RoutineHandle below = child->StartRoutine(Forever("below"));
  tw.Frames(1);
  Journal::Clear();

  owner->gameObject()->SetActive(false);
  parent->SetActive(false);  // ends the routines of behaviours below it too
  EXPECT_FALSE(Running(own));
  EXPECT_FALSE(Running(below));
  // For each object OnDisable runs before its routines are freed, so the handler still finds them
  // in place.
  EXPECT_THAT(Journal::Take(), ElementsAre("Owner.OnDisable", "own frame gone", "Child.OnDisable",
                                           "below frame gone"));

  owner->gameObject()->SetActive(true);
  parent->SetActive(true);
  tw.Frames(2);
  // The routines were destroyed, not paused. A behaviour that wants its routine back after
  // reactivation has to start it again.
  EXPECT_THAT(Journal::Matching("tick"), IsEmpty()) << "reactivation does not bring them back";
}

TEST_F(RoutineTest, DisablingTheBehaviourLeavesItsRoutinesRunning) {
  RoutineHandle h = owner->StartRoutine(Forever("walk"));
  // Only the behaviour is switched off; its object stays active, and the object is what decides
  // whether routines go on. The clear below drops the OnDisable line.
  owner->SetEnabled(false);
  Journal::Clear();
  tw.Frames(2);
  EXPECT_TRUE(Running(h));
  EXPECT_THAT(Journal::Take(), ElementsAre("walk tick", "walk tick"));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndFreesTheirFrames) {
  RoutineHandle h = owner->StartRoutine(Forever("walk"));
  // Destroys the component, not its object. The request takes effect at the end of the frame, so
  // the routine still gets one tick before it ends.
  tw->Destroy(owner);
  tw.Frames(1);
  EXPECT_FALSE(Running(h));
  // The order on the way out is the last tick, OnDisable, the freed frame and OnDestroy. By the
  // time OnDestroy runs, none of the routine's locals are left.
  EXPECT_THAT(Journal::Take(),
              ElementsAre("walk tick", "Owner.OnDisable", "walk frame gone", "Owner.OnDestroy"));
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOneAndStopAllOnlyThisBehavioursOwn) {
  // A second recorder on the same object, to show that stopping everything goes by behaviour and
  // not by object.
  Recorder* sibling = AttachRecorder(owner->gameObject(), [](Recorder& r) { r.Label = "2"; });
  RoutineHandle a = owner->StartRoutine(Forever("a"));
  RoutineHandle b = owner->StartRoutine(Forever("b"));
  RoutineHandle c = sibling->StartRoutine(Forever("c"));
  Journal::Clear();

  owner->StopRoutine(a);
  // A handle may outlive its routine, and stopping it again must neither journal anything nor
  // touch the routine `b`, which is still running.
  owner->StopRoutine(a);  // already over: nothing
  EXPECT_THAT(Journal::Take(), ElementsAre("a frame gone"));
  EXPECT_TRUE(Running(b));

  owner->StopAllRoutines();
  EXPECT_THAT(Journal::Take(), ElementsAre("b frame gone"));
  EXPECT_TRUE(Running(c));
  tw.Frames(1);
  // One frame is enough to show that `c` still resumes and that neither stopped routine does.
  EXPECT_THAT(Journal::Matching("tick"), ElementsAre("c tick"));
}

Routine StopsItself(Recorder* owner) {
  FrameGuard guard{"self"};
  co_await zv::NextFrame();
  Journal::Add("stopping");
  // The routine is executing here, so its frame cannot be destroyed yet. It is freed once it
  // suspends at the next wait, which is why "after stop" is still journaled and "never" is not.
  owner->StopAllRoutines();
  Journal::Add("after stop");
  co_await zv::NextFrame();
  Journal::Add("never");
}

TEST_F(RoutineTest, RoutineThatStopsItselfRunsOnToItsNextWaitAndEndsThere) {
  RoutineHandle h = owner->StartRoutine(StopsItself(owner));
  // The stop happens in the first of these frames. The other two would let a routine that survived
  // it reach "never".
  tw.Frames(3);
  EXPECT_FALSE(Running(h));
  EXPECT_THAT(Journal::Take(), ElementsAre("stopping", "after stop", "self frame gone"));
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectWarnsAndRunsNothing) {
  zv::LogCapture log;
  owner->gameObject()->SetActive(false);
  // Drops the OnDisable line, so that anything in the journal afterwards could only come from the
  // routine's body.
  Journal::Clear();
  RoutineHandle h = owner->StartRoutine(Steps("walk", 1));
  EXPECT_FALSE(Running(h));
  EXPECT_THAT(Journal::Lines(), IsEmpty());
  EXPECT_TRUE(log.Has(zv::LogLevel::Warning,
                      "Routine couldn't be started because the object 'Owner' is inactive"))
      << log.Dump();
}

TEST_F(RoutineTest, StartingByNameUsesTheRegisteredRoutineAndWarnsOnUnknownNames) {
  zv::LogCapture log;
  RoutineHandle blink = owner->StartRoutine("Blink");
  // A routine started by name runs up to its first wait at once, just like one passed directly.
  EXPECT_THAT(Journal::Take(), ElementsAre("Owner.Blink"));
  tw.Frames(1);
  EXPECT_THAT(Journal::Take(), ElementsAre("Owner.Blinked"));
  EXPECT_FALSE(Running(blink));

  RoutineHandle none = owner->StartRoutine("Wink");
  // An unknown name gives back a default handle, which callers can pass to WaitFor or IsRunning
  // like one whose routine is over.
  EXPECT_EQ(none, RoutineHandle{});
  EXPECT_TRUE(
      log.Has(zv::LogLevel::Warning, "Routine 'Wink' is not a routine of TestRecorder on 'Owner'"))
      << log.Dump();
}

Routine Throws() {
  // The wait moves the throw into the scheduler's pass. The exception must be caught there, or it
  // would escape through the frame loop.
  co_await zv::NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
  zv::LogCapture log;
  RoutineHandle h = owner->StartRoutine(Throws());
  tw.Frames(2);
  EXPECT_FALSE(Running(h));
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "Routine stopped by an exception: boom")) << log.Dump();
}

// Many routines started from inside a resume, beyond the room the scheduler had, while the one
// starting them is in the middle of its own resume: every one keeps its own wait.
TEST_F(RoutineTest, RoutinesStartedInBulkFromInsideOneEachKeepTheirWait) {
  constexpr int kStarted = 300;
  std::vector<uint64_t> resumed(kStarted, kNotYet);
  uint64_t starterFrame = kNotYet, starterResumed = kNotYet;
  struct Starter {
    static Routine Run(Recorder* owner, std::vector<uint64_t>* resumed, uint64_t* frame,
                       uint64_t* after) {
      co_await zv::NextFrame();
      *frame = zv::Time::frameCount();
      // Each routine keeps a pointer to its element of the vector. That is sound because the
      // vector got its full size up front and does not grow while they wait.
      for (uint64_t& r : *resumed) (void)owner->StartRoutine(ResumeFrame(zv::NextFrame(), &r));
      // The starter's own wait begins after the 300 others were added, so its entry must have
      // survived the scheduler making room for them.
      co_await zv::Seconds(0.1);
      *after = zv::Time::frameCount();
    }
  };
  (void)owner->StartRoutine(Starter::Run(owner, &resumed, &starterFrame, &starterResumed));
  tw.Frames(10);
  ASSERT_NE(starterFrame, kNotYet);
  for (int i = 0; i < kStarted; ++i) EXPECT_EQ(resumed[i], starterFrame + 1) << "routine " << i;
  // 0.1 s is 6 frames, counted from the frame in which the starter did its work. The ten frames
  // run above cover it.
  EXPECT_EQ(starterResumed, starterFrame + 6);
  EXPECT_EQ(tw->routines().Count(), 0u);
}

// Journals each frame it resumes in as "<name> @<frames since start>", through a list of waits.
Routine Timeline(std::string name, uint64_t start) {
  // Capturing by reference works here because the lambda and the parameters it uses live in the
  // same coroutine frame and end together.
  auto mark = [&] { Journal::Add(name + " @" + std::to_string(zv::Time::frameCount() - start)); };
  co_await zv::Seconds(0.05);
  mark();
  co_await zv::NextFrame();
  mark();
  int checks = 0;
  // The first check happens in the frame in which the wait begins, so the fourth comes three
  // frames later. Beginning in frame 4, the checks fall in frames 4, 5, 6 and 7.
  co_await zv::Until([&checks] { return ++checks == 4; });
  mark();
  co_await zv::RealSeconds(0.1);
  mark();
}

// Routines that end or are stopped before and after a waiting one, in the same pass and between
// passes, leave its waits exactly as they were.
TEST_F(RoutineTest, RoutinesEndingAroundAWaitingOneLeaveItsWaitsAlone) {
  const uint64_t start = zv::Time::frameCount();
  RoutineHandle before = owner->StartRoutine(Forever("before"));
  (void)owner->StartRoutine(Steps("short", 1));
  (void)owner->StartRoutine(Timeline("line", start));
  struct Stopper {
    // `b` comes as a pointer because the routine it names is started after this one. The handle is
    // filled in by the time it is read, in frame 3.
    static Routine Run(Recorder* owner, RoutineHandle a, const RoutineHandle* b) {
      // 0.04 s is 2.4 frames, so the wait is over in the third.
      co_await zv::Seconds(0.04);  // frame 3, after the timeline has resumed in it
      owner->StopRoutine(a);
      owner->StopRoutine(*b);
    }
  };
  RoutineHandle after;  // later in the frame's pass than the one stopping it
  (void)owner->StartRoutine(Stopper::Run(owner, before, &after));
  // The starting order decides the order within a pass: "before", "line", the stopper and then
  // "after". The tick counts below depend on it.
  after = owner->StartRoutine(Forever("after"));
  tw.Frames(20);
  // 3 frames of 1/60 s, one more, the fourth check (the first is at once), then 6 real frames.
  EXPECT_THAT(Journal::Matching("line"), ElementsAre("line @3", "line @4", "line @7", "line @13"));
  EXPECT_THAT(Journal::Matching("frame gone"),
              ElementsAre("before frame gone", "after frame gone"));
  // "before" comes ahead of the stopper in the pass, so it has already ticked in frame 3 when it
  // is stopped, which makes three ticks.
  EXPECT_THAT(Journal::Matching("before tick"),
              ElementsAre("before tick", "before tick", "before tick"));
  EXPECT_THAT(Journal::Matching("after tick"), ElementsAre("after tick", "after tick"))
      << "stopped earlier in the pass it would have resumed in";
  EXPECT_EQ(tw->routines().Count(), 0u);
}

// A condition that stops its own routine, and one that starts another: the routine that stopped
// does not go on, and the one started waits for a later frame.
TEST_F(RoutineTest, ConditionsThatStopOrStartRoutinesAreSafe) {
  RoutineHandle self;
  bool stopNow = false;
  // The lambda captures nothing and gets everything as parameters, since the lambda object is gone
  // after this statement while the routine lives on. `self` is assigned when StartRoutine returns,
  // so the first check must not use it; `stopNow` is still false then.
  self = owner->StartRoutine([](Recorder* o, RoutineHandle* h, bool* now) -> Routine {
    FrameGuard guard{"stopper"};
    co_await zv::Until([=] {
      // Stops the routine from within its own check and then reports true. The stop has to win
      // over the true result, or the body would go on after being stopped.
      if (*now) o->StopRoutine(*h);
      return *now;
    });
    Journal::Add("stopper went on");
  }(owner, &self, &stopNow));
  uint64_t started = kNotYet, startedIn = kNotYet;
  (void)owner->StartRoutine([](Recorder* o, uint64_t* in, uint64_t* at) -> Routine {
    // The lambda is mutable because it counts its own checks. The second check runs inside the
    // pass, so the new routine is added while the scheduler is going through its list.
    co_await zv::Until([=, checks = 0]() mutable {
      if (++checks < 2) return false;  // the first check is at the start, outside the pass
      *in = zv::Time::frameCount();
      (void)o->StartRoutine(ResumeFrame(zv::NextFrame(), at));
      return true;
    });
  }(owner, &startedIn, &started));
  // In this frame the second condition starts its routine. The stop is requested only afterwards,
  // so the two cases do not fall into the same pass.
  tw.Frames(1);
  stopNow = true;
  tw.Frames(2);
  // One line is expected: the frame was freed, and "stopper went on" was not reached.
  EXPECT_THAT(Journal::Matching("stopper"), ElementsAre("stopper frame gone"));
  EXPECT_FALSE(Running(self));
  EXPECT_EQ(started, startedIn + 1);
}

// A routine that has waited on a condition and then waits frame by frame: the condition, gone
// with its awaiter, is never checked again.
TEST_F(RoutineTest, FrameWaitsAfterAConditionDoNotCheckItAgain) {
  int checks = 0, frames = 0;
  bool open = false;
  (void)owner->StartRoutine([](const bool* open, int* checks, int* frames) -> Routine {
    // The condition and its captures belong to the awaiter, which is gone once the wait is over.
    // Calling it again later would use a dead object.
    co_await zv::Until([=] {
      ++*checks;
      return *open;
    });
    for (;;) {
      co_await zv::NextFrame();
      ++*frames;
    }
  }(&open, &checks, &frames));
  tw.Frames(2);
  open = true;
  tw.Frames(1);
  // One check at the start, two while closed and one that finds it open make 4. In that last frame
  // the routine goes straight on to its first frame wait, so `frames` is still 0.
  ASSERT_EQ(checks, 4);  // at the start, then once a frame
  tw.Frames(3);
  EXPECT_EQ(checks, 4);
  // Three more frames give three resumes, so the loop kept its pace while the count of checks
  // stood still.
  EXPECT_EQ(frames, 3);
}

// The scheduler keeps only the low bits of the frame a wait began in: waits go on resuming once a
// frame, and never twice in one, as the frame count passes 2^32.
TEST_F(RoutineTest, FrameWaitsKeepTheirPaceAcrossTheFrameCountsLowWordWrapping) {
  // A scheduler of its own, on a time state the test can set freely. The world's frame count could
  // not be brought near 2^32 by running frames.
  zv::TimeState time;
  time.frame = (uint64_t{1} << 32) - 2;
  // The scheduler follows `time` by reference: the loop below changes the frame there and then
  // ticks. `time` is declared first so that it outlives the scheduler.
  zv::RoutineScheduler scheduler(time);
  int resumes = 0;
  (void)scheduler.Start(owner, [](int* n) -> Routine {
    for (;;) {
      co_await zv::NextFrame();
      ++*n;
    }
  }(&resumes));
  // The first row is the frame the wait began in, so nothing resumes. Repeated rows tick twice in
  // one frame and must not resume again. The jump to 3 * 2^32 brings back the low word 0, already
  // seen at 2^32, but the last wait began at low word 1, so it counts as a new frame.
  const struct {
    uint64_t frame;
    int resumes;
  } passes[] = {{time.frame, 0},         {(uint64_t{1} << 32) - 1, 1}, {uint64_t{1} << 32, 2},
                {uint64_t{1} << 32, 2},  {(uint64_t{1} << 32) + 1, 3}, {uint64_t{3} << 32, 4},
                {(uint64_t{3} << 32), 4}};
  for (const auto& p : passes) {
    time.frame = p.frame;
    scheduler.Tick();
    EXPECT_EQ(resumes, p.resumes) << "frame " << p.frame;
  }
}

}  // namespace

// Quitting mid-level switches objects off, and their handlers may still ask for routines. The
// warning is for a level author's mistake during play, not for the game shutting down.
TEST(RoutineTeardownTest, RoutinesAskedForWhileTheWorldGoesAwayAreDroppedWithoutAWarning) {
  // Declared outside the inner block, so it is still capturing while the world is destroyed at the
  // block's end.
  zv::LogCapture log;
  {
    TestWorld tw;
    AttachRecorder(tw->CreateGameObject("Owner"), [](Recorder& r) {
      // Teardown switches the object off, and this handler then asks for a routine on an inactive
      // object. During play that request would log the warning counted below.
      r.onDisable = [](Recorder& self) { self.StartRoutine(Steps("late", 1)); };
    });
    // Lets the object wake and run before teardown.
    tw.Frames(1);
  }
  EXPECT_EQ(log.Count(zv::LogLevel::Warning,
                      "Routine couldn't be started because the object 'Owner' is inactive"),
            0)
      << log.Dump();
}
