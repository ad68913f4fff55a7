/*
 * Plays animator states and moves the animator's transform along keyed paths. Each frame the mixer
 * picks the heaviest input, which decides the state to fade to, then blends the positions sampled
 * from the weighted inputs' paths. PathKey's codec reads and prints the keys those paths are made
 * of.
 */
#include "platform/sequencer/AnimationTrack.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/sequencer/TimelineAsset.h"
#include "platform/sequencer/TrackKind.h"

namespace zv {

// Assigns out only once all checks have passed, so a failed read leaves it as it was.
bool Codec<PathKey>::Read(PathKey& out, const Json& j, ReadContext& ctx, const std::string& path) {
  float v[5];
  if (!ReadFloats<5>(v, j, ctx, path, "a path key [time, x, y, z, yawDegrees]")) return false;
  if (v[0] < 0) {
    ctx.Error(path + "/0", "expected a key time >= 0");
    return false;
  }
  out = {v[0], {v[1], v[2], v[3]}, v[4]};
  return true;
}

std::string Codec<PathKey>::Print(const PathKey& v) {
  return "[" + FormatReal(v.time) + ", " + FormatVec(v.position) + ", " + FormatReal(v.yaw) + "]";
}

// Expects keys in ascending time. Times outside the path hold the first or last key; false means
// there is no path. Yaw is blended as plain degrees: halfway from 350 to 10 is 180, so a short
// turn is written 350 to 370.
bool AnimationBehaviour::Sample(double localTime, glm::vec3& position, float& yaw) const {
  if (path.empty()) return false;
  const auto t = static_cast<float>(localTime);
  if (t <= path.front().time) {
    position = path.front().position;
    yaw = path.front().yaw;
    return true;
  }
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const PathKey& a = path[i];
    const PathKey& b = path[i + 1];
    if (t <= b.time) {
      const float span = b.time - a.time;
      // With keys at 1 and 3, t = 1.5 gives u = 0.25.
      const float u = span > 0 ? (t - a.time) / span : 1.0f;
      position = glm::mix(a.position, b.position, u);
      yaw = a.yaw + (b.yaw - a.yaw) * u;
      return true;
    }
  }
  position = path.back().position;
  yaw = path.back().yaw;
  return true;
}

namespace {

// What is left of the fade into a clip at `localTime`.
float FadeLeft(const ClipData& clip, double localTime) {
  // A blend goes before an ease. With a fade of 0.5, entering at 0.2 leaves 0.3; entering at 2
  // leaves 0, not a negative time.
  const double in = clip.blendIn > 0 ? clip.blendIn : clip.easeIn;
  return static_cast<float>(std::max(0.0, in - localTime));
}

class AnimationMixer : public TrackMixer {
 public:
  void ProcessFrame(const MixerFrame& frame, Object* binding) override {
    auto* animator = dynamic_cast<Animator*>(binding);
    if (!animator) return;
    const MixerInput* top = nullptr;
    for (const MixerInput& in : frame.inputs) {
      // On equal weights the earlier input stays on top.
      if (in.weight > 0 && (!top || in.weight > top->weight)) top = &in;
    }
    if (!top) return;
    const auto* b = static_cast<const AnimationBehaviour*>(top->behaviour);
    // Without the playing_ test the fade would start again each frame.
    if (!b->state.empty() && b != playing_) {
      animator->CrossFadeInFixedTime(b->state, FadeLeft(*top->clip, top->localTime));
      playing_ = b;
    }
    MovePath(frame, *top, *animator->transform());
  }

 private:
  static void MovePath(const MixerFrame& frame, const MixerInput& top, Transform& t) {
    glm::vec3 sum(0.0f);
    float total = 0;
    float yaw = 0;
    bool headed = false;
    for (const MixerInput& in : frame.inputs) {
      if (in.weight <= 0) continue;
      glm::vec3 p;
      float y = 0;
      if (!static_cast<const AnimationBehaviour*>(in.behaviour)->Sample(in.localTime, p, y)) {
        continue;
      }
      sum += p * in.weight;
      total += in.weight;
      // Yaw is not averaged: it comes from the top input, or from the first one with a path when
      // the top has none.
      if (&in == &top || !headed) {
        yaw = y;
        headed = headed || &in == &top;
      }
    }
    if (total <= 0) return;
    // Dividing by the weights that had a path keeps the position whole: a lone path at weight 0.25
    // still gives its full position.
    t.SetPositionAndRotation(sum / total,
                             glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
  }

  const AnimationBehaviour* playing_ = nullptr;
};

}  // namespace

std::unique_ptr<TrackMixer> AnimationTrack::CreateTrackMixer(int) const {
  return std::make_unique<AnimationMixer>();
}

ZV_REGISTER_TRACK_KIND(AnimationTrack, "Animation", field("state", &AnimationBehaviour::state),
                       field("path", &AnimationBehaviour::path));

}  // namespace zv
