#pragma once
// Animator: plays an AnimatorController on its object. Each frame (phase 8, through the world's
// AnimationSystem) it advances the playing clips by the scaled delta x speed x the state's speed,
// fires the clips' events, runs the state behaviours, takes at most one transition and works out
// the frame's root motion, which it then hands to the object's components that override
// OnAnimatorMove, or else (with applyRootMotion) applies to the transform itself.
//
// Decisions, in one place:
//   - Transitions are evaluated once per update, after the clips advanced: the "*" (any-state)
//     ones first, in file order, then those leaving the current state, in file order; the first
//     whose conditions all hold and whose exitTime (if any) has come is taken. A "*" transition
//     never leads into the state already playing. While a cross-fade runs no transition is
//     evaluated; the fade ends first.
//   - A cross-fade lasts its duration in animator seconds. During it the current state, for
//     IsInState, currentStateName and normalizedTime, is the state being left; it becomes the new
//     one in the update the fade ends. The new state's OnStateEnter runs when the fade starts,
//     the old state's OnStateExit when it ends (a fade of 0 s: enter, then exit, in one update).
//   - CrossFade / CrossFadeInFixedTime take effect in the next animator update. They do nothing
//     when the state already plays (current with no fade, or the state a fade leads to); called
//     during a fade, they end that fade at once and start the new one from its target.
//   - Normalised time counts clip lengths since the state was entered: a looping clip goes on
//     past 1 (1.5 is halfway through the second pass), a non-looping one stops at 1 and holds its
//     last pose. An exitTime may fire once the normalised time has reached it.
//   - An event fires once per pass of its clip when the clip's time passes its time, also when a
//     frame jumps over it; events at 0 fire in the state's first update. Both clips of a
//     cross-fade fire their events. The call goes to every component of the object (enabled or
//     not) with an operation of that name taking a string; none: one warning per operation name.
//   - A frame whose animator delta is 0 (time scale 0, speed 0) changes nothing: no time, events,
//     transitions or behaviour callbacks, and zero root motion.
//   - Disabling the animator resets it: enabled again, it starts over at the default state with
//     the default parameter values (values set while it is disabled are kept). Swapping the
//     controller does the same for the new one; the old state's behaviours get no OnStateExit.
//   - Unknown parameter or state names, or a parameter used as another kind, log one warning per
//     name and do nothing (reads give 0 / false). Without a controller nothing happens at all.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/engine/Behaviour.h"

namespace zv {

class StateMachineBehaviour;

class Animator : public Behaviour {
 public:
  // An animator without a controller; the registry makes one for content.
  Animator();
  ~Animator() override;

  // The state machine played; assigning it directly takes effect like SetController.
  std::shared_ptr<const AnimatorController> controller;
  // Move the transform by the root motion when no component takes it in OnAnimatorMove.
  bool applyRootMotion = false;
  // Playback multiplier of the whole animator [Limits: speed >= 0; below 0 plays as 0].
  float speed = 1.0f;

  // Takes up another controller at its default state with default parameters; nullptr removes it.
  void SetController(std::shared_ptr<const AnimatorController> value);

  // Sets a float parameter at once.
  void SetFloat(std::string_view name, float value);
  // Moves a float parameter one step of `deltaTime` seconds towards `value`, as a critically
  // damped spring (smooth damp) that takes about `dampTime` seconds: from rest it is 59% of the
  // way after dampTime and 98% after 3 x dampTime, and it never overshoots. Call it every frame.
  // [Limits: dampTime <= 0 sets the value at once; deltaTime <= 0 changes nothing]
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  // A float parameter's value; 0 when unknown.
  [[nodiscard]] float GetFloat(std::string_view name) const;
  // Sets a bool parameter.
  void SetBool(std::string_view name, bool value);
  // A bool parameter's value; false when unknown.
  [[nodiscard]] bool GetBool(std::string_view name) const;
  // Sets an int parameter.
  void SetInteger(std::string_view name, int value);
  // An int parameter's value; 0 when unknown.
  [[nodiscard]] int GetInteger(std::string_view name) const;
  // Parameter values by their place in the controller (AnimatorController::FindParameter), for
  // readers that ask every frame: no name lookup, no warning. False / 0 for a place out of range
  // or a parameter of another kind.
  [[nodiscard]] bool GetBoolAt(int index) const;
  [[nodiscard]] int GetIntegerAt(int index) const;
  // Sets a trigger; it stays set until a transition that tests it is taken.
  void SetTrigger(std::string_view name);
  // Unsets a trigger.
  void ResetTrigger(std::string_view name);

  // Cross-fades from the current state to `stateName` over `seconds` of animator time.
  void CrossFadeInFixedTime(std::string_view stateName, float seconds);
  // The same as CrossFadeInFixedTime: durations are always in seconds here.
  void CrossFade(std::string_view stateName, float seconds);

  // True when the current state (the one being left, during a cross-fade) has this name.
  [[nodiscard]] bool IsInState(std::string_view name) const;
  // The current state's name; "" without a controller.
  [[nodiscard]] std::string currentStateName() const;
  // The same without a copy, for readers that ask every frame; it lasts until the controller
  // changes.
  [[nodiscard]] std::string_view currentStateView() const;
  // True while a cross-fade runs.
  [[nodiscard]] bool isInTransition() const;
  // The current state's clip time in clip lengths (see the header comment).
  [[nodiscard]] float normalizedTime() const;

  // World metres the root moved in this frame's update (the cross-fade's blend of both states).
  [[nodiscard]] const glm::vec3& deltaPosition() const { return deltaPosition_; }
  // World rotation the root turned by in this frame's update (new = deltaRotation * old).
  [[nodiscard]] const glm::quat& deltaRotation() const { return deltaRotation_; }

  // A parameter's value as a probe line writes it ("0.5", "3", "true"); "0" when unknown.
  [[nodiscard]] std::string ParameterText(std::string_view name) const;

  // AnimationSystem: one update of `deltaTime` animator seconds (scaled delta x speed).
  void Advance(double deltaTime);
  // AnimationSystem: OnAnimatorMove on the components that take it, else applyRootMotion.
  void HandOverRootMotion();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A state playing: its clip time in seconds since it was entered (held at the end when it does
  // not loop), the time before this update, and whether it is yet to have its first update.
  struct Playing {
    int state = -1;
    double time = 0;
    double before = 0;
    bool fresh = true;
  };
  // One parameter's value; velocity belongs to the damped SetFloat.
  struct Value {
    float number = 0;
    int integer = 0;
    bool flag = false;
    float velocity = 0;
  };
  struct PendingFade {
    int state = 0;
    double seconds = 0;
  };
  using Callback = void (StateMachineBehaviour::*)(Animator&);

  void Sync() const;
  void Build();
  int ParameterIndex(std::string_view name, AnimatorController::ParameterKind kind) const;
  void WarnOnce(const std::string& key, const std::string& text) const;
  [[nodiscard]] std::string Where() const;
  [[nodiscard]] double NormalizedTime(const Playing& p) const;
  [[nodiscard]] bool Holds(const AnimatorController::Transition& t) const;
  // Each of these returns false when a callback destroyed the animator or swapped its controller.
  bool Notify(int state, Callback callback);
  bool FireEvents(Playing& p);
  bool FireEvent(const AnimatorController::Event& event);
  bool Evaluate();
  bool StartFade(int state, double seconds);
  bool FinishFade();

  std::shared_ptr<const AnimatorController> built_;  // what the state below belongs to
  bool stale_ = false;                               // reset at the next use (disabled)
  unsigned generation_ = 0;                          // counts Build calls
  std::vector<Value> values_;
  std::vector<std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours_;  // per state
  Playing current_;
  Playing next_;
  bool fading_ = false;
  double fadeElapsed_ = 0;
  double fadeDuration_ = 0;
  bool entered_ = false;  // the default state's OnStateEnter has run
  std::optional<PendingFade> pending_;
  glm::vec3 deltaPosition_{0.0f};
  glm::quat deltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable std::set<std::string, std::less<>> warned_;
  // The object's other components that may take the root motion (not yet known not to), in
  // their order, as the world's hierarchy stood at takersVersion_ (0: to be gathered).
  std::vector<Ref<Component>> takers_;
  uint64_t takersVersion_ = 0;
};

}  // namespace zv
