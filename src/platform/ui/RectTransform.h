#pragma once
// RectTransform: the layout box of a UI object, [x, y, width, height] in reference pixels relative
// to its parent's box (the screen's, for a root). Scene data gives it with the object's `rect` key,
// never as a component of its own; an object without one fills its parent (see UiLayout).

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace zv {

class GameObject;

class RectTransform final : public Component {
 public:
  // [x, y, width, height] in reference pixels, from the parent's top-left corner.
  glm::vec4 rect{0.0f};

  // The object's box, or nullptr when it has none.
  [[nodiscard]] static RectTransform* Of(const GameObject& object);
};

}  // namespace zv
