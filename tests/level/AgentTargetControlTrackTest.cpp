// The walking-target track: a clip above half weight sends its character to the destination once
// per play, and only while the character's agent stands on the navigation mesh.

#include "level/AgentTargetControlTrack.h"

#include <gtest/gtest.h>

#include "level/AIController.h"
#include "level/WalkerFixture.h"
#include "platform/navigation/NavAgent.h"
#include "platform/sequencer/CutscenePlayer.h"

namespace game {
namespace {

using Json = nlohmann::json;

class AgentTargetControlTrackTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteCharacterContent(tw); }
  // A student at (x, z) and a director whose one clip sends it to "Marker".
  zv::CutscenePlayer* Spawn(const Json& clip, float x = 0, float z = 5) {
    Json c = clip;
    c["destination"] = {{"ref", "Marker"}};
    tw.content().Asset(
        "timelines/W.timeline.json",
        {{"type", "Timeline"},
         {"duration", 10},
         {"tracks", {{{"name", "Walk"}, {"kind", "AgentTargetControl"}, {"clips", {c}}}}}});
    tw.Load(test::WalkLevel({test::Student("Student", x, z),
                             {{"name", "Marker"}, {"position", {4, 0, 5}}},
                             {{"name", "Island"},
                              {"layer", "Water"},
                              {"position", {30, -0.5, 0}},
                              {"components", {{{"type", "BoxCollider"}, {"size", {6, 1, 6}}}}}},
                             {{"name", "Director"},
                              {"components",
                               {{{"type", "CutscenePlayer"},
                                 {"playOnAwake", false},
                                 {"asset", {{"asset", "timelines/W.timeline.json"}}},
                                 {"bindings", {{"Walk", {{"ref", "Student"}}}}}}}}}}));
    tw.Frames(2);
    return tw.Get<zv::CutscenePlayer>("Director");
  }
  AIController& AI() { return *tw.Get<AIController>("Student"); }
  zv::Transform* Marker() { return tw.Find("Marker")->transform(); }
  zv::Transform* Hero() { return tw.Find("Hero")->transform(); }

  zvtest::TestWorld tw;
};

TEST_F(AgentTargetControlTrackTest, AClipSendsItsCharacterOncePerPlay) {
  zv::CutscenePlayer* d = Spawn({{"start", 0.5}, {"duration", 4}});
  ASSERT_EQ(AI().target.Get(), Hero()) << "following the teacher before the cut-scene";
  d->Play();
  tw.Seconds(1);
  EXPECT_EQ(AI().target.Get(), Marker());
  // Sent elsewhere while the clip still runs at full weight: the clip does not send it again.
  AI().SetTargetPlayer();
  tw.Seconds(1);
  EXPECT_EQ(AI().target.Get(), Hero());
  // A new play sends it once more.
  d->Stop();
  d->Play();
  tw.Seconds(1);
  EXPECT_EQ(AI().target.Get(), Marker());
  tw.Seconds(3);
  EXPECT_LT(glm::distance(tw.Find("Student")->transform()->position(), Marker()->position()), 2.5f)
      << "it walked there";
}

TEST_F(AgentTargetControlTrackTest, OnlyAWeightAboveHalfSends) {
  zv::CutscenePlayer* d = Spawn({{"start", 0}, {"duration", 4}, {"easeIn", 2}});
  d->SetTime(0.9);  // weight 0.45
  d->Evaluate();
  EXPECT_EQ(AI().target.Get(), Hero());
  d->SetTime(1.1);  // weight 0.55
  d->Evaluate();
  EXPECT_EQ(AI().target.Get(), Marker());
}

TEST_F(AgentTargetControlTrackTest, AnAgentOffTheMeshIsTriedEveryFrameUntilItStandsOnIt) {
  // The student stands on an island the surface does not walk (its layer is not the surface's).
  zv::CutscenePlayer* d = Spawn({{"start", 0}, {"duration", 6}}, 30, 0);
  ASSERT_FALSE(AI().agent()->isOnNavMesh());
  d->Play();
  tw.Seconds(1);
  EXPECT_EQ(AI().target.Get(), Hero()) << "not sent while off the mesh";
  tw.Find("Student")->transform()->SetPosition({0, 0, 5});
  tw.Seconds(1);
  EXPECT_TRUE(AI().agent()->isOnNavMesh());
  EXPECT_EQ(AI().target.Get(), Marker());
}

}  // namespace
}  // namespace game
