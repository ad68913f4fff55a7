/*
 * Makes the three light types and the light's five settings known to the type registry under text
 * names; nothing is computed or lit here.
 */
#include "platform/render/Light.h"

#include "platform/reflect/Registration.h"

namespace zv {

ZV_REGISTER_ENUM(LightType, "LightType", {"Directional", LightType::Directional},
                 {"Point", LightType::Point}, {"Spot", LightType::Spot});
ZV_REGISTER_COMPONENT(Light, "Light", field("type", &Light::type), field("color", &Light::color),
                      field("intensity", &Light::intensity), field("range", &Light::range),
                      field("spotAngle", &Light::spotAngle));

}  // namespace zv
