// The per-frame tick lists: who is updated in a frame when components are disabled, enabled or
// destroyed by another component's Update.

#include "platform/engine/TickList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using zvtest::AttachRecorder;
using zvtest::Journal;
using zvtest::Recorder;
using zvtest::TestWorld;

// Three recorders that have already had their Start, so update order A, B, C is settled before a
// test body runs.
class TickListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"A", "B", "C"}) {
      // The first letter picks the slot: "B" gives 'B' - 'A' = 1, so r[0], r[1] and r[2] are A, B
      // and C.
      r[n[0] - 'A'] =
          AttachRecorder(tw->CreateGameObject(n), [](Recorder& x) { x.journalTicks = true; });
    }
    tw.Frames(1);
    Journal::Clear();
  }
  // The Update lines of one frame.
  std::vector<std::string> Frame() {
    tw.Frames(1);
    // The leading dot keeps late updates out: "A.LateUpdate" does not contain ".Update".
    std::vector<std::string> out = Journal::Matching(".Update");
    Journal::Clear();
    return out;
  }

  TestWorld tw;
  Recorder* r[3] = {};
};

TEST_F(TickListTest, UpdatesRunInTheOrderComponentsStarted) {
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "B.Update", "C.Update"));
}

TEST_F(TickListTest, DisabledDuringAnotherUpdateIsSkippedForTheRestOfThatFrame) {
  // A's turn comes before C's, so C is disabled while its own turn in this pass is still ahead.
  r[0]->onUpdate = [&](Recorder&) { r[2]->SetEnabled(false); };
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "B.Update"));
  r[0]->onUpdate = nullptr;
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "B.Update"));
}

TEST_F(TickListTest, ReEnabledComponentGoesToTheEnd) {
  r[0]->SetEnabled(false);
  r[0]->SetEnabled(true);
  EXPECT_THAT(Frame(), ElementsAre("B.Update", "C.Update", "A.Update"));
}

TEST_F(TickListTest, EnabledDuringThePassWaitsForTheNextFrame) {
  r[1]->SetEnabled(false);
  r[0]->onUpdate = [&](Recorder& self) {
    r[1]->SetEnabled(true);
    self.onUpdate = nullptr;
  };
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "C.Update"));
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "C.Update", "B.Update"));
}

TEST_F(TickListTest, DisabledAndReEnabledWithinOnePassRunsOnceFromTheNextFrame) {
  r[0]->onUpdate = [&](Recorder& self) {
    // B loses its place before its turn and rejoins at the end, where it has to wait for the next
    // pass. So it misses this frame altogether.
    r[1]->SetEnabled(false);
    r[1]->SetEnabled(true);
    // Without this, A would take B off the list again in the second frame and B would still not
    // run.
    self.onUpdate = nullptr;
  };
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "C.Update"));
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "C.Update", "B.Update"));
}

TEST_F(TickListTest, DestroyedImmediatelyDuringAnotherUpdateIsNotUpdated) {
  r[0]->onUpdate = [&](Recorder& self) {
    // r[1] dangles from here on, so nothing below may use it.
    self.world().DestroyImmediate(r[1]->gameObject());
    self.onUpdate = nullptr;
  };
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "C.Update"));
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "C.Update"));
}

TEST_F(TickListTest, ComponentMayDestroyItsOwnObjectImmediatelyInItsTicks) {
  r[1]->onUpdate = [](Recorder& self) { self.world().DestroyImmediate(self.gameObject()); };
  // C goes in the late pass, so its Update still shows in the first frame.
  r[2]->onLateUpdate = [](Recorder& self) { self.world().DestroyImmediate(self.gameObject()); };
  EXPECT_THAT(Frame(), ElementsAre("A.Update", "B.Update", "C.Update"));
  EXPECT_THAT(Frame(), ElementsAre("A.Update"));
}

}  // namespace
