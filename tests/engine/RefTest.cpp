// Ref<T>: a handle that reads as none once its target is destroyed, whether at once or at the end
// of the frame, and never resolves to whatever object reuses the slot later.

#include "platform/engine/Ref.h"

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using zv::GameObject;
using zv::Ref;
using zvtest::AttachRecorder;
using zvtest::Recorder;
using zvtest::TestWorld;

class RefTest : public ::testing::Test {
 protected:
  TestWorld tw;
};

TEST_F(RefTest, NoneByDefaultAndFromNullptr) {
  // Three ways to get an empty handle: by default, from the nullptr literal and from a typed null
  // pointer. All must compare equal to nullptr and to each other.
  const Ref<GameObject> refs[] = {Ref<GameObject>(), Ref<GameObject>(nullptr),
                                  Ref<GameObject>(static_cast<GameObject*>(nullptr))};
  for (const auto& r : refs) {
    EXPECT_FALSE(r);
    EXPECT_EQ(r.Get(), nullptr);
    EXPECT_TRUE(r == nullptr);
    EXPECT_TRUE(r == Ref<GameObject>());
  }
}

TEST_F(RefTest, ImmediateDestroyMakesObjectAndComponentRefsNoneAtOnce) {
  GameObject* o = tw->CreateGameObject("Crate");
  Recorder* r = AttachRecorder(o);
  Ref<GameObject> object(o);
  Ref<Recorder> component(r);
  // A handle to a derived component converts to one for its base class and follows the same
  // target, so it must empty together with the others.
  Ref<zv::Component> asBase(component);
  ASSERT_EQ(object.Get(), o);
  ASSERT_EQ(asBase.Get(), r);

  // The handles are checked with no frame in between: an immediate destroy does not wait for the
  // end of the frame.
  tw->DestroyImmediate(o);
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(asBase);
  EXPECT_TRUE(component == nullptr);
}

TEST_F(RefTest, DeferredDestroyStaysReadableUntilTheEndOfTheFrame) {
  GameObject* victim = tw->CreateGameObject("Victim");
  Ref<GameObject> ref(victim);
  bool readableInLateUpdate = false;
  AttachRecorder(tw->CreateGameObject("Killer"), [&](Recorder& r) {
    r.onUpdate = [&](Recorder& self) {
      // The object is destroyed in the middle of a frame, from Update. LateUpdate of the same
      // frame then looks through the same handle, and the frame's end is what empties it.
      if (ref) self.world().Destroy(ref.Get());
    };
    r.onLateUpdate = [&](Recorder&) { readableInLateUpdate = ref.Get() == victim; };
  });
  tw.Frames(1);  // Killer starts here, so its first Update is in this frame
  EXPECT_TRUE(readableInLateUpdate) << "a deferred destroy leaves the object until end of frame";
  EXPECT_FALSE(ref) << "and it is gone once the frame is over";
}

TEST_F(RefTest, DeferredDestroyBetweenFramesIsFlushedByTheNextFrame) {
  GameObject* o = tw->CreateGameObject("Crate");
  Ref<GameObject> ref(o);
  // No frame is running here, so the request stays queued and the object remains readable until
  // the next frame has run.
  tw->Destroy(o);
  tw->Destroy(o);  // twice is harmless
  EXPECT_EQ(ref.Get(), o);
  tw.Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(RefTest, DestroyingAParentTakesItsChildrenAndTheirComponents) {
  tw.Load({{{"name", "Cart"},
            {"children",
             {{{"name", "Wheel"},
               {"components", {{{"type", "TestRecorder"}}}},
               {"children", {{{"name", "Bolt"}}}}}}}},
           {{"name", "Bystander"}}});
  Ref<GameObject> wheel(tw.Find("Cart/Wheel"));
  Ref<GameObject> bolt(tw.Find("Cart/Wheel/Bolt"));
  Ref<Recorder> wheelRecorder(tw.Get<Recorder>("Cart/Wheel"));
  Ref<GameObject> bystander(tw.Find("Bystander"));

  // Only the top object is named. Handles two levels down, and one to a component, must empty as
  // well, while the unrelated root stays.
  tw->Destroy(tw.Find("Cart"));
  tw.Frames(1);
  EXPECT_FALSE(wheel);
  EXPECT_FALSE(bolt);
  EXPECT_FALSE(wheelRecorder);
  EXPECT_TRUE(bystander);
}

TEST_F(RefTest, DestroyingOneComponentLeavesItsObject) {
  GameObject* o = tw->CreateGameObject("Crate");
  Ref<Recorder> first(AttachRecorder(o, [](Recorder& r) { r.Label = "first"; }));
  Ref<Recorder> second(AttachRecorder(o, [](Recorder& r) { r.Label = "second"; }));
  tw->Destroy(first.Get());
  // GetComponent returns the first match, so this shows that the doomed component is still
  // attached and still found ahead of the second.
  EXPECT_EQ(o->GetComponent<Recorder>(), first.Get()) << "still there until the frame ends";
  tw.Frames(1);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  // With the first one gone, the same lookup moves on to the second. The object itself was not
  // destroyed.
  EXPECT_EQ(o->GetComponent<Recorder>(), second.Get());
  EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);
}

TEST_F(RefTest, ARefNeverResolvesToTheObjectThatReusesItsSlot) {
  Ref<GameObject> old(tw->CreateGameObject("Old"));
  // Read before the destroy, because afterwards the handle no longer leads to an object that could
  // be asked.
  const uint32_t slot = old.Get()->HandleIndex();
  tw->DestroyImmediate(old.Get());
  // The freed slot is the next one handed out; only the generation tells the two apart.
  GameObject* fresh = tw->CreateGameObject("Fresh");
  // Without the slot being reused the checks below would pass for the wrong reason, so the test
  // stops here if it was not.
  ASSERT_EQ(fresh->HandleIndex(), slot);
  EXPECT_FALSE(old);
  EXPECT_FALSE(old == Ref<GameObject>(fresh));
  EXPECT_EQ(Ref<GameObject>(fresh).Get(), fresh);
}

TEST_F(RefTest, RefsToOneTargetStayEqualAfterItDies) {
  GameObject* o = tw->CreateGameObject("Crate");
  Ref<GameObject> a(o), b(o);
  Ref<GameObject> other(tw->CreateGameObject("Other"));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == other);
  tw->DestroyImmediate(o);
  // Two dead handles still compare equal because they were made for the same target, and both
  // count as nullptr too. Code that compares handles must not take equality as a sign that the
  // target is alive.
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == nullptr);
  // Reset forgets the old target, leaving a handle equal to a default one.
  a.Reset();
  EXPECT_TRUE(a == Ref<GameObject>());
}

}  // namespace
