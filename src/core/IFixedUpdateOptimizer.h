#pragma once
// The physics-step counterpart of IUpdateOptimizer. Nothing in the game subscribes to it yet; the
// GameManager still dispatches its list every physics step.

namespace game {

class IFixedUpdateOptimizer {
 public:
  virtual ~IFixedUpdateOptimizer() = default;
  virtual void AddFixedUpdate() = 0;
  virtual void RemoveFixedUpdate() = 0;
  virtual void FixedTickUpdate() = 0;
};

}  // namespace game
