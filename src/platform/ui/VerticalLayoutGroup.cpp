/*
 * Stacks child transforms with a running offset that each active child takes and then advances, so
 * the order of the children decides their places.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/RectTransform.h"

namespace zv {

void VerticalLayoutGroup::Arrange() {
  float y = padding;
  for (Transform* child : transform()->children()) {
    GameObject* o = child->gameObject();
    if (!o->activeSelf()) continue;
    child->localPosition.y = y;
    const RectTransform* box = RectTransform::Of(*o);
    // With padding 10, spacing 5 and heights 20 and 30, the two children land at y 10 and 35.
    y += (box ? box->rect.w : 0.0f) + spacing;  // a child without a box takes no height
  }
}

ZV_REGISTER_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup",
                      field("spacing", &VerticalLayoutGroup::spacing),
                      field("padding", &VerticalLayoutGroup::padding),
                      operation("Arrange", &VerticalLayoutGroup::Arrange));

}  // namespace zv
