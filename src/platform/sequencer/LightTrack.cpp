/*
 * Takes a copy of the bound light's colour and intensity at graph start, blends both from that
 * copy on each frame, and puts the copy back at graph stop. The defaults in the mixer's fields
 * never reach a light, since `started_` blocks frames and the stop until a real Light has been
 * read.
 */
#include "platform/sequencer/LightTrack.h"

#include "platform/sequencer/TrackKind.h"
#include "platform/sequencer/WeightedBlend.h"

namespace zv {
namespace {

class LightMixer : public TrackMixer {
 public:
  void OnGraphStart(Object* binding) override {
    if (auto* light = dynamic_cast<Light*>(binding)) {
      color_ = light->color;
      intensity_ = light->intensity;
      started_ = true;
    }
  }
  void ProcessFrame(const MixerFrame& frame, Object* binding) override {
    auto* light = dynamic_cast<Light*>(binding);
    if (!light || !started_) return;
    light->color = WeightedBlend<LightTrackBehaviour>(
        frame, color_, [](const LightTrackBehaviour& b) { return b.color; });
    // Colour and intensity share the same clip weights: a saved intensity of 1 and one clip of 3
    // at weight 0.25 give 0.75 + 0.75 = 1.5.
    light->intensity = WeightedBlend<LightTrackBehaviour>(
        frame, intensity_, [](const LightTrackBehaviour& b) { return b.intensity; });
  }
  void OnGraphStop(Object* binding) override {
    auto* light = dynamic_cast<Light*>(binding);
    if (!light || !started_) return;
    light->color = color_;
    light->intensity = intensity_;
    started_ = false;
  }

 private:
  glm::vec4 color_{1.0f};
  float intensity_ = 1.0f;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<TrackMixer> LightTrack::CreateTrackMixer(int) const {
  return std::make_unique<LightMixer>();
}

ZV_REGISTER_TRACK_KIND(LightTrack, "LightTrack", field("color", &LightTrackBehaviour::color),
                       field("intensity", &LightTrackBehaviour::intensity));

}  // namespace zv
