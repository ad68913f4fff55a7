/*
 * Plays an animator controller on its object, from parameter values through clip times,
 * cross-fades and events to root motion. Parameter and state calls, like Advance, first reach
 * Sync, which rebuilds the runtime state after a controller change or a disable. Advance then
 * moves the clips, fires their events, ends or starts a fade and runs the update callbacks, in
 * that order; HandOverRootMotion uses the deltas it leaves behind. Events and state behaviours run
 * outside code that may destroy the animator or rebuild it, so the helpers that call them return
 * false and their callers return at once without touching a member.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScratchVector.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace zv {
namespace {

using Kind = AnimatorController::ParameterKind;
using Compare = AnimatorController::Compare;

// Loop passes an event may fire in one update; more is a clip far shorter than a frame.
constexpr double kMaxPassesPerUpdate = 1000;

// One step of a critically damped spring towards `target` (the usual smooth-damp approximation of
// exp), never passing the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Needs smoothTime > 0; the damped SetFloat handles the rest itself. From rest at 0 towards 1
  // with smoothTime 0.5 and dt 0.1: omega is 4, x 0.4, decay about 0.670, temp -0.4, so the result
  // is 1 - 1.4 * 0.670, about 0.062, and velocity becomes about 1.07.
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // True when a rising value ended above the target, or a falling one at or below it. The value
  // then lands on the target and loses its speed, or the next step would carry it past.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

// Both sides are doubles, so one comparison serves all parameter kinds; Holds turns a flag into 1
// or 0 before it gets here.
bool Test(double value, Compare compare, double against) {
  switch (compare) {
    case Compare::Greater:
      return value > against;
    case Compare::Less:
      return value < against;
    case Compare::Equal:
      return value == against;
    case Compare::NotEqual:
      return value != against;
    case Compare::IsSet:
      return value != 0;
  }
  return false;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// ---------------------------------------------------------------------------------------------
// Controller

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
  // Setting the same controller again doesn't restart the state machine unless a disable has left
  // it stale. If the field was assigned directly and not yet taken up, the next Sync does the
  // rebuild.
  if (value == controller && !stale_) return;
  controller = std::move(value);
  Build();
}

void Animator::Sync() const {
  // Taking up a controller assigned straight to the field is not a change anyone can observe.
  if (stale_ || controller != built_) const_cast<Animator*>(this)->Build();
}

void Animator::Build() {
  // Callers that were running a callback compare this number afterwards to learn that their
  // indices and references belong to an older build. It also changes when the controller is
  // removed.
  ++generation_;
  // Shares ownership, so the states in use stay alive after a handler assigns the controller field
  // directly, until the next Sync rebuilds.
  built_ = controller;
  stale_ = false;
  values_.clear();
  behaviours_.clear();
  current_ = {};
  next_ = {};
  fading_ = false;
  fadeElapsed_ = fadeDuration_ = 0;
  entered_ = false;
  pending_.reset();
  deltaPosition_ = glm::vec3(0.0f);
  deltaRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (!built_) return;
  // One value per parameter, in the controller's order, so that a parameter's index also finds its
  // value. All three forms are filled but only the one of its kind is read: a default of 2.5 gives
  // number 2.5, integer 2 and flag true.
  for (const auto& p : built_->parameters()) {
    Value v;
    v.number = static_cast<float>(p.defaultValue);
    v.integer = static_cast<int>(p.defaultValue);
    v.flag = p.defaultValue != 0;
    values_.push_back(v);
  }
  for (const auto& s : built_->states()) {
    // Added even for a state without behaviours, because behaviours_ is indexed by state.
    auto& list = behaviours_.emplace_back();
    for (const auto& entry : s.behaviours) {
      std::shared_ptr<StateMachineBehaviour> b = built_->CreateBehaviour(entry);
      // Keeps null pointers out of the lists; Notify calls through each entry without a test.
      if (!b) continue;
      b->stateName_ = s.name;
      list.push_back(std::move(b));
    }
  }
  // Only picks the state. Its OnStateEnter waits for the first Advance with a positive delta, so
  // building runs no enter callback.
  current_.state = built_->defaultState();
}

// ---------------------------------------------------------------------------------------------
// Parameters

std::string Animator::Where() const {
  const std::string at = gameObject() ? "'" + gameObject()->Path() + "'" : "an unplaced object";
  return "Animator on " + at;
}

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
  // Build doesn't clear warned_, so a key warns once in the animator's life, also across a change
  // of controller.
  if (warned_.insert(key).second) log::Warning(text);
}

int Animator::ParameterIndex(std::string_view name, Kind kind) const {
  // Has to come before the lookup: a rebuild replaces values_, and the callers use the returned
  // index on it straight away.
  Sync();
  if (!built_) return AnimatorController::kNone;
  const int i = built_->FindParameter(name);
  // Looked up every frame: the warning's key is only built once the lookup failed.
  auto key = [name] { return "parameter " + std::string(name); };
  if (i == AnimatorController::kNone) {
    WarnOnce(key(), Where() + ": no parameter named '" + std::string(name) + "' in " +
                        (built_->path.empty() ? "its controller" : built_->path));
    return AnimatorController::kNone;
  }
  const Kind actual = built_->parameters()[i].kind;
  // A wrong kind is treated like an unknown name. Both warnings share a key, so a name logs one of
  // them at most.
  if (actual != kind) {
    auto article = [](Kind k) { return k == Kind::Int ? "an " : "a "; };
    WarnOnce(key(), Where() + ": parameter '" + std::string(name) + "' is " + article(actual) +
                        AnimatorController::KindName(actual) + ", not " + article(kind) +
                        AnimatorController::KindName(kind));
    return AnimatorController::kNone;
  }
  return i;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = ParameterIndex(name, Kind::Float);
  if (i < 0) return;
  values_[i].number = value;
  // Drops the speed left by damped calls, or the next damped step would start with a push from
  // before this jump.
  values_[i].velocity = 0;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  const int i = ParameterIndex(name, Kind::Float);
  if (i < 0) return;
  // The spring's speed lives with the parameter between calls, which is what makes one step per
  // frame add up to a smooth curve. With a deltaTime of 0 or less both value and speed stay as
  // they are.
  Value& v = values_[i];
  if (dampTime <= 0) {
    v.number = value;
    v.velocity = 0;
  } else if (deltaTime > 0) {
    v.number = SmoothDamp(v.number, value, v.velocity, dampTime, deltaTime);
  }
}

float Animator::GetFloat(std::string_view name) const {
  const int i = ParameterIndex(name, Kind::Float);
  return i < 0 ? 0.0f : values_[i].number;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ParameterIndex(name, Kind::Bool);
  if (i >= 0) values_[i].flag = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = ParameterIndex(name, Kind::Bool);
  return i >= 0 && values_[i].flag;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = ParameterIndex(name, Kind::Int);
  if (i >= 0) values_[i].integer = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = ParameterIndex(name, Kind::Int);
  return i < 0 ? 0 : values_[i].integer;
}

bool Animator::GetBoolAt(int index) const {
  Sync();
  if (!built_ || index < 0 || index >= static_cast<int>(values_.size())) return false;
  // A trigger also lives in flag but gives false here, since only a parameter of kind Bool passes.
  return built_->parameters()[index].kind == Kind::Bool && values_[index].flag;
}

int Animator::GetIntegerAt(int index) const {
  Sync();
  if (!built_ || index < 0 || index >= static_cast<int>(values_.size())) return 0;
  return built_->parameters()[index].kind == Kind::Int ? values_[index].integer : 0;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, Kind::Trigger);
  // The flag stays up over as many updates as it takes until Evaluate takes a transition that
  // tests it, or ResetTrigger clears it.
  if (i >= 0) values_[i].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = ParameterIndex(name, Kind::Trigger);
  if (i >= 0) values_[i].flag = false;
}

std::string Animator::ParameterText(std::string_view name) const {
  Sync();
  const int i = built_ ? built_->FindParameter(name) : AnimatorController::kNone;
  if (i < 0) {
    // The kind passed doesn't matter: the name is unknown, so ParameterIndex warns and returns
    // before it compares kinds.
    if (built_) ParameterIndex(name, Kind::Float);  // the warning
    return "0";
  }
  switch (built_->parameters()[i].kind) {
    case Kind::Float:
      return FormatReal(values_[i].number);
    case Kind::Int:
      return std::to_string(values_[i].integer);
    case Kind::Bool:
    case Kind::Trigger:
      return values_[i].flag ? "true" : "false";
  }
  return "0";
}

// ---------------------------------------------------------------------------------------------
// States

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds) {
  Sync();
  if (!built_) return;
  const int s = built_->FindState(stateName);
  if (s == AnimatorController::kNone) {
    WarnOnce("state " + std::string(stateName),
             Where() + ": no state named '" + std::string(stateName) + "' in " +
                 (built_->path.empty() ? "its controller" : built_->path));
    return;
  }
  // Only recorded here; Advance carries it out, so it waits while the animator's delta is 0. A
  // later request before that update replaces this one. Negative seconds become 0, a switch within
  // one update.
  pending_ = PendingFade{s, std::max(0.0, static_cast<double>(seconds))};
}

void Animator::CrossFade(std::string_view stateName, float seconds) {
  CrossFadeInFixedTime(stateName, seconds);
}

bool Animator::IsInState(std::string_view name) const {
  Sync();
  return built_ && current_.state >= 0 && built_->states()[current_.state].name == name;
}

std::string Animator::currentStateName() const {
  Sync();
  return built_ && current_.state >= 0 ? built_->states()[current_.state].name : std::string();
}

std::string_view Animator::currentStateView() const {
  Sync();
  // The view points into the name held by the controller in built_, which is why a rebuild ends
  // its life.
  return built_ && current_.state >= 0 ? std::string_view(built_->states()[current_.state].name)
                                       : std::string_view();
}

bool Animator::isInTransition() const {
  Sync();
  return fading_;
}

double Animator::NormalizedTime(const Playing& p) const {
  if (!built_ || p.state < 0) return 0;
  // Length is at least 0.001 in a controller that Parse made, so this doesn't divide by zero. With
  // a length of 2 s, 3 s of clip time give 1.5.
  return p.time / built_->states()[p.state].length;
}

float Animator::normalizedTime() const {
  Sync();
  return static_cast<float>(NormalizedTime(current_));
}

// ---------------------------------------------------------------------------------------------
// Update

void Animator::Advance(double deltaTime) {
  Sync();
  // Cleared before the early returns, so a paused frame hands over no motion instead of repeating
  // the last frame's.
  deltaPosition_ = glm::vec3(0.0f);
  deltaRotation_ = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Written as a negated test so that NaN also counts as no time passed.
  if (!built_ || !(deltaTime > 0)) return;
  if (!entered_) {
    entered_ = true;
    if (!Notify(current_.state, &StateMachineBehaviour::OnStateEnter)) return;
  }

  // 1. The clips advance; root motion is what each clip moved, blended by the fade's weight.
  const auto& states = built_->states();
  // Advances one clip and returns the clip seconds it really moved. A non-looping clip of length 1
  // at 0.9, with speed 2 and a delta of 0.1, is held at 1.0 and returns 0.1, not 0.2, so root
  // motion stops with the clip.
  auto step = [&](Playing& p) {
    const AnimatorController::State& s = states[p.state];
    p.before = p.time;
    p.time += deltaTime * s.speed;
    if (!s.loop) p.time = std::min(p.time, static_cast<double>(s.length));
    return p.time - p.before;
  };
  // rootMotion and rootTurn are rates per second of clip time, so they are scaled by the time
  // moved, which already includes the state's speed.
  const double movedCurrent = step(current_);
  glm::vec3 motion = states[current_.state].rootMotion * static_cast<float>(movedCurrent);
  double turn = states[current_.state].rootTurn * movedCurrent;
  if (fading_) {
    const double movedNext = step(next_);
    // Counts animator seconds, not clip seconds: the speeds of the two states don't change how
    // long a fade takes.
    fadeElapsed_ += deltaTime;
    // The share of the new state. After 0.1 s of a 0.4 s fade it is 0.25, so moves of 2 m and 4 m
    // blend to 2 * 0.75 + 4 * 0.25 = 2.5 m.
    const float w =
        fadeDuration_ > 0 ? static_cast<float>(std::min(1.0, fadeElapsed_ / fadeDuration_)) : 1.0f;
    motion =
        motion * (1.0f - w) + states[next_.state].rootMotion * (w * static_cast<float>(movedNext));
    turn = turn * (1.0f - w) + states[next_.state].rootTurn * w * movedNext;
  }
  // Read before any callback of this update's events, so both deltas use the rotation the object
  // had when its clips moved.
  const glm::quat rotation = transform()->rotation();
  deltaPosition_ = rotation * motion;
  // Conjugating by the rotation expresses a turn about the object's own up axis as a world
  // rotation: multiplied onto the old rotation from the left, it gives rotation * turn.
  deltaRotation_ = rotation *
                   glm::angleAxis(static_cast<float>(glm::radians(turn)), glm::vec3(0, 1, 0)) *
                   glm::inverse(rotation);

  // 2. Events of both clips.
  if (!FireEvents(current_)) return;
  if (fading_ && !FireEvents(next_)) return;

  // 3. A fade that has run its time ends (give or take a microsecond: durations are floats,
  // elapsed time is a sum of doubles); then one cross-fade asked for, or one transition.
  if (fading_ && fadeElapsed_ + 1e-6 >= fadeDuration_ && !FinishFade()) return;
  if (pending_) {
    // Taken out and cleared before any callback runs: a cross-fade requested by an enter or exit
    // callback below is then kept for the next update instead of being wiped.
    const PendingFade fade = *pending_;
    pending_.reset();
    // The state counted as playing is the fade's target during a fade, else the current one. A
    // request for it is dropped, and that update evaluates no transitions either.
    const bool playing = fading_ ? fade.state == next_.state : fade.state == current_.state;
    if (!playing) {
      // Makes the running fade's target the current state and sends the old state's exit, so that
      // the new fade starts from there.
      if (fading_ && !FinishFade()) return;
      if (!StartFade(fade.state, fade.seconds)) return;
    }
  } else if (!fading_ && !Evaluate()) {
    return;
  }

  // 4. The playing states' behaviours.
  if (!Notify(current_.state, &StateMachineBehaviour::OnStateUpdate)) return;
  if (fading_) Notify(next_.state, &StateMachineBehaviour::OnStateUpdate);
}

bool Animator::Notify(int state, Callback callback) {
  if (behaviours_[state].empty()) return true;  // most states have none
  const Ref<Animator> self(this);
  const unsigned generation = generation_;
  // A copy (in a borrowed list, so a state's every frame allocates nothing): a callback may swap
  // the controller, which replaces the list.
  ScratchVector<std::shared_ptr<StateMachineBehaviour>> scratch;
  std::vector<std::shared_ptr<StateMachineBehaviour>>& list = scratch.list();
  list.assign(behaviours_[state].begin(), behaviours_[state].end());
  for (const auto& b : list) {
    (b.get()->*callback)(*this);
    // The order matters: if a callback destroyed the animator, generation_ may not be read any
    // more, so self is tested first.
    if (!self || generation_ != generation) return false;
  }
  return true;
}

bool Animator::FireEvents(Playing& p) {
  const AnimatorController::State& s = built_->states()[p.state];
  // Remembered and cleared before the events run, and also for a state without events, so that
  // only the first update counts as fresh.
  const bool fresh = p.fresh;
  p.fresh = false;
  if (s.events.empty()) return true;
  const double length = s.length;
  // Occurrences k * length + time (k = 0 only when the clip does not loop) in (before, time], or
  // [before, time] in the state's first update so that events at 0 fire.
  double firstPass = 0, lastPass = 0;
  if (s.loop) {
    lastPass = std::floor(p.time / length);
    // Passes run from the one holding `before` to the one holding the new time, with a limit on
    // how far back they go. With length 1, before 0.9 and time 2.1 they are 0 to 2, and an event
    // at 0.5 fires once, at 1.5.
    firstPass = std::max(std::floor(p.before / length), lastPass - kMaxPassesPerUpdate);
  }
  const Ref<Animator> self(this);
  const unsigned generation = generation_;
  // Copied because p refers to current_ or next_, which a handler can reset by causing a rebuild.
  const double before = p.before, now = p.time;
  // Passes are counted in whole numbers: past 2^53 seconds of clip time adding one to a double
  // pass number no longer changes it.
  if (!std::isfinite(lastPass - firstPass)) return true;
  // The cap keeps the difference at 1000 or less, so the conversion can't overflow.
  const auto passes = static_cast<long long>(lastPass - firstPass);
  for (long long i = 0; i <= passes; ++i) {
    const double k = firstPass + static_cast<double>(i);
    // Within one pass, events fire in the order the controller lists them, which need not be by
    // time.
    for (const auto& e : s.events) {
      const double at = k * length + e.time;
      // An event exactly at `before` already fired as the end of the previous update, so it is
      // left out unless the state is fresh. A clip held at its end has before equal to now and
      // fires nothing more.
      if ((at > before || (fresh && at >= before)) && at <= now) {
        if (!FireEvent(e) || !self || generation_ != generation) return false;
      }
    }
  }
  return true;
}

bool Animator::FireEvent(const AnimatorController::Event& event) {
  const Ref<Animator> self(this);
  const unsigned generation = generation_;
  // A handler may fire another animator's events, or this one's again: each call its own list.
  ScratchVector<Ref<Component>> scratch;
  std::vector<Ref<Component>>& targets = scratch.list();
  // Collected as Refs before the first call, because a handler may add or remove components while
  // the loop runs.
  for (const auto& c : gameObject()->components()) targets.emplace_back(c.get());
  bool received = false;
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    // Destroyed by an earlier handler of this same event.
    if (!c) continue;
    const OperationInfo* op = Registry::Get().FindOperation(*c, event.call);
    if (op && op->param != ArgKind::String) {
      // Another overload of the name may take the string.
      const TypeInfo* type = Registry::Get().TypeOf(*c);
      const Json text = event.arg;
      op = type ? type->FindOperationFor(event.call, &text) : nullptr;
    }
    if (!op || op->param != ArgKind::String) continue;
    received = true;
    op->Invoke(*c, Arg::Text(event.arg));
    // event belongs to the controller, which a rebuild may have released, so nothing below may use
    // it after this test fails.
    if (!self || generation_ != generation) return false;
  }
  if (!received) {
    WarnOnce("event " + event.call, Where() + ": no component has an operation '" + event.call +
                                        "' taking a string for an animation event");
  }
  return true;
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
  // Once reached, an exit time stays reached: 0.9 on a looping clip of 2 s holds from 1.8 s on,
  // not just once per pass. The small tolerance absorbs rounding in the summed time.
  if (t.hasExitTime && NormalizedTime(current_) < t.exitTime - 1e-6) return false;
  // All conditions must hold. An empty list passes, which is how a transition with only an exit
  // time works.
  for (const auto& c : t.when) {
    const Value& v = values_[c.parameter];
    double value = 0;
    switch (built_->parameters()[c.parameter].kind) {
      case Kind::Float:
        value = v.number;
        break;
      case Kind::Int:
        value = v.integer;
        break;
      case Kind::Bool:
      case Kind::Trigger:
        value = v.flag ? 1 : 0;
        break;
    }
    if (!Test(value, c.compare, c.value)) return false;
  }
  return true;
}

bool Animator::Evaluate() {
  const auto& all = built_->transitions();
  const AnimatorController::Transition* taken = nullptr;
  for (int i : built_->anyStateTransitions()) {
    if (all[i].to != current_.state && Holds(all[i])) {
      taken = &all[i];
      break;
    }
  }
  if (!taken) {
    // Unlike the any-state list, this one may lead back into the current state, which then fades
    // into itself from time 0.
    for (int i : built_->states()[current_.state].transitions) {
      if (Holds(all[i])) {
        taken = &all[i];
        break;
      }
    }
  }
  if (!taken) return true;
  // Only the taken transition's triggers are cleared; one tested by a transition that didn't win
  // stays set. This comes before StartFade, so a trigger set again in OnStateEnter survives.
  for (const auto& c : taken->when) {
    if (c.compare == Compare::IsSet) values_[c.parameter].flag = false;  // consumed
  }
  return StartFade(taken->to, taken->duration);
}

bool Animator::StartFade(int state, double seconds) {
  // Starts the new state at time 0 and fresh, even if it is the state already playing.
  next_ = {};
  next_.state = state;
  fading_ = true;
  fadeElapsed_ = 0;
  fadeDuration_ = seconds;
  // Runs with the fade already set up: the callback sees isInTransition true and the state being
  // left as the current one.
  if (!Notify(state, &StateMachineBehaviour::OnStateEnter)) return false;
  if (fadeDuration_ <= 0) return FinishFade();
  return true;
}

bool Animator::FinishFade() {
  // Saved because current_ is overwritten before the exit callback, which thus already sees the
  // new state as current. That state keeps the clip time it gathered during the fade.
  const int left = current_.state;
  current_ = next_;
  next_ = {};
  fading_ = false;
  return Notify(left, &StateMachineBehaviour::OnStateExit);
}

void Animator::HandOverRootMotion() {
  // Doesn't sync: the deltas belong to the last build, and a new controller is taken up by a later
  // call.
  if (!built_) return;
  const Ref<Animator> self(this);
  // Only components that may take the motion can do anything here; the list of them is kept
  // until the hierarchy changes (moved out while in use, so a nested hand-over gathers its own).
  const uint64_t version = world().hierarchyVersion();
  std::vector<Ref<Component>> takers = std::move(takers_);
  if (takersVersion_ != version) {
    takers.clear();
    for (const auto& c : gameObject()->components()) {
      if (c.get() != this && c->MayTakeAnimatorMove()) takers.emplace_back(c.get());
    }
  }
  // Marks the cache as not gathered while the list is out, so a nested call doesn't mistake the
  // emptied takers_ for a valid list.
  takersVersion_ = 0;
  bool handled = false;
  for (const Ref<Component>& ref : takers) {
    Component* c = ref.Get();
    // Disabled components stay in the list and are only passed over, so enabling one later needs
    // no new gathering.
    if (!c || !c->isActiveAndEnabled()) continue;
    // The call stands left of the || so that each active taker is called, even after an earlier
    // one has handled the motion.
    handled = c->HandOverAnimatorMove() || handled;
    if (!self) return;
  }
  takers_ = std::move(takers);
  // The version read before the calls: if a taker changed the hierarchy, it no longer matches and
  // the next hand-over gathers again.
  takersVersion_ = version;
  if (handled || !applyRootMotion) return;
  Transform* t = transform();
  // Normalising keeps rounding errors from piling up in the rotation frame after frame.
  t->SetPositionAndRotation(t->position() + deltaPosition_,
                            glm::normalize(deltaRotation_ * t->rotation()));
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Animator::OnEnable() {
  AnimationSystem::Of(world()).Add(this);
}

void Animator::OnDisable() {
  if (auto* system = world().GetSystem<AnimationSystem>()) system->Remove(this);
  // Only a mark; the rebuild happens at the next use. A SetBool while disabled thus rebuilds first
  // and then stores its value, which is still there when the animator is enabled.
  stale_ = true;
}

// ---------------------------------------------------------------------------------------------
// Registration

namespace {

// "params.<Name>": a parameter's current value, read and written by the runner's probes.
const FieldInfo* ParameterField(std::string_view fieldName) {
  constexpr std::string_view kPrefix = "params.";
  if (fieldName.size() <= kPrefix.size() || fieldName.substr(0, kPrefix.size()) != kPrefix) {
    return nullptr;
  }
  // One entry per field name, shared by all animators and kept for the whole run. Map nodes don't
  // move, so the returned pointers stay valid as more are added.
  static std::map<std::string, FieldInfo, std::less<>> fields;
  if (auto it = fields.find(fieldName); it != fields.end()) return &it->second;
  const std::string param(fieldName.substr(kPrefix.size()));
  FieldInfo f;
  f.name = std::string(fieldName);
  f.expected = "the parameter's value (a number, or a boolean for a bool or trigger)";
  f.print = [param](const void* self) {
    return static_cast<const Animator*>(self)->ParameterText(param);
  };
  f.read = [param](void* self, const Json& j, ReadContext& ctx, const std::string& path) {
    auto* a = static_cast<Animator*>(self);
    // Checked against the controller field, so an unknown name becomes a read error with its path
    // instead of a logged warning. The setters below sync before they store.
    const AnimatorController* c = a->controller.get();
    const int i = c ? c->FindParameter(param) : AnimatorController::kNone;
    if (i < 0) {
      ctx.Error(path, "\"" + param + "\" is not a parameter of the animator's controller");
      return false;
    }
    switch (c->parameters()[i].kind) {
      case Kind::Float: {
        float v = 0;
        if (!Codec<float>::Read(v, j, ctx, path)) return false;
        a->SetFloat(param, v);
        return true;
      }
      case Kind::Int: {
        int v = 0;
        if (!Codec<int>::Read(v, j, ctx, path)) return false;
        a->SetInteger(param, v);
        return true;
      }
      case Kind::Bool:
      case Kind::Trigger: {
        bool v = false;
        if (!Codec<bool>::Read(v, j, ctx, path)) return false;
        // A bool stores either value, while for a trigger true sets it and false resets it.
        if (c->parameters()[i].kind == Kind::Bool) {
          a->SetBool(param, v);
        } else if (v) {
          a->SetTrigger(param);
        } else {
          a->ResetTrigger(param);
        }
        return true;
      }
    }
    return false;
  };
  return &fields.emplace(std::string(fieldName), std::move(f)).first->second;
}

// Runs during static initialisation, which puts the type into the registry before main uses it.
[[maybe_unused]] const bool kRegistered = [] {
  using namespace reg;
  TypeInfo& info = AddObjectType<Animator>("Animator", TypeKind::Component);
  Apply<Animator>(info, field("controller", &Animator::controller));
  Apply<Animator>(info, field("applyRootMotion", &Animator::applyRootMotion));
  Apply<Animator>(info, field("speed", &Animator::speed));
  Apply<Animator>(info, property("state", &Animator::currentStateName));
  // Supplies the fields that depend on the controller, which can't be listed for the type as a
  // whole.
  info.dynamicField = &ParameterField;
  return true;
}();

}  // namespace

}  // namespace zv
