/*
 * Drives the time scale of the current world, which is looked up again on each call because the
 * track has no bound object. The value found at graph start is kept for the stop only; it takes no
 * part in the blend.
 */
#include "platform/sequencer/TimeScaleTrack.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/sequencer/TrackKind.h"

namespace zv {
namespace {

class TimeScaleMixer : public TrackMixer {
 public:
  void OnGraphStart(Object*) override {
    if (World* w = World::TryCurrent()) before_ = w->time().timeScale;
    started_ = true;
  }
  void ProcessFrame(const MixerFrame& frame, Object*) override {
    World* w = World::TryCurrent();
    if (!w) return;
    double total = 0;
    double scale = 0;
    for (const MixerInput& in : frame.inputs) {
      const auto* b = static_cast<const TimeScaleBehaviour*>(in.behaviour);
      total += in.weight;
      // A negative scale counts as 0, so a clip can stop time but not turn it back.
      scale += in.weight * std::max(0.0f, b->timeScale);
    }
    // One clip of 0.2 at weight 0.5 gives 0.1 + 0.5 = 0.6; the max keeps the rest from going
    // negative when the weights add up to more than 1.
    w->time().timeScale = scale + std::max(0.0, 1.0 - total);
  }
  void OnGraphStop(Object*) override {
    World* w = World::TryCurrent();
    if (started_ && w) w->time().timeScale = before_;
    started_ = false;
  }

 private:
  double before_ = 1;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<TrackMixer> TimeScaleTrack::CreateTrackMixer(int) const {
  return std::make_unique<TimeScaleMixer>();
}

ZV_REGISTER_TRACK_KIND(TimeScaleTrack, "TimeScaleTrack",
                       field("timeScale", &TimeScaleBehaviour::timeScale));

}  // namespace zv
