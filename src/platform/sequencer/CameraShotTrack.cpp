/*
 * Each frame picks at most two weighted clips that have a camera and passes them to the brain as
 * one override, whose id is kept between frames. The override is given up when no such clip
 * remains or when the graph stops.
 */
#include "platform/sequencer/CameraShotTrack.h"

#include "platform/sequencer/TimelineAsset.h"
#include "platform/sequencer/TrackKind.h"

namespace zv {
namespace {

class CameraShotMixer : public TrackMixer {
 public:
  void ProcessFrame(const MixerFrame& frame, Object* binding) override {
    auto* brain = dynamic_cast<CameraBrain*>(binding);
    if (!brain) return;
    // The two latest-starting clips with weight: inputs come in start order.
    const MixerInput* later = nullptr;
    const MixerInput* earlier = nullptr;
    for (const MixerInput& in : frame.inputs) {
      if (in.weight <= 0.0f || !static_cast<const CameraShotBehaviour*>(in.behaviour)->camera) {
        continue;
      }
      // Shifting keeps the last two matches: with weight on clips A, B and C, earlier ends as B
      // and later as C.
      earlier = later;
      later = &in;
    }
    if (!later) {
      Release(brain);
      return;
    }
    const auto& to = static_cast<const CameraShotBehaviour*>(later->behaviour)->camera;
    Ref<VirtualCamera> from =
        earlier ? static_cast<const CameraShotBehaviour*>(earlier->behaviour)->camera : nullptr;
    // id_ is -1 until the first override; keeping the returned id lets Release name it later.
    id_ = brain->SetCameraOverride(id_, from, to, later->weight);
  }
  void OnGraphStop(Object* binding) override {
    if (auto* brain = dynamic_cast<CameraBrain*>(binding)) Release(brain);
    id_ = -1;
  }

 private:
  void Release(CameraBrain* brain) {
    if (id_ >= 0) brain->ReleaseCameraOverride(id_);
    id_ = -1;
  }

  int id_ = -1;
};

}  // namespace

std::unique_ptr<TrackMixer> CameraShotTrack::CreateTrackMixer(int) const {
  return std::make_unique<CameraShotMixer>();
}

ZV_REGISTER_TRACK_KIND(CameraShotTrack, "CameraShot",
                       field("camera", &CameraShotBehaviour::camera));

}  // namespace zv
