/*
 * Resolves a collider to the object whose tags matter and counts the matches; an empty tag list
 * gives 0, so a volume looping on the count stays silent.
 */
#include "level/TriggerTagMatch.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

zv::GameObject* BodyOf(zv::Collider& other) {
  if (zv::Rigidbody* body = other.attachedRigidbody()) return body->gameObject();
  return other.gameObject();
}

int MatchingTags(const std::vector<std::string>& tags, const zv::GameObject& body) {
  int n = 0;
  for (const std::string& tag : tags) n += body.CompareTag(tag) ? 1 : 0;
  return n;
}

}  // namespace game
