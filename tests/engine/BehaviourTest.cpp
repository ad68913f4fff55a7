// Scheduled calls by name: Invoke, InvokeRepeating, CancelInvoke, and what an unknown name does.

#include "platform/engine/Behaviour.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "support/Journal.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zvtest::AttachRecorder;
using zvtest::Journal;
using zvtest::Recorder;
using zvtest::TestWorld;

// Every test starts with one frame already run and an emptied journal, so the lines "Bell" writes
// while waking and starting stay out of the expectations below.
class BehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    r = AttachRecorder(tw->CreateGameObject("Bell"));
    tw.Frames(1);
    Journal::Clear();
  }
  // Frames (counted from now) in which "Bell.Ping()" was journaled, over `frames` frames.
  std::vector<int> PingFrames(int frames) {
    // The journal is emptied after each single frame, which is what ties a line to its frame
    // number. Lines other than "Bell.Ping()" are dropped along the way, and two pings in one frame
    // would put that number in twice.
    std::vector<int> out;
    for (int i = 1; i <= frames; ++i) {
      tw.Frames(1);
      for (const auto& l : Journal::Take()) {
        if (l == "Bell.Ping()") out.push_back(i);
      }
    }
    return out;
  }

  TestWorld tw;
  Recorder* r = nullptr;
};

TEST_F(BehaviourTest, InvokeCallsTheOperationOnceWhenItsGameTimeIsDue) {
  r->Invoke("Ping", 0.5);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  // At 60 frames a second 0.5 s is 30 frames. The ten frames after that would show a second call.
  EXPECT_THAT(PingFrames(40), ElementsAre(30));
  EXPECT_FALSE(r->IsInvoking("Ping"));
}

TEST_F(BehaviourTest, InvokeWithNoDelayWaitsForTheRoutinesPhase) {
  r->journalTicks = true;
  r->Invoke("Ping", 0);
  EXPECT_THAT(Journal::Lines(), IsEmpty());
  tw.Frames(1);
  // The zero delay does not call at once. The call comes in the next frame, between Update and
  // LateUpdate, where routines resume too.
  EXPECT_THAT(Journal::Take(), ElementsAre("Bell.Update", "Bell.Ping()", "Bell.LateUpdate"));
}

TEST_F(BehaviourTest, InvokeRepeatingCallsAfterTheDelayThenEveryRepeatRate) {
  r->InvokeRepeating("Ping", 0.1, 0.25);
  // 0.1 s is 6 frames and 0.25 s is 15, so the calls fall in frames 6, 21 and 36. The next would
  // be due in frame 51, inside the 20 frames that follow, so only the cancel can keep those
  // silent.
  EXPECT_THAT(PingFrames(40), ElementsAre(6, 21, 36));
  r->CancelInvoke("Ping");
  EXPECT_THAT(PingFrames(20), IsEmpty());
}

TEST_F(BehaviourTest, ScheduledCallsFollowTheTimeScale) {
  zv::Time::SetTimeScale(0);
  r->Invoke("Ping", 0.1);
  // Ten times the delay passes in real frames, but no game time does. The full 0.1 s is therefore
  // still owed afterwards, which gives frame 6 below.
  EXPECT_THAT(PingFrames(60), IsEmpty());
  zv::Time::SetTimeScale(1);
  EXPECT_THAT(PingFrames(10), ElementsAre(6));
}

TEST_F(BehaviourTest, UnknownOrArgumentTakingNamesWarnAndScheduleNothing) {
  zv::LogCapture log;
  for (const char* name : {"Pong", "SetCount", ""}) {
    r->Invoke(name, 0.1);
    EXPECT_FALSE(r->IsInvoking(name)) << name;
    EXPECT_TRUE(log.Has(zv::LogLevel::Warning, "Trying to Invoke method: TestRecorder." +
                                                   std::string(name) + " couldn't be called."))
        << log.Dump();
  }
  EXPECT_THAT(PingFrames(20), IsEmpty());
  EXPECT_THAT(Journal::Lines(), IsEmpty());
}

TEST_F(BehaviourTest, CancelInvokeByNameLeavesTheOthersAndWithoutANameCancelsAll) {
  Recorder* other = AttachRecorder(tw->CreateGameObject("Other"));
  r->Invoke("Ping", 0.1);
  r->Invoke("Fire", 0.1);
  other->Invoke("Ping", 0.1);

  r->CancelInvoke("Ping");
  EXPECT_FALSE(r->IsInvoking("Ping"));
  EXPECT_TRUE(r->IsInvoking("Fire"));
  r->CancelInvoke();
  EXPECT_FALSE(r->IsInvoking("Fire"));
  EXPECT_TRUE(other->IsInvoking("Ping")) << "another behaviour's calls are its own";

  // Runs well past the 0.1 s at which all three calls were due, so a cancelled call that was still
  // pending would show up.
  tw.Seconds(0.5);
  EXPECT_THAT(Journal::Matching("Ping"), ElementsAre("Other.Ping()"));
}

TEST_F(BehaviourTest, DestroyedOwnerDropsItsScheduledCalls) {
  r->InvokeRepeating("Ping", 0.1, 0.1);
  // The destroy is carried out at the end of the next frame, while the first call is due in frame
  // 6. Without the drop, five calls would come due in the half second below.
  tw->Destroy(r->gameObject());
  tw.Seconds(0.5);
  EXPECT_THAT(Journal::Matching("Ping"), IsEmpty());
}

// Schedules itself again from inside its own scheduled call, three times in all.
struct InvokeChain : zv::Behaviour {
  std::vector<uint64_t> frames;
  void Again() {
    frames.push_back(zv::Time::frameCount());
    // The current frame is already recorded when the size is tested, so the third call sees 3 and
    // schedules nothing more.
    if (frames.size() < 3) Invoke("Again", 0);
  }
};
// Invoke finds an operation by its registered name, so "Again" must be registered here for the
// chain to work.
ZV_REGISTER_COMPONENT(InvokeChain, "TestInvokeChain", operation("Again", &InvokeChain::Again));

TEST_F(BehaviourTest, CallScheduledByAScheduledCallWaitsForALaterFrame) {
  auto* chain = tw->CreateGameObject("Chain")->AddComponent<InvokeChain>();
  chain->Invoke("Again", 0);
  // Three calls need three frames. The two spare ones would reveal a fourth call.
  tw.Frames(5);
  ASSERT_EQ(chain->frames.size(), 3u);
  EXPECT_EQ(chain->frames[1], chain->frames[0] + 1);
  EXPECT_EQ(chain->frames[2], chain->frames[1] + 1);
}

}  // namespace
