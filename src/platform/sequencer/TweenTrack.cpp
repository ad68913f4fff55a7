/*
 * Blends the poses of a tween track's clips into its bound transform. At graph start the mixer
 * remembers the transform's pose; each frame then sums the active clips' positions and rotations
 * by weight, with the curve turning a clip's progress into a blend factor. Whatever weight is left
 * over goes to the remembered pose, so OnGraphStart must run before ProcessFrame.
 */
#include "platform/sequencer/TweenTrack.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/sequencer/TimelineAsset.h"
#include "platform/sequencer/TrackKind.h"

namespace zv {

// Expects the points sorted by x, since the first segment ending at or after `u` wins. Outside the
// points the end values hold. With (0,0), (0.5,1), (1,1), a `u` of 0.25 gives 0 + 1 * 0.25 / 0.5 =
// 0.5.
float TweenBehaviour::Curve(float u) const {
  if (curve.empty()) return u;
  if (u <= curve.front().x) return curve.front().y;
  for (size_t i = 0; i + 1 < curve.size(); ++i) {
    const glm::vec2 a = curve[i];
    const glm::vec2 b = curve[i + 1];
    // Two points at the same x make a step; the test keeps the division from running on a zero
    // width.
    if (u <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (u - a.x) / (b.x - a.x) : b.y;
  }
  return curve.back().y;
}

namespace {

class TweenMixer : public TrackMixer {
 public:
  void OnGraphStart(Object* binding) override {
    if (auto* t = dynamic_cast<Transform*>(binding)) {
      position_ = t->position();
      rotation_ = t->rotation();
    }
  }
  void ProcessFrame(const MixerFrame& frame, Object* binding) override {
    auto* t = dynamic_cast<Transform*>(binding);
    if (!t) return;
    // Weighted sums; the weight the clips leave stays on the pose from the graph's start.
    float posWeight = 0;
    float rotWeight = 0;
    glm::vec3 position(0.0f);
    glm::vec4 rotation(0.0f);
    for (const MixerInput& in : frame.inputs) {
      const auto* b = static_cast<const TweenBehaviour*>(in.behaviour);
      if (in.weight <= 0 || !b->startLocation || !b->endLocation) continue;
      // A clip without length counts as finished, which avoids dividing by zero.
      const float u = b->Curve(
          static_cast<float>(in.clip->duration > 0 ? in.localTime / in.clip->duration : 1.0));
      if (b->tweenPosition) {
        position +=
            in.weight * glm::mix(b->startLocation->position(), b->endLocation->position(), u);
        posWeight += in.weight;
      }
      if (b->tweenRotation) {
        AddRotation(rotation,
                    glm::slerp(b->startLocation->rotation(), b->endLocation->rotation(), u),
                    in.weight);
        rotWeight += in.weight;
      }
    }
    const bool moved = posWeight > 0 || rotWeight > 0;
    // Position and rotation keep separate totals because a clip may drive just one. A single clip
    // at weight 0.25 leaves 0.75 on the start position; two at 0.75 sum to 1.5 and are divided
    // back to 1.
    if (posWeight < 1) position += (1 - posWeight) * position_;
    if (posWeight > 1) position /= posWeight;
    if (rotWeight < 1) AddRotation(rotation, rotation_, 1 - rotWeight);
    // Normalising also undoes a rotation weight above 1, so no division is needed here. The glm
    // constructor takes w first.
    const glm::quat q = glm::normalize(glm::quat(rotation.w, rotation.x, rotation.y, rotation.z));
    // With no contributing clip the transform is left untouched rather than pulled back to its
    // start pose.
    if (moved) t->SetPositionAndRotation(position, q);
  }

 private:
  // Adds `q` with weight `w` to a running quaternion sum, on the same side as the sum so far.
  static void AddRotation(glm::vec4& sum, const glm::quat& q, float w) {
    glm::vec4 v(q.x, q.y, q.z, q.w);
    // q and -q are the same rotation, but adding them with opposite signs would cancel out.
    if (glm::dot(sum, v) < 0) v = -v;
    sum += w * v;
  }

  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace

std::unique_ptr<TrackMixer> TweenTrack::CreateTrackMixer(int) const {
  return std::make_unique<TweenMixer>();
}

ZV_REGISTER_TRACK_KIND(TweenTrack, "TweenTrack",
                       field("startLocation", &TweenBehaviour::startLocation),
                       field("endLocation", &TweenBehaviour::endLocation),
                       field("tweenPosition", &TweenBehaviour::tweenPosition),
                       field("tweenRotation", &TweenBehaviour::tweenRotation),
                       field("curve", &TweenBehaviour::curve));

}  // namespace zv
