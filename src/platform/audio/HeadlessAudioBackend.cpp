#include "platform/audio/HeadlessAudioBackend.h"

namespace zv {

void HeadlessAudioBackend::Start(uint64_t id, const Voice& voice) {
  ++starts_;
  if (auto it = voices_.find(id); it != voices_.end()) {
    it->second = voice;
    return;
  }
  if (spare_.empty()) {
    voices_.emplace(id, voice);
    return;
  }
  // A stopped voice's entry, so footsteps and other short sounds allocate nothing.
  auto node = std::move(spare_.back());
  spare_.pop_back();
  node.key() = id;
  node.mapped() = voice;
  voices_.insert(std::move(node));
}

void HeadlessAudioBackend::Update(uint64_t id, const Voice& voice) {
  // Only voices that were started: an update after a stop must not bring one back.
  if (auto it = voices_.find(id); it != voices_.end()) it->second = voice;
}

void HeadlessAudioBackend::Stop(uint64_t id) {
  if (auto node = voices_.extract(id); !node.empty()) spare_.push_back(std::move(node));
}

void HeadlessAudioBackend::SetMaster(float volume, bool paused) {
  masterVolume_ = volume;
  masterPaused_ = paused;
}

void HeadlessAudioBackend::SetListener(const glm::vec3& position, const glm::quat& rotation) {
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

const AudioBackend::Voice* HeadlessAudioBackend::Find(uint64_t id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

float HeadlessAudioBackend::Loudness(uint64_t id) const {
  const Voice* v = Find(id);
  if (!v || v->paused || masterPaused_) return 0.0f;
  return v->volume * masterVolume_;
}

}  // namespace zv
