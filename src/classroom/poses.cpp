#include "classroom/poses.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"

namespace game {

void poses::Start() {
  // The random draw leaves out pose 12: that one is only ever chosen in the scene.
  if (pose <= 0) pose = world().random().Range(1, 12);
  if (pose > 12) pose = world().random().Range(1, 12);
  if (auto* animator = GetComponent<zv::Animator>()) {
    animator->SetInteger("pose", pose);
  } else {
    zv::log::Error("poses on " + name() + ": no animation controller to take the pose");
  }
}

ZV_REGISTER_COMPONENT(poses, "poses", field("pose", &poses::pose));

}  // namespace game
