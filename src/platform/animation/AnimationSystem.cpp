#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace zv {

AnimationSystem& AnimationSystem::Of(World& world) {
  auto* system = world.GetSystem<AnimationSystem>();
  ZV_ASSERT(system != nullptr);
  return *system;
}

void AnimationSystem::Add(Animator* animator) {
  const Ref<Animator> ref(animator);
  if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) {
    animators_.push_back(ref);
  }
}

void AnimationSystem::Remove(Animator* animator) {
  const Ref<Animator> ref(animator);
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return a == ref || !a; });
}

void AnimationSystem::Animate(World& world) {
  const double delta = world.time().delta;
  // A snapshot: callbacks may enable or disable animators; those join or leave from the next
  // frame. The lists are moved out while in use, so a step nested in a callback gets its own.
  std::vector<Ref<Animator>> snapshot = std::move(snapshot_);
  std::vector<Ref<Animator>> updated = std::move(updated_);
  snapshot.assign(animators_.begin(), animators_.end());
  updated.clear();
  for (const Ref<Animator>& ref : snapshot) {
    Animator* a = ref.Get();
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(delta * std::max(0.0f, a->speed));
    updated.push_back(ref);
  }
  for (const Ref<Animator>& ref : updated) {
    Animator* a = ref.Get();
    if (a && a->isActiveAndEnabled()) a->HandOverRootMotion();
  }
  snapshot_ = std::move(snapshot);
  updated_ = std::move(updated);
}

}  // namespace zv

ZV_REGISTER_SYSTEM(zv::AnimationSystem, kAnimation);
