#pragma once
// HeadlessAudioBackend: plays nothing and keeps everything it is told, so tests and headless runs
// can ask what would be heard, from where and how loud.

#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace zv {

class HeadlessAudioBackend final : public AudioBackend {
 public:
  // Records the voice.
  void Start(uint64_t id, const Voice& voice) override;
  // Replaces a recorded voice's state; ignores voices not playing.
  void Update(uint64_t id, const Voice& voice) override;
  // Forgets the voice.
  void Stop(uint64_t id) override;
  // Records the global volume and pause.
  void SetMaster(float volume, bool paused) override;
  // Records the listener's pose.
  void SetListener(const glm::vec3& position, const glm::quat& rotation) override;

  // The voices started and not yet stopped, by id.
  [[nodiscard]] const std::map<uint64_t, Voice>& voices() const { return voices_; }
  // One voice, or nullptr when it is not playing.
  [[nodiscard]] const Voice* Find(uint64_t id) const;
  // How loud a voice would be heard: its volume times the global volume, 0 while either is
  // paused or when it is not playing.
  [[nodiscard]] float Loudness(uint64_t id) const;
  // The global volume last set.
  [[nodiscard]] float masterVolume() const { return masterVolume_; }
  // The global pause last set.
  [[nodiscard]] bool masterPaused() const { return masterPaused_; }
  // The listener's position last set.
  [[nodiscard]] const glm::vec3& listenerPosition() const { return listenerPosition_; }
  // The listener's rotation last set.
  [[nodiscard]] const glm::quat& listenerRotation() const { return listenerRotation_; }
  // How many voices were ever started.
  [[nodiscard]] int startCount() const { return starts_; }

 private:
  std::map<uint64_t, Voice> voices_;
  std::vector<std::map<uint64_t, Voice>::node_type> spare_;  // stopped voices' entries, for reuse
  float masterVolume_ = 1.0f;
  bool masterPaused_ = false;
  glm::vec3 listenerPosition_{0.0f};
  glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  int starts_ = 0;
};

}  // namespace zv
