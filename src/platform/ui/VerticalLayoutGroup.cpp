#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"

namespace zv {

void VerticalLayoutGroup::Arrange() {
  float y = padding;
  for (Transform* child : transform()->children()) {
    GameObject* o = child->gameObject();
    if (!o->activeSelf()) continue;
    child->localPosition.y = y;
    y += o->rect.w + spacing;
  }
}

ZV_REGISTER_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup",
                      field("spacing", &VerticalLayoutGroup::spacing),
                      field("padding", &VerticalLayoutGroup::padding),
                      operation("Arrange", &VerticalLayoutGroup::Arrange));

}  // namespace zv
