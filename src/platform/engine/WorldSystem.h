#pragma once
// A platform module that takes part in the frame (scene manager, physics, input, animation, ...).
// Systems run in the order they were added, each at its phase of World::Step.

namespace zv {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void ActivateScenes(World& world) {}        // phase 2
  virtual void FixedStep(World& world, double dt) {}  // phase 4, after FixedUpdate
  virtual void SampleInput(World& world) {}           // phase 5
  virtual void Animate(World& world) {}               // phase 8
  virtual void CameraBrain(World& world) {}           // phase 10
  virtual void Render(World& world) {}                // phase 11
  virtual void EndOfFrame(World& world) {}            // phase 12, after deferred destroys
};

}  // namespace zv
