/*
 * Hands a component's amplitude and duration to its world's CameraSystem, which keeps the running
 * shake, and registers both fields and the trigger under their names.
 */
#include "platform/camera/ImpulseSource.h"

#include "platform/camera/CameraSystem.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace zv {

void ImpulseSource::GenerateImpulse() {
  CameraSystem::Of(world()).AddImpulse(world(), amplitude, duration);
}

ZV_REGISTER_COMPONENT(ImpulseSource, "ImpulseSource", field("amplitude", &ImpulseSource::amplitude),
                      field("duration", &ImpulseSource::duration),
                      operation("GenerateImpulse", &ImpulseSource::GenerateImpulse));

}  // namespace zv
