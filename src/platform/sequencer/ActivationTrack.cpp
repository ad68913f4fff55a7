/*
 * Switches the bound object on while at least one input has weight, and off otherwise. The mixer
 * copies the track's end setting when it is created and notes the object's state at graph start;
 * OnGraphStop combines the two.
 */
#include "platform/sequencer/ActivationTrack.h"

#include "platform/sequencer/TrackKind.h"

namespace zv {
namespace {

class ActivationMixer : public TrackMixer {
 public:
  explicit ActivationMixer(ActivationPostPlayback post) : post_(post) {}

  void OnGraphStart(Object* binding) override {
    if (auto* o = dynamic_cast<GameObject*>(binding)) wasActive_ = o->activeSelf();
  }
  void ProcessFrame(const MixerFrame& frame, Object* binding) override {
    auto* o = dynamic_cast<GameObject*>(binding);
    if (!o) return;
    bool active = false;
    // A weight of 0.01 is enough; with no inputs the object goes inactive.
    for (const MixerInput& in : frame.inputs) active = active || in.weight > 0.0f;
    // Calls SetActive only on a change, not on each frame of a running clip.
    if (o->activeSelf() != active) o->SetActive(active);
  }
  void OnGraphStop(Object* binding) override {
    auto* o = dynamic_cast<GameObject*>(binding);
    if (!o) return;
    switch (post_) {
      case ActivationPostPlayback::Active:
        o->SetActive(true);
        break;
      case ActivationPostPlayback::Inactive:
        o->SetActive(false);
        break;
      case ActivationPostPlayback::Revert:
        o->SetActive(wasActive_);
        break;
      case ActivationPostPlayback::LeaveAsIs:
        break;
    }
  }

 private:
  ActivationPostPlayback post_;
  // Read in OnGraphStart, before ProcessFrame changes the object, and needed only for Revert.
  bool wasActive_ = false;
};

}  // namespace

std::unique_ptr<TrackMixer> ActivationTrack::CreateTrackMixer(int) const {
  return std::make_unique<ActivationMixer>(postPlayback);
}

ZV_REGISTER_ENUM(ActivationPostPlayback, "ActivationPostPlayback",
                 {"Active", ActivationPostPlayback::Active},
                 {"Inactive", ActivationPostPlayback::Inactive},
                 {"Revert", ActivationPostPlayback::Revert},
                 {"LeaveAsIs", ActivationPostPlayback::LeaveAsIs});
ZV_REGISTER_TRACK_KIND(ActivationTrack, "Activation",
                       field("postPlayback", &ActivationTrack::postPlayback));

}  // namespace zv
