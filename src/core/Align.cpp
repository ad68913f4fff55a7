/*
 * Passes a scene-bound request on to SceneMethods::Align, with this component's transform first
 * and the target second.
 */
#include "core/Align.h"

#include "core/SceneMethods.h"
#include "platform/reflect/Registration.h"

namespace game {

void Align::AlignTransform(zv::Transform* t) {
  SceneMethods::Align(transform(), t);
}

ZV_REGISTER_COMPONENT(Align, "Align", operation("AlignTransform", &Align::AlignTransform));

}  // namespace game
