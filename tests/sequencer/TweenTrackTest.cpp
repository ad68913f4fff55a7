// The tween track: the bound transform goes from one object's pose to another's along the clip's
// curve, with the rest of the weight on where it stood when playback started.

#include "platform/sequencer/TweenTrack.h"

#include <gtest/gtest.h>

#include "sequencer/SequencerFixture.h"

namespace {

using Json = nlohmann::json;

class TweenTrack : public zvtest::SequencerFixture {
 protected:
  zv::CutscenePlayer* SpawnTween(const Json& clip) {
    Json c = {{"start", 0},
              {"duration", 4},
              {"startLocation", {{"ref", "From"}}},
              {"endLocation", {{"ref", "To"}}}};
    for (const auto& [k, v] : clip.items()) c[k] = v;
    return Spawn(
        {{"duration", 6}, {"tracks", {{{"name", "Move"}, {"kind", "TweenTrack"}, {"clips", {c}}}}}},
        {{"bindings", {{"Move", {{"ref", "Box"}}}}}},
        {{{"name", "From"}, {"position", {0, 0, 0}}},
         {{"name", "To"}, {"position", {4, 0, 0}}, {"rotation", {0, 90, 0}}},
         {{"name", "Box"}, {"position", {0, 5, 0}}}});
  }
  glm::vec3 At(zv::CutscenePlayer* d, double t) {
    d->SetTime(t);
    d->Evaluate();
    return tw.Find("Box")->transform()->position();
  }
};

TEST_F(TweenTrack, MovesAlongTheCurveAndLeavesTheRestOfTheWeightWhereItStood) {
  auto* d = SpawnTween({{"easeIn", 2}, {"curve", {{0, 0}, {0.5, 1}, {1, 1}}}});
  // At 1 s: a quarter through (curve 0.5, x = 2), weight 0.5 against the start pose (0, 5, 0).
  const glm::vec3 p = At(d, 1);
  EXPECT_NEAR(p.x, 1.0f, 1e-4);
  EXPECT_NEAR(p.y, 2.5f, 1e-4);
  EXPECT_NEAR(At(d, 3).x, 4.0f, 1e-4) << "the curve is at 1 from halfway";
  EXPECT_NEAR(tw.Find("Box")->transform()->forward().x, 1.0f, 1e-3) << "turned to the end pose";
}

TEST_F(TweenTrack, PositionOnlyKeepsTheRotation) {
  auto* d = SpawnTween({{"tweenRotation", false}});
  EXPECT_NEAR(At(d, 2).x, 2.0f, 1e-4);
  EXPECT_NEAR(tw.Find("Box")->transform()->forward().z, 1.0f, 1e-4);
}

}  // namespace
