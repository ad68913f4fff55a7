#pragma once
// AudioSource: plays a clip from its object. Playback runs on the world's real time, so a time
// scale of 0 does not stop it; the global pause (AudioListener::SetPause) does. A clip that does
// not loop stops at its end. Disabling the source or deactivating its object stops it.
//
// With playOnAwake the source plays each time it becomes enabled (at scene load, and when its
// object is activated again).

#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Behaviour.h"

namespace zv {

class AudioSource : public Behaviour {
 public:
  // What plays; changing it does not restart a playing source.
  std::shared_ptr<const AudioClip> clip;
  // Whether it starts over at the clip's end.
  bool loop = false;
  // Whether it plays as soon as it is enabled.
  bool playOnAwake = true;

  // Own volume [Limits: 0 <= value <= 1], before the global volume; values outside are clamped.
  [[nodiscard]] float volume() const { return volume_; }
  // Sets the own volume.
  void SetVolume(float value);
  // 0 plays flat (2D), 1 fully placed at the object (3D) [Limits: 0 <= value <= 1]; clamped.
  [[nodiscard]] float spatialBlend() const { return spatialBlend_; }
  // Sets the 2D/3D blend.
  void SetSpatialBlend(float value);
  // Whether it is playing and not paused (the global pause does not count).
  [[nodiscard]] bool isPlaying() const { return playing_ && !paused_; }
  // Seconds into the clip; 0 when stopped.
  [[nodiscard]] double time() const { return time_; }
  // Seeks [Limits: 0 <= value <= clip length]; values outside are clamped.
  void SetTime(double seconds);
  // The backend's id of the current voice, 0 when stopped.
  [[nodiscard]] uint64_t voice() const { return voice_; }

  // Plays the clip from its start (again, if it was playing or paused).
  void Play();
  // Stops and rewinds to the start.
  void Stop();
  // Holds playback where it is.
  void Pause();
  // Carries on after Pause.
  void UnPause();

  // Plays with playOnAwake.
  void OnEnable() override;
  // Stops.
  void OnDisable() override;
  // Advances the position by the frame's real delta, stopping or wrapping at the end.
  void Update() override;

 private:
  // The voice as the backend should see it now (kept in state_, so a playing source's frame
  // allocates nothing; the object's path is taken when it starts to play).
  [[nodiscard]] const AudioBackend::Voice& State();
  // Sends the current state to the backend when a voice is playing.
  void Push();

  float volume_ = 1.0f;
  float spatialBlend_ = 0.0f;
  double time_ = 0.0;
  uint64_t voice_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  AudioBackend::Voice state_;
  std::string pathName_;                   // the object's name when state_.source was made
  const Transform* pathParent_ = nullptr;  // and its parent
};

}  // namespace zv
