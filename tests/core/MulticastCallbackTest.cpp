// MulticastCallback: call order, removal of the last equal entry, snapshot semantics while
// invoking, and targets destroyed before or during an invocation.

#include "core/MulticastCallback.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"
#include "support/TestWorld.h"

namespace {

using game::MulticastCallback;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by all targets, so it records the order of calls across different objects.
std::vector<std::string> calls;

// A plain (non-engine) target with two methods and an optional side effect.
struct Listener {
  std::string name;
  // Runs after the hit is recorded, so a handler's own entry comes before those of any calls it
  // sets off.
  std::function<void()> then;
  void Hit() {
    calls.push_back(name + ".Hit");
    if (then) then();
  }
  void Miss() { calls.push_back(name + ".Miss"); }
};

// An engine-object target: liveness comes from its handle.
struct Watcher : zv::Behaviour {
  std::function<void()> then;
  void Hit() {
    calls.push_back(name() + ".Hit");
    if (then) then();
  }
};

// Each use builds a fresh callback. Add and Remove can still be paired this way because equality
// depends on the target and method, not on the callback object.
auto Hit(Listener& l) {
  return MulticastCallback::Make<&Listener::Hit>(&l);
}
auto Miss(Listener& l) {
  return MulticastCallback::Make<&Listener::Miss>(&l);
}
auto Hit(Watcher* w) {
  return MulticastCallback::Make<&Watcher::Hit>(w);
}

class MulticastCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  // Clears the journal first and returns a copy, so a result holds one invocation only. Handlers
  // that invoke again call cb.Invoke() directly, as this helper would wipe the entries of the
  // outer invocation.
  std::vector<std::string> Invoke() {
    calls.clear();
    cb.Invoke();
    return calls;
  }

  MulticastCallback cb;
  Listener x{"x", {}}, y{"y", {}}, z{"z", {}};
};

TEST_F(MulticastCallbackTest, EmptyListDoesNothing) {
  EXPECT_TRUE(cb.empty());
  EXPECT_THAT(Invoke(), IsEmpty());
  cb.Remove(Hit(x));
  EXPECT_TRUE(cb.empty());
}

TEST_F(MulticastCallbackTest, CallsEveryEntryInTheOrderAddedDuplicatesIncluded) {
  cb.Add(Hit(y));
  cb.Add(Hit(x));
  cb.Add(Miss(y));
  cb.Add(Hit(y));
  EXPECT_EQ(cb.size(), 4u);
  EXPECT_THAT(Invoke(), ElementsAre("y.Hit", "x.Hit", "y.Miss", "y.Hit"));
}

TEST_F(MulticastCallbackTest, RemoveTakesOutTheLastEqualEntryOnly) {
  cb.Add(Hit(x));
  cb.Add(Hit(y));
  cb.Add(Hit(x));
  cb.Add(Miss(x));
  // Of x.Hit, y.Hit, x.Hit, x.Miss this takes the third. Removing the first instead would leave
  // y.Hit in front of x.Hit.
  cb.Remove(Hit(x));
  EXPECT_THAT(Invoke(), ElementsAre("x.Hit", "y.Hit", "x.Miss"));
  cb.Remove(Hit(x));
  EXPECT_THAT(Invoke(), ElementsAre("y.Hit", "x.Miss"));
}

TEST_F(MulticastCallbackTest, RemoveNeedsTheSameTargetAndTheSameMethod) {
  cb.Add(Hit(x));
  cb.Add(Miss(y));
  cb.Remove(Miss(x));  // same target, other method
  cb.Remove(Hit(y));   // same method, other target
  EXPECT_THAT(Invoke(), ElementsAre("x.Hit", "y.Miss"));
  cb.Remove(Hit(x));
  cb.Remove(Miss(y));
  EXPECT_TRUE(cb.empty());
  EXPECT_EQ(cb.size(), 0u);
  EXPECT_THAT(Invoke(), IsEmpty());
}

TEST_F(MulticastCallbackTest, ChangesMadeWhileInvokingTakeEffectFromTheNextInvocation) {
  x.then = [&] {
    cb.Remove(Hit(y));  // still called this time
    cb.Add(Hit(z));     // not called this time
    cb.Remove(Hit(x));  // itself
    x.then = nullptr;
  };
  cb.Add(Hit(x));
  cb.Add(Hit(y));
  EXPECT_THAT(Invoke(), ElementsAre("x.Hit", "y.Hit"));
  // The handler's changes now show: x and y are gone and z, added during the last invocation, is
  // the only entry.
  EXPECT_THAT(Invoke(), ElementsAre("z.Hit"));
}

TEST_F(MulticastCallbackTest, ClearingTheListFromAHandlerStillFinishesThisInvocation) {
  x.then = [&] {
    cb.Remove(Hit(x));
    cb.Remove(Hit(y));
    cb.Remove(Hit(z));
  };
  cb.Add(Hit(x));
  cb.Add(Hit(y));
  cb.Add(Hit(z));
  EXPECT_THAT(Invoke(), ElementsAre("x.Hit", "y.Hit", "z.Hit"));
  // The removals did reach the list itself; the invocation finished over the entries it had
  // started with.
  EXPECT_TRUE(cb.empty());
}

TEST_F(MulticastCallbackTest, AHandlerInvokingAgainSeesTheListAsItIsThen) {
  // The nested invocation walks the list x changed; the outer one carries on over the list it
  // began with, although the nested one was the last to hold it.
  int depth = 0;
  x.then = [&] {
    // Stops the recursion at the nested call. The outer x.Hit changes the list to x, z and invokes
    // it, giving x.Hit and z.Hit, then the outer invocation goes on to y.
    if (depth++ > 0) return;
    cb.Remove(Hit(y));
    cb.Add(Hit(z));
    cb.Invoke();
    cb.Remove(Hit(z));
  };
  cb.Add(Hit(x));
  cb.Add(Hit(y));
  EXPECT_THAT(Invoke(), ElementsAre("x.Hit", "x.Hit", "z.Hit", "y.Hit"));
  // Both y and z were removed by the handler, so x is left alone, and its depth is past 0, so it
  // changes nothing more.
  EXPECT_THAT(Invoke(), ElementsAre("x.Hit"));
}

class MulticastCallbackTargetTest : public MulticastCallbackTest {
 protected:
  Watcher* Make(const std::string& name) {
    return tw->CreateGameObject(name)->AddComponent<Watcher>();
  }
  // As a member of the derived class this world is destroyed before cb, so the list briefly
  // outlives its targets. Entries must therefore not need a live target to be destroyed.
  zvtest::TestWorld tw;
};

TEST_F(MulticastCallbackTargetTest, DestroyedTargetIsSkipped) {
  Watcher* a = Make("a");
  Watcher* b = Make("b");
  cb.Add(Hit(a));
  cb.Add(Hit(x));
  cb.Add(Hit(b));
  tw->DestroyImmediate(a->gameObject());
  EXPECT_THAT(Invoke(), ElementsAre("x.Hit", "b.Hit"));
  EXPECT_EQ(cb.size(), 3u) << "skipped, not removed";
}

TEST_F(MulticastCallbackTargetTest, TargetDestroyedByAnEarlierHandlerIsSkippedInTheSameInvocation) {
  Watcher* a = Make("a");
  Watcher* b = Make("b");
  // Here b dies after the invocation has begun but before its turn, so liveness has to be checked
  // right before each call and not once at the start.
  a->then = [&] { tw->DestroyImmediate(b); };
  cb.Add(Hit(a));
  cb.Add(Hit(b));
  cb.Add(Hit(y));
  EXPECT_THAT(Invoke(), ElementsAre("a.Hit", "y.Hit"));
}

TEST_F(MulticastCallbackTargetTest, ANewObjectInTheDeadTargetsSlotIsNotCalled) {
  Watcher* a = Make("a");
  cb.Add(Hit(a));
  tw->DestroyImmediate(a->gameObject());
  Make("reused");  // likely takes the freed handle slot, maybe even the address
  // The new Watcher was never added. A call here would mean that the old entry was matched by slot
  // or address alone.
  EXPECT_THAT(Invoke(), IsEmpty());
}

TEST_F(MulticastCallbackTargetTest, RunsOfOneKindKeepTheOrderAroundDeadTargetsAndOtherKinds) {
  Watcher* a = Make("a");
  Watcher* b = Make("b");
  Watcher* c = Make("c");
  Watcher* d = Make("d");
  c->then = [&] { tw->DestroyImmediate(d); };
  // Nine entries mixing both target types and both Listener methods, with a and b added twice, so
  // that neighbours of the same kind form runs of different lengths.
  for (const auto& e : {Hit(a), Hit(b), Hit(c), Hit(d), Hit(x), Hit(a), Miss(x), Hit(y), Hit(b)}) {
    cb.Add(e);
  }
  // Here b is dead before the invocation and d dies during it, through c. That skips both entries
  // of b and the one of d, leaving six of the nine in their original order.
  tw->DestroyImmediate(b);
  EXPECT_THAT(Invoke(), ElementsAre("a.Hit", "c.Hit", "x.Hit", "a.Hit", "x.Miss", "y.Hit"));
}

}  // namespace
