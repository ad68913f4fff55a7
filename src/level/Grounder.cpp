/*
 * Casts a ray down at each probe point, averages the heights found and eases the character towards
 * that average, optionally tilting it to the averaged normal. The settings live in a data asset
 * and the probe is const, so it keeps nothing between calls and several characters can share one
 * Grounder.
 */
#include "level/Grounder.h"

#include <glm/gtx/quaternion.hpp>

#include "core/SceneMethods.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/LayerMask.h"
#include "platform/reflect/Registration.h"
#include "platform/render/DebugLines.h"

namespace game {

bool Grounder::Grounded(zv::Transform* character, float distance, float offset,
                        const zv::LayerMask& mask) const {
  if (!character) return false;
  const glm::vec3 position = character->position();
  const glm::quat rotation = character->rotation();
  // The character's own height counts once, so a few hits do not snap it to the ground.
  float heightSum = position.y;
  glm::vec3 normalSum(0.0f);
  int hits = 0;
  for (const glm::vec3& point : GroundCheckOffset) {
    // Probe points turn with the character, but the lift and the ray stay vertical in the world.
    // Starting above the point lets the ray find ground that is slightly higher than the feet.
    const glm::vec3 origin = position + rotation * point + glm::vec3(0, distance, 0);
    zv::RaycastHit hit;
    const bool found = zv::Physics::Raycast(origin, glm::vec3(0, -1, 0), hit, distance + offset,
                                            mask, zv::QueryTriggerInteraction::Ignore);
    if (found) {
      heightSum += hit.point.y;
      normalSum += hit.normal;
      ++hits;
    } else {
      // A miss counts as the present height, so a foot over a ledge does not drag the character
      // down.
      heightSum += position.y;
    }
    if (Debuging) {
      // Green down to the ground it found, red over the whole reach of a miss.
      zv::DebugLines::Draw(origin, found ? hit.point : origin - glm::vec3(0, distance + offset, 0),
                           found ? zv::DebugLines::kGreen : zv::DebugLines::kRed);
    }
  }
  if (hits == 0) return false;
  const float dt = zv::Time::deltaTime();
  // Example with four points: height 1.0, three hits at 0.8 and one miss sum to 4.4, and 4.4 / 5
  // gives 0.88.
  const float average = heightSum / static_cast<float>(GroundCheckOffset.size() + 1);
  glm::vec3 settled = position;
  settled.y = SceneMethods::Damp(position.y, average, PositionSpeed, dt);
  character->SetPosition(settled);
  if (HandleRotation) {
    const glm::vec3 normal = normalSum / static_cast<float>(GroundCheckOffset.size());
    // Misses add nothing to the sum, so they shorten the vector without turning it. Normals that
    // cancel out leave no direction to normalise, and the tilt is skipped.
    if (glm::length(normal) > 1e-6f) {
      // The shortest turn from the present up axis to the normal goes on the left, in world space,
      // which keeps the heading largely as it was.
      const glm::quat tilt = glm::rotation(character->up(), glm::normalize(normal)) * rotation;
      character->SetRotation(
          glm::slerp(rotation, tilt, std::clamp(dt * RotationSpeed, 0.0f, 1.0f)));
    }
  }
  return true;
}

ZV_REGISTER_DATA_ASSET(Grounder, "Grounder", field("HandleRotation", &Grounder::HandleRotation),
                       field("PositionSpeed", &Grounder::PositionSpeed),
                       field("RotationSpeed", &Grounder::RotationSpeed),
                       field("GroundCheckOffset", &Grounder::GroundCheckOffset),
                       field("Debuging", &Grounder::Debuging));

}  // namespace game
