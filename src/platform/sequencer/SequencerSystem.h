#pragma once
// SequencerSystem: the world system that advances every playing cut-scene player once per frame,
// in world phase 8 before the animators, in the order they started playing.

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/WorldSystem.h"

namespace zv {

class CutscenePlayer;

class SequencerSystem : public WorldSystem {
 public:
  // The world's sequencer (every world builds one).
  static SequencerSystem& Of(World& world);
  // A director started playing.
  void Add(CutscenePlayer* director);
  // A director stopped.
  void Remove(CutscenePlayer* director);
  // Number of playing directors.
  [[nodiscard]] size_t size() const { return directors_.size(); }
  // Phase 8; its slot comes before the animators'.
  void Animate(World& world) override;

 private:
  std::vector<Ref<CutscenePlayer>> directors_;
  std::vector<Ref<CutscenePlayer>> frame_;  // this frame's copy: directors may stop each other
};

}  // namespace zv
