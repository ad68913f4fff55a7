#pragma once
// AudioService: the audio of one world: the global volume and pause, the backend and the voice
// ids. It is a world system, so every world (and every test) starts with its own defaults and a
// headless backend until the desktop player installs its own.

#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/WorldSystem.h"

namespace zv {

class World;

class AudioService final : public WorldSystem {
 public:
  // Audio through `backend` (a headless one when nullptr).
  explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr);
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  // The world's audio.
  [[nodiscard]] static AudioService& Of(World& world);
  // Gives the world audio through `backend` (the desktop player, before loading any scene):
  // voices already playing are dropped with the old backend; the volume and pause carry over.
  static AudioService& Install(World& world, std::unique_ptr<AudioBackend> backend);

  // The volume over all sound [Limits: 0 <= value <= 1]; values outside are clamped.
  [[nodiscard]] float volume() const { return volume_; }
  // Sets the global volume and tells the backend.
  void SetVolume(float value);
  // Whether all sound is held (positions stop advancing until it is lifted).
  [[nodiscard]] bool paused() const { return paused_; }
  // Holds or releases all sound and tells the backend.
  void SetPaused(bool value);

  // Where the sound goes.
  [[nodiscard]] AudioBackend& backend() { return *backend_; }
  // A fresh voice id.
  [[nodiscard]] uint64_t NewVoice() { return ++lastVoice_; }

 private:
  std::unique_ptr<AudioBackend> backend_;
  float volume_ = 1.0f;
  bool paused_ = false;
  uint64_t lastVoice_ = 0;
};

}  // namespace zv
