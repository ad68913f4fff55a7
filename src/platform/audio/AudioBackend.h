#pragma once
// AudioBackend: where sound goes. The game side (AudioSource, AudioListener, the global volume
// and pause) keeps the truth and tells the backend about each change; a backend only plays.
// The headless one records everything it is told; the desktop player adds one over SDL2.
//
// A backend must support:
//   - voices started, updated and stopped by id (an id is never reused within a world);
//   - a voice's clip, position in the clip, own volume, 2D/3D blend, loop flag, pause flag and
//     world position, as given in each Start/Update;
//   - the global volume and pause over every voice;
//   - the listener's pose, for 3D voices.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zv {

class AudioClip;

class AudioBackend {
 public:
  // Everything a backend needs to play one voice.
  struct Voice {
    std::shared_ptr<const AudioClip> clip;  // what plays
    double time = 0.0;                      // seconds into the clip
    float volume = 1.0f;                    // the source's own volume, before the global one
    float spatialBlend = 0.0f;              // 0 plays flat (2D), 1 fully placed (3D)
    bool loop = false;                      // starts over at the end
    bool paused = false;                    // held where it is
    glm::vec3 position{0.0f};               // world position of the source
    std::string source;                     // the source's object path, for logs and tools
  };

  // Backends are owned by the AudioService.
  virtual ~AudioBackend() = default;
  // Starts voice `id` from `voice.time`.
  virtual void Start(uint64_t id, const Voice& voice) = 0;
  // Tells a playing voice its new state (position, volume, pause, time after a seek).
  virtual void Update(uint64_t id, const Voice& voice) = 0;
  // Ends voice `id`; unknown ids are ignored.
  virtual void Stop(uint64_t id) = 0;
  // The global volume [0..1] and pause over every voice.
  virtual void SetMaster(float volume, bool paused) = 0;
  // Where the player hears from.
  virtual void SetListener(const glm::vec3& position, const glm::quat& rotation) = 0;
};

}  // namespace zv
