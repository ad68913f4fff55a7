#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/reflect/Registration.h"
#include "platform/ui/RectTransform.h"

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
  // Also called while the loader reads fields, before the content's reference resolves.
  Transform* c = content.Get();
  if (!c || !gameObject()) return;
  RectTransform* moved = RectTransform::Of(*c->gameObject());
  const RectTransform* viewport = RectTransform::Of(*gameObject());
  if (!moved || !viewport) return;
  // rect is [x, y, width, height]: the fourth component is the height.
  const float overflow = std::max(0.0f, moved->rect[3] - viewport->rect[3]);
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
