/*
 * Finds the layout box among an object's components and registers the component with its rect as
 * the one field.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/reflect/Registration.h"

namespace zv {

RectTransform* RectTransform::Of(const GameObject& object) {
  return object.GetComponent<RectTransform>();
}

}  // namespace zv

ZV_REGISTER_COMPONENT(zv::RectTransform, "RectTransform", field("rect", &zv::RectTransform::rect));
