#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/reflect/Registration.h"

namespace zv {

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  vertical_ = std::clamp(value, 0.0f, 1.0f);
  Apply();
}

// Content references are resolved only once the whole scene is read, so the position read with
// the other fields reaches the content here.
void ScrollRect::OnEnable() {
  Apply();
}

void ScrollRect::Apply() {
  Transform* c = content.Get();
  if (!c || !c->gameObject()->hasRect || !gameObject()->hasRect) return;
  GameObject* moved = c->gameObject();
  // rect is [x, y, width, height]: the fourth component is the height.
  const float overflow = std::max(0.0f, moved->rect[3] - gameObject()->rect[3]);
  // Rects grow downwards: scrolling down lifts the content above the viewport's top.
  moved->rect.y = -(1.0f - vertical_) * overflow;
}

ZV_REGISTER_COMPONENT(ScrollRect, "ScrollRect", field("content", &ScrollRect::content),
                      property("verticalNormalizedPosition",
                               &ScrollRect::verticalNormalizedPosition,
                               &ScrollRect::SetVerticalNormalizedPosition),
                      operation("ScrollToTop", &ScrollRect::ScrollToTop),
                      operation("ScrollToBottom", &ScrollRect::ScrollToBottom));

}  // namespace zv
