#pragma once
// Component: the base of everything placed on a GameObject.
//
// Callback order (all run on the main thread, each with the object and its scene fully built):
//   Awake()          once, when the object is first active in the hierarchy. At scene load every
//                    reference field is already resolved, but sibling objects may not have had
//                    their own Awake yet.
//   OnEnable()       each time the component becomes active-and-enabled, right after Awake the
//                    first time. An object that deactivates itself in Awake gets no OnEnable.
//   Start()          once, before the first Update, at the start of the frame after it was first
//                    enabled; every object of the scene has had Awake/OnEnable by then.
//   FixedUpdate()    each fixed step (0.02 s of game time), before the physics step.
//   Update()         each frame while active-and-enabled.
//   LateUpdate()     each frame after routines and animation.
//   OnAnimatorMove() after the animation update, on the active-and-enabled components of an
//                    animator's object that override it; the animator then leaves its root
//                    motion to them instead of moving the object itself.
//   OnDisable()      each time it stops being active-and-enabled (also before destruction).
//   OnDestroy()      when the object or component is destroyed, if Awake had run.
// Only components that override Update, FixedUpdate or LateUpdate are ticked for them.

#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace zv {

class Collider;
class GameObject;
class Transform;
class World;
struct TypeInfo;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  [[nodiscard]] GameObject* gameObject() const { return owner_; }
  [[nodiscard]] Transform* transform() const;
  [[nodiscard]] World& world() const;
  // The name of the component's object (a component has no name of its own).
  [[nodiscard]] const std::string& name() const;
  // The registered type name, or the C++ name for unregistered helper components.
  [[nodiscard]] std::string TypeName() const;
  [[nodiscard]] const TypeInfo* Type() const { return type_; }

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and its object active in the hierarchy.
  [[nodiscard]] bool isActiveAndEnabled() const { return enabledActive_; }

  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { noTick_ |= kTickUpdate; }
  virtual void FixedUpdate() { noTick_ |= kTickFixed; }
  virtual void LateUpdate() { noTick_ |= kTickLate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool hasFocus) {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnAnimatorMove() { noTick_ |= kTickAnimatorMove; }

  // Runs OnAnimatorMove; false when this type does not override it (the base body ran, or ran
  // before), so the animator applies the root motion itself.
  bool HandOverAnimatorMove() {
    if (noTick_ & kTickAnimatorMove) return false;
    const Ref<Component> self(this);  // the callback may destroy its own object at once
    OnAnimatorMove();
    return !self || !(noTick_ & kTickAnimatorMove);
  }
  // False once this type turned out not to override OnAnimatorMove; it never takes it again.
  [[nodiscard]] bool MayTakeAnimatorMove() const { return !(noTick_ & kTickAnimatorMove); }

 private:
  friend class GameObject;
  friend class World;
  friend class TickList;

  static constexpr unsigned kTickUpdate = 1, kTickFixed = 2, kTickLate = 4, kTickAnimatorMove = 8;

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledActive_ = false;
  bool destroying_ = false;
  bool startQueued_ = false;
  unsigned noTick_ = 0;  // ticks this type turned out not to implement
  int tickSlot_[3] = {-1, -1, -1};
};

}  // namespace zv
