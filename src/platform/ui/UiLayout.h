#pragma once
// UiLayout: where UI objects sit on the reference screen (project.json's screen size) and which
// one a pointer hits. For the desktop player's mouse and the headless runner's taps.
//
// Coordinates are reference pixels with the origin at the top left and y growing downwards. An
// object's `rect` [x, y, width, height] is relative to its parent's rect; an object without one
// fills its parent (the screen, for a root). On top of the rect, the transform's local position
// (x, y) shifts the object by that many pixels, and its local scale (x, y) scales it about the
// rect's centre, children included: this is what Move and Scale tweens act on. Rotation is ignored.
//
// Hits go to the topmost raycast target under the point: an object active in the hierarchy, with a
// rect, carrying an enabled Image or Text with raycastTarget on, or an enabled Button, whose canvas
// groups block raycasts. Drawing order decides what is on top: scenes in load order (the kept
// objects last), then depth first, later siblings over earlier ones, children over their parent.

#include <glm/glm.hpp>

namespace zv {

class Button;
class GameObject;
class World;

class UiLayout {
 public:
  // The object's rect on the reference screen [x, y, width, height].
  [[nodiscard]] static glm::vec4 ScreenRect(const GameObject& object);
  // Whether `point` lies in `rect` (left and top edges inside, right and bottom edges outside).
  [[nodiscard]] static bool Contains(const glm::vec4& rect, const glm::vec2& point);
  // The topmost raycast target at `point`, or nullptr when the point hits nothing.
  [[nodiscard]] static GameObject* Raycast(World& world, const glm::vec2& point);
  // The button a press at `point` goes to: the topmost target's own Button or its nearest
  // parent's, enabled and active; nullptr when nothing is hit or the target has no button (a
  // panel over a button hides it). The button may still refuse the press (not interactable).
  [[nodiscard]] static Button* ButtonAt(World& world, const glm::vec2& point);
  // Presses the button at `point`; returns whether a press was taken.
  static bool Click(World& world, const glm::vec2& point);
};

}  // namespace zv
