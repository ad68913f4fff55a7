#pragma once
// AnimationSystem: the world system that runs every animator in phase 8 (Animate) of the frame.
// First every active-and-enabled animator advances by the frame's scaled delta x its speed, in the
// order they were enabled; then each hands over its root motion (OnAnimatorMove, or the transform
// moved by applyRootMotion). Every world has one from the start.

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/WorldSystem.h"

namespace zv {

class Animator;

class AnimationSystem : public WorldSystem {
 public:
  // The world's animation system.
  static AnimationSystem& Of(World& world);

  // An animator became active and enabled (Animator::OnEnable).
  void Add(Animator* animator);
  // An animator stopped being active and enabled (Animator::OnDisable).
  void Remove(Animator* animator);
  // Number of animators it runs.
  [[nodiscard]] size_t size() const { return animators_.size(); }

  // Phase 8: updates, then root-motion hand-over.
  void Animate(World& world) override;

 private:
  std::vector<Ref<Animator>> animators_;
  // The frame's working lists, kept so a steady frame allocates nothing.
  std::vector<Ref<Animator>> snapshot_;
  std::vector<Ref<Animator>> updated_;
};

}  // namespace zv
