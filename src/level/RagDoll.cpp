/*
 * Start draws the delay, replacing any stored `time`, and Update adds up frame time until it is
 * passed. From then on every Update disables the animator, so one enabled again goes off again.
 */
#include "level/RagDoll.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace game {

void RagDoll::Start() {
  time = world().random().Range(1.0f, 4.0f);
}

void RagDoll::Update() {
  counter += zv::Time::deltaTime();
  if (counter > time) {
    if (auto* animator = GetComponent<zv::Animator>()) animator->SetEnabled(false);
  }
}

ZV_REGISTER_COMPONENT(RagDoll, "RagDoll", field("time", &RagDoll::time),
                      field("counter", &RagDoll::counter));

}  // namespace game
