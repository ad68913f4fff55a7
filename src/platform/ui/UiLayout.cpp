/*
 * Works out where UI objects sit on the screen and which one a point hits. A click goes from Click
 * to ButtonAt, then Raycast, which walks each scene's roots with Hit and tests the candidates
 * against ScreenRect. Nothing is cached: each query recomputes rects from the current transforms,
 * so a moving tween is followed at once.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zv {
namespace {

// Whether the object itself takes hits (its parents and groups aside).
bool IsRaycastTarget(const GameObject& o) {
  // An object without its own rect is no target, although ScreenRect would give it its parent's
  // area.
  if (!RectTransform::Of(o)) return false;
  for (const Image* i : o.GetComponents<Image>()) {
    if (i->enabled() && i->raycastTarget) return true;
  }
  for (const Text* t : o.GetComponents<Text>()) {
    if (t->enabled() && t->raycastTarget) return true;
  }
  for (const Button* b : o.GetComponents<Button>()) {
    if (b->enabled()) return true;
  }
  return false;
}

// Walks the active objects below `o` in drawing order, keeping the last target hit.
void Hit(GameObject* o, const glm::vec2& point, GameObject** top) {
  // Checking the object's own flag is enough, because returning here leaves out its whole branch.
  if (!o->activeSelf()) return;
  if (IsRaycastTarget(*o) && CanvasGroup::BlocksRaycasts(*o) &&
      UiLayout::Contains(UiLayout::ScreenRect(*o), point)) {
    *top = o;
  }
  // Children come after their parent and overwrite `top`, so the last hit wins. They are visited
  // even when the parent was missed, since a child may reach outside its parent's rect.
  for (Transform* child : o->transform()->children()) Hit(child->gameObject(), point, top);
}

}  // namespace

// Collects the chain up to the root, then applies it from the root down, as each step needs its
// parent's scale and size. Example: a root with rect [100, 50, 200, 100] and scale 0.5 gets origin
// (100 + 100 * 0.5, 50 + 50 * 0.5) = (150, 75) and covers 100 x 50 pixels.
glm::vec4 UiLayout::ScreenRect(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const Transform* t = object.transform(); t; t = t->parent())
    chain.push_back(t->gameObject());
  const ProjectSettings& project = object.world().project();
  // The map from an object's own pixels to screen pixels: screen = origin + scale * local.
  glm::vec2 origin(0.0f);
  glm::vec2 scale(1.0f);
  glm::vec2 parentSize(static_cast<float>(project.screenWidth),
                       static_cast<float>(project.screenHeight));
  glm::vec4 r(0.0f);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const GameObject& o = **it;
    const RectTransform* box = RectTransform::Of(o);
    r = box ? box->rect : glm::vec4(0.0f, 0.0f, parentSize.x, parentSize.y);
    const glm::vec2 size(r[2], r[3]);
    const glm::vec2 centre = size * 0.5f;
    const Transform& t = *o.transform();
    const glm::vec2 s(t.localScale.x, t.localScale.y);
    const glm::vec2 offset(t.localPosition.x, t.localPosition.y);
    // local -> parent: rect corner + offset + centre + s * (p - centre).
    origin += scale * (glm::vec2(r.x, r.y) + offset + centre * (1.0f - s));
    // Updated only after origin, whose shift is measured in the parent's pixels.
    scale *= s;
    // Kept unscaled, because children measure in this object's own pixels and `scale` is applied
    // separately.
    parentSize = size;
  }
  glm::vec2 a = origin;
  glm::vec2 b = origin + scale * glm::vec2(r[2], r[3]);
  // A negative scale mirrors the rect; it still covers the same pixels.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Rects that share an edge never both take a point: x = 100 is outside [0, 0, 100, 50] but inside
// [100, 0, 100, 50].
bool UiLayout::Contains(const glm::vec4& rect, const glm::vec2& point) {
  return point.x >= rect.x && point.y >= rect.y && point.x < rect.x + rect[2] &&
         point.y < rect.y + rect[3];
}

GameObject* UiLayout::Raycast(World& world, const glm::vec2& point) {
  GameObject* top = nullptr;
  world.ForEachScene([&](const Scene& scene) {
    for (GameObject* root : scene.roots()) Hit(root, point, &top);
  });
  return top;
}

Button* UiLayout::ButtonAt(World& world, const glm::vec2& point) {
  GameObject* target = Raycast(world, point);
  for (const Transform* t = target ? target->transform() : nullptr; t; t = t->parent()) {
    for (Button* b : t->gameObject()->GetComponents<Button>()) {
      // A disabled button is passed over and the climb continues, so an enabled one further up can
      // take the press.
      if (b->isActiveAndEnabled()) return b;
    }
  }
  return nullptr;
}

bool UiLayout::Click(World& world, const glm::vec2& point) {
  Button* b = ButtonAt(world, point);
  return b && b->Press();
}

}  // namespace zv
