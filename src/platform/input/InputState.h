#pragma once
// InputState: the touch-controls input of one world: named virtual axes, named virtual buttons and
// the pointer. It is a world system: whatever the drivers (the headless runner, the desktop player,
// an on-screen control) set between or during frames is taken in once per frame, at phase 5
// (SampleInput), and every reader in that frame sees the same snapshot.
//
// Buttons: a press (PressButton, or a hold that starts) queued before a frame's sampling shows as
// "down" in that frame; one queued after it (during Update, LateUpdate, ...) shows in the next.
// "down" and "up" each hold for exactly one frame: from one sampling to the next. A press without a
// hold keeps the button pressed for that one frame and releases it in the next. Several presses
// between two samplings count as one.
//
// Axes: the raw value is the value set, clamped to -1..1, held until changed. The smoothed value
// moves towards the raw one at kSensitivity units per real second (the time scale does not slow
// it), dropping to 0 first when the raw value points the other way.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/WorldSystem.h"

namespace zv {

class InputState final : public WorldSystem {
 public:
  // Units per real second the smoothed axis value moves towards the raw one.
  static constexpr float kSensitivity = 3.0f;

  // The world's input.
  [[nodiscard]] static InputState& Of(World& world);
  // The world's input; nullptr only for a world being torn down.
  [[nodiscard]] static InputState* Find(const World& world);

  // --- Driving (runner, desktop player, on-screen controls) ---
  // Sets the axis from the next sampling on, held until changed; clamped to -1..1, NaN reads 0.
  void SetAxis(std::string_view name, float value);
  // The button is down in the next sampled frame only, then up in the one after.
  void PressButton(std::string_view name);
  // Holds or releases the button; a hold that starts is a press, seen by the next sampling even if
  // released again before it.
  void SetButtonHeld(std::string_view name, bool held);
  // Moves the pointer (screen pixels, top-left origin) and sets whether it is down; going down is
  // seen by the next sampling even if it comes up again before it.
  void SetPointer(glm::vec2 position, bool down);
  // Moves the pointer, leaving it down or up as it was.
  void SetPointerPosition(glm::vec2 position);

  // --- Reading (the snapshot of the last sampling) ---
  // The smoothed value of the axis; 0 for an axis never set.
  [[nodiscard]] float Axis(std::string_view name) const;
  // The raw value of the axis [Limits: -1 <= value <= 1]; 0 for an axis never set.
  [[nodiscard]] float AxisRaw(std::string_view name) const;
  // Whether the button is pressed (held, or pressed this frame).
  [[nodiscard]] bool Button(std::string_view name) const;
  // Whether the button went down this frame.
  [[nodiscard]] bool ButtonDown(std::string_view name) const;
  // Whether the button came up this frame.
  [[nodiscard]] bool ButtonUp(std::string_view name) const;
  // Marks this frame's press of the button as taken by something in the game (no-op when the
  // button is not down), so the driver knows it went no further.
  void UseButtonDown(std::string_view name);
  // Whether this frame's press of the button was taken.
  [[nodiscard]] bool ButtonDownUsed(std::string_view name) const;
  // The pointer's position in screen pixels, top-left origin.
  [[nodiscard]] glm::vec2 PointerPosition() const { return pointerPosition_; }
  // Whether the pointer is down.
  [[nodiscard]] bool Pointer() const { return pointerPressed_; }
  // Whether the pointer went down this frame.
  [[nodiscard]] bool PointerDown() const { return pointerDown_; }
  // Whether the pointer came up this frame.
  [[nodiscard]] bool PointerUp() const { return pointerUp_; }

  // Takes in what the drivers set, advancing smoothed axes by `realDelta` seconds.
  void Sample(float realDelta);
  // Phase 5: Sample with the frame's real delta.
  void SampleInput(World& world) override;

 private:
  struct AxisState {
    float set = 0.0f;       // as the driver left it
    float raw = 0.0f;       // sampled
    float smoothed = 0.0f;  // sampled
  };
  struct ButtonState {
    bool held = false;           // driver: held now
    bool pressQueued = false;    // driver: pressed since the last sampling
    bool releasedSince = false;  // driver: a hold ended since the last sampling
    bool pressed = false;        // sampled
    bool heldAtSample = false;   // sampled: pressed because of a hold
    bool down = false;           // sampled
    bool up = false;             // sampled
    bool used = false;           // this frame's press was taken (until the next sampling)
  };

  std::map<std::string, AxisState, std::less<>> axes_;
  std::map<std::string, ButtonState, std::less<>> buttons_;
  glm::vec2 pointerSet_{0.0f};
  bool pointerHeld_ = false;
  bool pointerWentDown_ = false;
  glm::vec2 pointerPosition_{0.0f};
  bool pointerPressed_ = false;
  bool pointerDown_ = false;
  bool pointerUp_ = false;
};

}  // namespace zv
