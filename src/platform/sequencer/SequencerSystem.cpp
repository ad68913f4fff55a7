/*
 * Keeps the playing directors in the order they were added and advances them from Animate. Each
 * call first drops refs that have gone empty, then walks a copy of the list, so Advance may lead
 * to Add or Remove without upsetting the loop.
 */
#include "platform/sequencer/SequencerSystem.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/sequencer/CutscenePlayer.h"

namespace zv {

SequencerSystem& SequencerSystem::Of(World& world) {
  auto* system = world.GetSystem<SequencerSystem>();
  ZV_ASSERT(system != nullptr);
  return *system;
}

void SequencerSystem::Add(CutscenePlayer* director) {
  Ref<CutscenePlayer> ref(director);
  // A repeated Add keeps the director's first place, and it isn't advanced twice in a frame.
  if (std::find(directors_.begin(), directors_.end(), ref) == directors_.end()) {
    directors_.push_back(ref);
  }
}

void SequencerSystem::Remove(CutscenePlayer* director) {
  Ref<CutscenePlayer> ref(director);
  directors_.erase(std::remove(directors_.begin(), directors_.end(), ref), directors_.end());
}

void SequencerSystem::Animate(World& world) {
  directors_.erase(std::remove_if(directors_.begin(), directors_.end(),
                                  [](const Ref<CutscenePlayer>& d) { return !d; }),
                   directors_.end());
  // A director added during the loop is not in this copy and first advances on the next call.
  frame_.assign(directors_.begin(), directors_.end());
  const TimeState& t = world.time();
  for (const Ref<CutscenePlayer>& d : frame_) {
    if (CutscenePlayer* director = d.Get()) director->Advance(t.delta, t.unscaledDelta);
  }
}

}  // namespace zv

ZV_REGISTER_SYSTEM(zv::SequencerSystem, kSequencer);
