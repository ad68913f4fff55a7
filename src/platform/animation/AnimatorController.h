#pragma once
// AnimatorController: the asset an Animator plays (kind "AnimatorController", *.controller.json):
// parameters, states with their clip length, loop flag, root motion, events and state behaviours,
// and the transitions between states. Parsed once by the asset database, checked in full (every
// problem is a ContentError with its JSON pointer) and shared, immutable, by every animator that
// names it. The format is documented in FORMATS.md section 3 and in this module's README.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflect/Asset.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/ReadContext.h"

namespace zv {

class StateMachineBehaviour;
struct TypeInfo;

class AnimatorController : public Asset {
 public:
  // What a parameter holds.
  enum class ParameterKind { Float, Bool, Int, Trigger };
  // How a condition compares its parameter; IsSet is a trigger's only test.
  enum class Compare { Greater, Less, Equal, NotEqual, IsSet };

  // A named value the game sets and transitions test.
  struct Parameter {
    std::string name;                           // unique among the parameters
    ParameterKind kind = ParameterKind::Float;  // what it holds
    // The value a new animator starts with (bools and triggers: 0 or 1; ints: whole).
    double defaultValue = 0;
  };

  // One test of a transition: `parameter compare value`.
  struct Condition {
    int parameter = 0;                 // index into parameters()
    Compare compare = Compare::IsSet;  // the test
    double value = 0;                  // bools as 0 or 1, ints whole
  };

  // A call made when the clip's time passes `time`.
  struct Event {
    float time = 0;    // seconds into the clip [Limits: 0 <= time <= length]
    std::string call;  // the operation's name
    std::string arg;   // its text argument
  };

  // A state behaviour as the asset names it; each animator creates its own instance.
  struct BehaviourEntry {
    const TypeInfo* type = nullptr;  // a registered TypeKind::StateBehaviour
    nlohmann::json fields;           // the behaviour's JSON object, "type" included
    // Assets its fields named, by asset path, kept alive for the instances.
    std::map<std::string, std::shared_ptr<const Asset>> assets;
  };

  // One state: a clip played at a speed, with its root motion.
  struct State {
    std::string name;            // unique among the states, never "*"
    float length = 1;            // clip seconds [Limits: length > 0]
    bool loop = false;           // plays round again; else holds its end
    glm::vec3 rootMotion{0.0f};  // metres per clip second, character frame (x right, z forward)
    float rootTurn = 0;          // degrees per clip second about up; positive turns right
    float speed = 1;             // playback multiplier [Limits: speed >= 0]
    std::vector<Event> events;   // in file order
    std::vector<BehaviourEntry> behaviours;  // in file order
    // Indices into transitions() of those leaving this state, in file order.
    std::vector<int> transitions;
  };

  // A way from one state (or any, kAnyState) to another.
  struct Transition {
    int from = 0;                 // state index or kAnyState
    int to = 0;                   // state index
    std::vector<Condition> when;  // all must hold
    bool hasExitTime = false;     // exitTime was given
    float exitTime = 0;           // normalised time of `from` from which it may fire
    float duration = 0;           // cross-fade seconds [Limits: duration >= 0]
  };

  // The `from` of a transition written "*".
  static constexpr int kAnyState = -1;
  // What FindState and FindParameter return for an unknown name.
  static constexpr int kNone = -2;

  // Reads an asset document; reports every problem through ctx and returns nullptr if any.
  [[nodiscard]] static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& doc,
                                                                 ReadContext& ctx);

  // The parameters, in file order.
  [[nodiscard]] const std::vector<Parameter>& parameters() const { return parameters_; }
  // The states, in file order.
  [[nodiscard]] const std::vector<State>& states() const { return states_; }
  // Every transition, in file order.
  [[nodiscard]] const std::vector<Transition>& transitions() const { return transitions_; }
  // Indices of the "*" transitions, in file order.
  [[nodiscard]] const std::vector<int>& anyStateTransitions() const { return anyState_; }
  // The state a new animator starts in.
  [[nodiscard]] int defaultState() const { return defaultState_; }
  // A state's index by name, or kNone.
  [[nodiscard]] int FindState(std::string_view name) const;
  // A parameter's index by name, or kNone.
  [[nodiscard]] int FindParameter(std::string_view name) const;

  // A new instance of a state behaviour with the fields the asset gives it.
  [[nodiscard]] std::unique_ptr<StateMachineBehaviour> CreateBehaviour(
      const BehaviourEntry& entry) const;

  // The word content uses for a parameter kind ("float", "bool", "int", "trigger").
  [[nodiscard]] static const char* KindName(ParameterKind kind);

 private:
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<int> anyState_;
  int defaultState_ = 0;
};

// Asset fields of this kind name it in their messages.
template <>
struct TypeName<AnimatorController> {
  // The asset kind's name.
  static std::string Get() { return "AnimatorController"; }
};

}  // namespace zv
