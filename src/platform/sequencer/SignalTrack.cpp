/*
 * Passes the signal name of each marker handed to the mixer on to the bound receiver, with nothing
 * to blend between markers.
 */
#include "platform/sequencer/SignalTrack.h"

#include "platform/sequencer/TimelineAsset.h"
#include "platform/sequencer/TrackKind.h"

namespace zv {
namespace {

class SignalMixer : public TrackMixer {
 public:
  void ProcessFrame(const MixerFrame&, Object*) override {}
  void OnMarker(const MarkerData& marker, Object* binding) override {
    auto* receiver = dynamic_cast<SignalReceiver*>(binding);
    if (!receiver) return;
    // The cast from void holds because RegisterTrackKind makes this kind's marker values as
    // SignalMarker.
    receiver->Receive(static_cast<const SignalMarker*>(marker.value.get())->signal);
  }
};

}  // namespace

std::unique_ptr<TrackMixer> SignalTrack::CreateTrackMixer(int) const {
  return std::make_unique<SignalMixer>();
}

ZV_REGISTER_TRACK_KIND(SignalTrack, "Signal", field("signal", &SignalMarker::signal));

}  // namespace zv
