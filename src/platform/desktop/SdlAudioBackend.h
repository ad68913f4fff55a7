#pragma once
// SdlAudioBackend: the desktop player's sound, an AudioBackend that mixes the playing voices into
// an SDL2 audio device (16-bit, stereo or mono, at the device's rate) through an AudioMixer.
// Calls come from the main thread and the mix runs on SDL's audio thread; the device lock keeps
// them apart.
//
// Supports:
//  - [x] voices started, updated and stopped by id: clip, time (followed on a seek), volume, loop,
//        pause;
//  - [x] the global volume and pause;
//  - [ ] the listener's pose and 3D placement (3D voices play flat); pitch.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/desktop/AudioMixer.h"

namespace zv {

class SdlAudioBackend final : public AudioBackend {
 public:
  // Opens the default audio device; nullptr (and `why` set) when there is none, as under a
  // virtual display or in CI.
  [[nodiscard]] static std::unique_ptr<SdlAudioBackend> Open(std::string& why);
  // Stops SDL's sound subsystem when Open started it without finding a device. Open leaves that
  // to this call (the player's shutdown): stopping waits for SDL's device-watching thread, about
  // a tenth of a second that would otherwise come before the first frame.
  static void QuitUnused();
  // Closes the device.
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // Starts mixing the voice.
  void Start(uint64_t id, const Voice& voice) override;
  // Takes the voice's new state.
  void Update(uint64_t id, const Voice& voice) override;
  // Stops mixing the voice.
  void Stop(uint64_t id) override;
  // Sets the global volume and pause.
  void SetMaster(float volume, bool paused) override;
  // Kept for 3D placement, which the mix does not do yet.
  void SetListener(const glm::vec3& position, const glm::quat& rotation) override;

  // The device's frames per second.
  [[nodiscard]] int sampleRate() const { return mixer_.sampleRate(); }
  // The device's channels (1 or 2).
  [[nodiscard]] int channels() const { return mixer_.channels(); }

 private:
  SdlAudioBackend();
  // SDL's audio thread asks for `len` bytes.
  static void Fill(void* self, uint8_t* stream, int len);

  uint32_t device_ = 0;
  AudioMixer mixer_;
  bool quitOnDestroy_ = true;  // the backend stops SDL's sound subsystem when it goes
};

}  // namespace zv
