/*
 * Saves the bound image's colour at graph start, overwrites it on each frame with a weighted
 * blend, and writes the saved colour back at graph stop. `started_` ties the steps together: until
 * a start has found an Image, frames and the stop leave the binding alone.
 */
#include "platform/sequencer/FadeTrack.h"

#include "platform/sequencer/TrackKind.h"
#include "platform/sequencer/WeightedBlend.h"

namespace zv {
namespace {

class FadeMixer : public TrackMixer {
 public:
  void OnGraphStart(Object* binding) override {
    if (auto* image = dynamic_cast<Image*>(binding)) {
      color_ = image->color;
      started_ = true;
    }
  }
  void ProcessFrame(const MixerFrame& frame, Object* binding) override {
    auto* image = dynamic_cast<Image*>(binding);
    if (!image || !started_) return;
    // The base is the saved colour, not the image's current one, so a frame's result never feeds
    // into the next.
    image->color =
        WeightedBlend<FadeBehaviour>(frame, color_, [](const FadeBehaviour& b) { return b.color; });
  }
  void OnGraphStop(Object* binding) override {
    auto* image = dynamic_cast<Image*>(binding);
    if (image && started_) image->color = color_;
    started_ = false;
  }

 private:
  glm::vec4 color_{1.0f};
  bool started_ = false;
};

}  // namespace

std::unique_ptr<TrackMixer> FadeTrack::CreateTrackMixer(int) const {
  return std::make_unique<FadeMixer>();
}

ZV_REGISTER_TRACK_KIND(FadeTrack, "FadeTrack", field("color", &FadeBehaviour::color));

}  // namespace zv
