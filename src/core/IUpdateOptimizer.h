#pragma once
// A component ticked through the GameManager's per-frame list instead of an Update of its own.

namespace game {

class IUpdateOptimizer {
 public:
  virtual ~IUpdateOptimizer() = default;
  // Appends this component's TickUpdate to GameManager.Instance's per-frame list.
  virtual void AddUpdate() = 0;
  // Takes the last equal entry out of that list again.
  virtual void RemoveUpdate() = 0;
  // The component's per-frame work.
  virtual void TickUpdate() = 0;
};

}  // namespace game
