/*
 * Collects input set at any moment and turns it into one snapshot per frame. Setters write only
 * the driver-side fields, Sample copies those into the sampled fields and clears the one-shot
 * flags, and the getters read only sampled fields. Map entries are made on first use by a setter,
 * so asking for an unknown name adds nothing.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/World.h"

namespace zv {

InputState& InputState::Of(World& world) {
  InputState* s = world.GetSystem<InputState>();
  ZV_ASSERT(s != nullptr);
  return *s;
}

InputState* InputState::Find(const World& world) {
  return world.GetSystem<InputState>();
}

void InputState::SetAxis(std::string_view name, float value) {
  // NaN is caught first because std::clamp would let it through and it would then stay in the
  // smoothed value.
  const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisState{}).first;
  it->second.set = clamped;
}

void InputState::PressButton(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), ButtonState{}).first;
  it->second.pressQueued = true;
}

void InputState::SetButtonHeld(std::string_view name, bool held) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) {
    if (!held) return;  // releasing a button nobody pressed changes nothing
    it = buttons_.emplace(std::string(name), ButtonState{}).first;
  }
  ButtonState& b = it->second;
  // Repeating the same state must not queue another press, so drivers may call this every frame.
  if (held == b.held) return;
  b.held = held;
  if (held) {
    b.pressQueued = true;
  } else {
    b.releasedSince = true;
  }
}

void InputState::SetPointer(glm::vec2 position, bool down) {
  pointerSet_ = position;
  // Only the change from up to down is latched. A tap that starts and ends between two samplings
  // still shows as down for one frame, then as up.
  if (down && !pointerHeld_) pointerWentDown_ = true;
  pointerHeld_ = down;
}

void InputState::SetPointerPosition(glm::vec2 position) {
  pointerSet_ = position;
}

float InputState::Axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.smoothed;
}

float InputState::AxisRaw(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.raw;
}

bool InputState::Button(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.pressed;
}

bool InputState::ButtonDown(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}

bool InputState::ButtonUp(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

void InputState::UseButtonDown(std::string_view name) {
  auto it = buttons_.find(name);
  // Needs a press in the current snapshot, so a press still queued cannot be marked in advance.
  if (it != buttons_.end() && it->second.down) it->second.used = true;
}

bool InputState::ButtonDownUsed(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.used;
}

void InputState::Sample(float realDelta) {
  // A negative delta counts as zero, so an axis never moves away from its raw value.
  const float step = kSensitivity * std::max(0.0f, realDelta);
  for (auto& [name, a] : axes_) {
    a.raw = a.set;
    // Turning the stick round starts from the middle, as a released stick would.
    if (a.raw != 0.0f && a.smoothed != 0.0f && (a.raw > 0.0f) != (a.smoothed > 0.0f)) {
      a.smoothed = 0.0f;
    }
    // With a delta of 0.1 the step is 0.3: a smoothed 0.6 facing a raw -1 is first reset to 0,
    // then reaches -0.3.
    a.smoothed = MoveTowards(a.smoothed, a.raw, step);
  }

  for (auto& [name, b] : buttons_) {
    // The previous frame's results are saved before being overwritten, as both edges below compare
    // against them.
    const bool wasPressed = b.pressed;
    const bool wasHeld = b.heldAtSample;
    const bool press = b.pressQueued;
    b.pressed = b.held || press;
    // A press while the button stays held is no new press; after a release, or a lone press in
    // the frame before, it is.
    b.down = press && (!wasPressed || !wasHeld || b.releasedSince);
    // Letting go and pressing again between two samplings gives down without up, because the
    // button is still pressed at the sampling.
    b.up = wasPressed && !b.pressed;
    b.heldAtSample = b.held;
    // The mark belongs to one frame's press, and the queued flags are consumed here so that they
    // count once.
    b.used = false;
    b.pressQueued = false;
    b.releasedSince = false;
  }

  // Same order as for buttons: keep the old state, build the new one, then clear the latch.
  const bool wasPressed = pointerPressed_;
  pointerPosition_ = pointerSet_;
  pointerPressed_ = pointerHeld_ || pointerWentDown_;
  pointerDown_ = pointerWentDown_;
  pointerUp_ = wasPressed && !pointerPressed_;
  pointerWentDown_ = false;
}

// Uses the unscaled delta, so smoothing continues at its normal rate while game time is slowed.
void InputState::SampleInput(World& world) {
  Sample(static_cast<float>(world.time().unscaledDelta));
}

}  // namespace zv

ZV_REGISTER_SYSTEM(zv::InputState, kInput);
