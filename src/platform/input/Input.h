#pragma once
// Input: the current world's touch-controls input, as game code reads it and as the runner and the
// desktop player drive it. Reading a world nobody has driven yet gives 0 / false / (0, 0) without
// creating anything; the first driving call gives the world its InputState (see there for when a
// change is seen and how axes are smoothed).
//
//   if (Input::GetButtonDown("Jump")) Jump();
//   move.x = Input::GetAxis("Horizontal");
//
// Axis and button names are free: "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Jump", "Run"
// are the ones the game uses; a name never set reads 0 / false.

#include <string_view>

#include <glm/glm.hpp>

namespace zv {

class Input {
 public:
  // The axis smoothed towards its raw value at InputState::kSensitivity units per real second.
  [[nodiscard]] static float GetAxis(std::string_view name);
  // The axis as set [Limits: -1 <= value <= 1].
  [[nodiscard]] static float GetAxisRaw(std::string_view name);
  // Whether the button went down this frame.
  [[nodiscard]] static bool GetButtonDown(std::string_view name);
  // Whether the button is pressed.
  [[nodiscard]] static bool GetButton(std::string_view name);
  // Whether the button came up this frame.
  [[nodiscard]] static bool GetButtonUp(std::string_view name);
  // Says that this frame's press of the button was acted on, so it goes no further (the desktop
  // player quits on Escape, "Cancel", only when nothing in the game took the press).
  static void UseButtonDown(std::string_view name);
  // Whether this frame's press of the button was acted on.
  [[nodiscard]] static bool ButtonDownUsed(std::string_view name);
  // The pointer's position in screen pixels, top-left origin.
  [[nodiscard]] static glm::vec2 pointerPosition();
  // Whether the pointer went down this frame.
  [[nodiscard]] static bool GetPointerDown();
  // Whether the pointer is down.
  [[nodiscard]] static bool GetPointer();
  // Whether the pointer came up this frame.
  [[nodiscard]] static bool GetPointerUp();

  // Sets the axis, held until changed; clamped to -1..1.
  static void SetAxis(std::string_view name, float value);
  // Presses the button for the next sampled frame only.
  static void PressButton(std::string_view name);
  // Holds or releases the button.
  static void SetButtonHeld(std::string_view name, bool held);
  // Moves the pointer and sets whether it is down.
  static void SetPointer(glm::vec2 position, bool down);
  // Moves the pointer, leaving it down or up.
  static void SetPointerPosition(glm::vec2 position);
};

}  // namespace zv
