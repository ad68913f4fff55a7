/*
 * Turns clip weights into start and stop calls on one AudioSource. The mixer remembers which clips
 * had weight last frame and which one started the source, so only a change acts on the sound. An
 * unbound track needs OnGraphStart before its frames, since that makes the source they use.
 */
#include "platform/sequencer/AudioTrack.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/sequencer/TrackKind.h"

namespace zv {
namespace {

class AudioMixer : public TrackMixer {
 public:
  explicit AudioMixer(int inputs) : inside_(static_cast<size_t>(inputs), false) {}

  void OnGraphStart(Object* binding) override {
    if (dynamic_cast<AudioSource*>(binding)) return;
    World* w = World::TryCurrent();
    if (!w) return;
    GameObject* o = w->CreateGameObject("Cut-scene audio");
    auto* source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    own_ = source;
  }
  void ProcessFrame(const MixerFrame& frame, Object* binding) override {
    AudioSource* source = Source(binding);
    if (!source) return;
    for (size_t i = 0; i < frame.inputs.size() && i < inside_.size(); ++i) {
      const MixerInput& in = frame.inputs[i];
      const bool inside = in.weight > 0.0f;
      const auto* b = static_cast<const AudioBehaviour*>(in.behaviour);
      // Acts on the step into the clip, so the sound does not restart every frame. For a clip
      // starting at 2.0 and a frame at 2.02, local time is 0.02 and the source is moved there.
      if (inside && !inside_[i] && frame.playing && b->clip) {
        source->clip = b->clip;
        source->SetVolume(b->volume);
        source->Play();
        if (in.localTime > 0) source->SetTime(in.localTime);
        // When clip 1 takes over from an overlapping clip 0, playing_ becomes 1, so clip 0 ending
        // later does not silence it.
        playing_ = static_cast<int>(i);
      } else if (!inside && inside_[i] && playing_ == static_cast<int>(i)) {
        source->Stop();
        playing_ = -1;
      }
      inside_[i] = inside;
    }
  }
  void OnGraphStop(Object* binding) override {
    if (AudioSource* source = Source(binding); source && playing_ >= 0) source->Stop();
    playing_ = -1;
    if (AudioSource* own = own_.Get()) {
      if (World* w = World::TryCurrent()) w->Destroy(own->gameObject());
    }
    own_ = nullptr;
  }

 private:
  AudioSource* Source(Object* binding) const {
    if (auto* s = dynamic_cast<AudioSource*>(binding)) return s;
    return own_.Get();
  }

  std::vector<bool> inside_;
  int playing_ = -1;
  Ref<AudioSource> own_;
};

}  // namespace

std::unique_ptr<TrackMixer> AudioTrack::CreateTrackMixer(int inputCount) const {
  return std::make_unique<AudioMixer>(inputCount);
}

ZV_REGISTER_TRACK_KIND(AudioTrack, "Audio", field("clip", &AudioBehaviour::clip),
                       field("volume", &AudioBehaviour::volume));

}  // namespace zv
