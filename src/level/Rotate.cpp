/*
 * Keeps its own Euler angles and writes them back each frame, so x and z hold their starting
 * values.
 */
#include "level/Rotate.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"

namespace game {

void Rotate::Start() {
  angle = transform()->eulerAngles();
}

void Rotate::Update() {
  angle.y += 100.0f * zv::Time::deltaTime();
  transform()->SetEulerAngles(angle);
}

ZV_REGISTER_COMPONENT(Rotate, "Rotate", field("angle", &Rotate::angle));

}  // namespace game
