// The engine's object copy: the copied hierarchy and values, references redirected into the copy,
// waking only once every value is in place, and the awkward cases (a copy placed inside its own
// original, a component type that cannot be copied).

#include "platform/engine/Instantiate.h"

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
using ::testing::IsEmpty;
using zv::GameObject;
using zvtest::Journal;
using zvtest::Recorder;
using zvtest::TestWorld;
using Json = nlohmann::json;

// A small rig: a root with a recorder whose references point inside (its child, the child's
// recorder, a call on the child) and outside (a recorder elsewhere, a call on it); the child is
// inactive and carries a disabled recorder; a holder elsewhere to copy under.
const Json kRig = Json::parse(R"([
  { "name": "Rig", "tag": "Player", "layer": "Props",
    "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [{ "type": "TestRecorder", "Label": "top", "Count": 7, "Speed": 2.5,
                     "Flag": true, "Offset": [1, 0, 0], "Mode": "Loud", "Numbers": [4, 5],
                     "Target": { "ref": "Rig/Hand" },
                     "Peer": { "ref": "Outside" },
                     "OnFire": [{ "ref": "Rig/Hand", "component": "TestRecorder", "call": "Ping" },
                                { "ref": "Outside", "component": "TestRecorder",
                                  "call": "Ping" }] }],
    "children": [{ "name": "Hand", "active": false, "position": [0, 1, 0],
                   "components": [{ "type": "TestRecorder", "enabled": false,
                                    "Peer": { "ref": "Rig" } }] }] },
  { "name": "Outside", "components": [{ "type": "TestRecorder" }] },
  { "name": "Holder", "position": [10, 0, 0] }
])");

class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading wakes the active recorders, and they journal it. Clearing afterwards leaves just the
    // lines caused by the copy.
    tw.Load(kRig);
    Journal::Clear();
  }
  TestWorld tw;
};

TEST_F(InstantiateTest, CopiesTheHierarchyWithItsFlagsPosesAndFieldValues) {
  GameObject* rig = tw.Find("Rig");
  GameObject* copy = zv::Instantiate(*rig, tw.Find("Holder")->transform());
  ASSERT_NE(copy, nullptr);

  EXPECT_EQ(copy->Path(), "Holder/Rig(Clone)");
  EXPECT_EQ(copy->tag, "Player");
  // The content gives the layer by name, "Props"; the object holds it as the index 2.
  EXPECT_EQ(copy->layer, 2);
  EXPECT_EQ(copy->transform()->localPosition, glm::vec3(1, 2, 3)) << "the local pose is kept";
  EXPECT_EQ(copy->transform()->localScale, glm::vec3(2, 2, 2));
  // Compared with a tolerance, because an angle worked out from a rotation need not come back as
  // exactly 90.
  EXPECT_NEAR(copy->transform()->localEulerAngles().y, 90.0f, 1e-3f);
  // The holder stands at (10, 0, 0) without rotation or scale, so the copy's unchanged local
  // position (1, 2, 3) lands at (11, 2, 3) in the world. Keeping the world pose instead would have
  // changed the local position checked above.
  EXPECT_EQ(copy->transform()->position(), glm::vec3(11, 2, 3));

  auto* top = copy->GetComponent<Recorder>();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Label, "top");
  EXPECT_EQ(top->Count, 7);
  EXPECT_EQ(top->Speed, 2.5f);
  EXPECT_TRUE(top->Flag);
  EXPECT_EQ(top->Offset, glm::vec3(1, 0, 0));
  EXPECT_EQ(top->Mode, zvtest::RecorderMode::Loud);
  EXPECT_THAT(top->Numbers, ElementsAre(4, 5));

  ASSERT_EQ(copy->transform()->childCount(), 1);
  GameObject* hand = copy->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(hand->name, "Hand") << "only the top object is marked as a clone";
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(hand->transform()->localPosition, glm::vec3(0, 1, 0));
  ASSERT_NE(hand->GetComponent<Recorder>(), nullptr);
  // The component's own enabled flag is copied apart from the object's active flag. Both are off
  // in the original, and checking one would not cover the other.
  EXPECT_FALSE(hand->GetComponent<Recorder>()->enabled());

  EXPECT_EQ(rig->transform()->childCount(), 1) << "the original is untouched";
  EXPECT_EQ(rig->name, "Rig");
}

TEST_F(InstantiateTest, ReferencesIntoTheCopiedSubtreePointAtTheCopiesOthersKeepTheirTarget) {
  GameObject* rig = tw.Find("Rig");
  auto* original = rig->GetComponent<Recorder>();
  int listened = 0;
  // A listener added in code, unlike the two calls in OnFire that come from the content. It lets
  // the test tell which of the two kinds a copy takes along.
  original->OnFire.AddListener([&] { ++listened; });

  GameObject* copy = zv::Instantiate(*rig);
  auto* top = copy->GetComponent<Recorder>();
  GameObject* hand = copy->transform()->GetChild(0)->gameObject();
  auto* handRecorder = hand->GetComponent<Recorder>();

  EXPECT_EQ(top->Target.Get(), hand);
  // "Outside" is not part of the copied subtree, so the copy shares this target with the original.
  EXPECT_EQ(top->Peer.Get(), tw.Get<Recorder>("Outside"));
  // This reference points from a child to its parent's component, so it can be redirected only if
  // the copied top is already known when the child's fields are settled.
  EXPECT_EQ(handRecorder->Peer.Get(), top) << "a child's reference up to the copied top";
  ASSERT_EQ(top->OnFire.calls.size(), 2u);
  // The two calls are redirected one by one: the first target lies inside the rig and becomes the
  // copied hand, the second lies outside and stays.
  EXPECT_EQ(top->OnFire.calls[0].target.Get(), hand);
  EXPECT_EQ(top->OnFire.calls[1].target.Get(), tw.Find("Outside"));
  EXPECT_EQ(top->OnFire.listenerCount(), 0u) << "run-time listeners stay with the original";

  EXPECT_EQ(original->Target.Get(), tw.Find("Rig/Hand")) << "the original still points at its own";
  // Firing the copy must not reach the listener that was added to the original's event.
  top->Fire();
  EXPECT_EQ(listened, 0);
}

TEST_F(InstantiateTest, WakesAtOnceWithItsValuesInPlaceAndAnInactiveCopyStaysAsleep) {
  GameObject* rig = tw.Find("Rig");
  zv::Instantiate(*rig);
  // The label is a copied field: seeing it in Awake shows the values came first.
  EXPECT_THAT(Journal::Take(), ElementsAre("Rig(Clone):top.Awake", "Rig(Clone):top.OnEnable"))
      << "the inactive child and its disabled recorder do not wake";

  // Switching the original off journals its own OnDisable, hence the clear before the copy is
  // made.
  rig->SetActive(false);
  Journal::Clear();
  GameObject* asleep = zv::Instantiate(*rig);
  // The copy takes over the original's inactive flag, which is why nothing wakes yet. Awake is put
  // off until the copy is first activated, and by then the label is in place as well.
  EXPECT_FALSE(asleep->activeSelf());
  EXPECT_THAT(Journal::Lines(), IsEmpty());
  asleep->SetActive(true);
  EXPECT_THAT(Journal::Take(), ElementsAre("Rig(Clone):top.Awake", "Rig(Clone):top.OnEnable"));
}

TEST_F(InstantiateTest, ACopyPlacedInsideItsOwnOriginalCopiesTheOriginalSubtreeOnce) {
  GameObject* rig = tw.Find("Rig");
  // The copy becomes a child of the very object being copied. If the children were walked while
  // the copy was already among them, the copy would end up containing itself.
  GameObject* copy = zv::Instantiate(*rig, rig->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Path(), "Rig/Rig(Clone)");
  // The original now has "Hand" and the copy as its children, while the copy has just its own
  // "Hand".
  EXPECT_EQ(rig->transform()->childCount(), 2);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name, "Hand");
}

TEST_F(InstantiateTest, TheComponentFormReturnsTheCopysMatchingComponent) {
  auto* handRecorder = tw.Get<Recorder>("Rig/Hand");
  // Passing a component copies its whole object, children included, and returns the component on
  // the copy that corresponds to the one passed.
  Recorder* copy = zv::Instantiate(*handRecorder, tw.Find("Holder")->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, handRecorder);
  EXPECT_EQ(copy->gameObject()->Path(), "Holder/Hand(Clone)");
  // Here the copy starts at "Hand", so the reference to "Rig" leads out of the copied subtree and
  // keeps the original target. When the whole rig is copied, the same field is redirected.
  EXPECT_EQ(copy->Peer.Get(), tw.Get<Recorder>("Rig")) << "outside the copied subtree now";

  // The component form also takes a transform, and it brings the rest of the object along.
  zv::Transform* t = zv::Instantiate(*tw.Find("Rig")->transform());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->gameObject()->name, "Rig(Clone)");
}

// A behaviour that no content can name, so the copy cannot make one.
class Unnamed : public zv::Behaviour {};

TEST_F(InstantiateTest, AComponentOfAnUnregisteredTypeIsLeftOutWithAWarning) {
  GameObject* rig = tw.Find("Rig");
  // Adding the component in code needs no registration, so an object can carry a type that the
  // copy is unable to create.
  rig->AddComponent<Unnamed>();
  // Capturing begins after the component is added, so the single entry expected below comes from
  // the copy.
  zv::LogCapture log;
  GameObject* copy = zv::Instantiate(*rig);
  EXPECT_EQ(copy->GetComponent<Unnamed>(), nullptr);
  EXPECT_NE(copy->GetComponent<Recorder>(), nullptr) << "the rest is copied";
  // Exactly one entry: the registered components must copy without a message. The assertion also
  // guards the indexing that follows.
  ASSERT_EQ(log.Entries().size(), 1u) << log.Dump();
  EXPECT_EQ(log.Entries()[0].level, zv::LogLevel::Warning);
  EXPECT_THAT(log.Entries()[0].text, ::testing::HasSubstr("Rig has a "));
  EXPECT_THAT(log.Entries()[0].text, ::testing::HasSubstr("cannot be copied"));
}

}  // namespace
