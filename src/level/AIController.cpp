/*
 * Splits walking between two components: the navigation agent plans and the CharacterController
 * moves the body. Start looks both up, reports once what is missing and launches FindPlayer, which
 * sets the first target as soon as the game manager exists. From then on each physics step pulls
 * the agent back to the body, gives it the target's current position and passes its desired
 * velocity to Move.
 */
#include "level/AIController.h"

#include <cmath>

#include "core/GameManager.h"
#include "level/CharacterController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavPathStatus.h"
#include "platform/reflect/ReadContext.h"
#include "platform/reflect/Registration.h"

namespace game {
namespace {

// Farther apart than this, the agent is put back onto the body at once rather than walking back.
constexpr float kReattachDistance = 0.5f;

// Null when there is no game manager or it has no player; a character given that target stands
// still.
zv::Transform* PlayerTransform() {
  zv::Ref<GameManager> game = GameManager::Instance();
  return game && game->Player ? game->Player->transform() : nullptr;
}

}  // namespace

void AIController::Start() {
  agent_ = gameObject()->GetComponentInChildren<zv::NavAgent>(true);
  character_ = GetComponent<CharacterController>();
  if (agent_) {
    agent_->SetEnabled(true);
    agent_->transform()->SetParent(transform(), true);
    // The agent walks ahead on its own; the body turns by the locomotion.
    agent_->updatePosition = true;
    agent_->updateRotation = false;
  }
  if (const std::string missing = WhatIsMissing(); !missing.empty()) {
    zv::log::Error("AIController on \"" + gameObject()->Path() + "\": " + missing +
                   "; the character stands still");
  }
  StartRoutine(FindPlayer());
}

// Searches the objects afresh instead of reading `agent_` and `character_`, so CheckContent gets a
// true answer even if Start has not run. When both are missing, the two parts are joined into one
// sentence.
std::string AIController::WhatIsMissing() const {
  std::string missing;
  if (!gameObject()->GetComponentInChildren<zv::NavAgent>(true)) {
    missing = "no NavAgent in its children to plan its way";
  }
  if (!gameObject()->GetComponent<CharacterController>()) {
    if (!missing.empty()) missing += ", and ";
    missing += "no CharacterController on its object to walk";
  }
  return missing;
}

void AIController::CheckContent(zv::ReadContext& ctx, const std::string& path) const {
  if (const std::string missing = WhatIsMissing(); !missing.empty()) {
    ctx.Warning(path, "AIController on " + gameObject()->Path() + " cannot walk: " + missing);
  }
}

zv::Routine AIController::FindPlayer() {
  while (!GameManager::Instance()) co_await zv::NextFrame();
  // Replaces whatever `target` holds at this moment, including one set in the scene.
  target = PlayerTransform();
}

void AIController::SetTarget(zv::Transform* t) {
  target = t;
}

void AIController::SetTargetPlayer() {
  target = PlayerTransform();
}

// The agent moves by itself between steps, so it drifts from the body that follows it. A gap of
// 0.3 is closed by setting the position, one of 0.8 by a warp. The caller must have checked
// `agent_`.
void AIController::ReattachAgent() {
  const glm::vec3 root = transform()->position();
  if (glm::distance(root, agent_->transform()->position()) > kReattachDistance) {
    agent_->Warp(root);
  } else {
    agent_->transform()->SetPosition(root);
  }
}

void AIController::FixedUpdate() {
  if (!character_) return;
  if (!agent_) {
    character_->Move(glm::vec3(0.0f), false);
    return;
  }
  // Done before the destination is set, so that the route is planned from where the body really
  // stands.
  ReattachAgent();
  if (!target) {
    character_->Move(glm::vec3(0.0f), false);
    return;
  }
  agent_->isStopped = false;
  agent_->SetDestination(target->position());
  // Copied before ReachDestination compares against it, so a changed StoppingDistance counts in
  // this same step.
  agent_->stoppingDistance = StoppingDistance;
  character_->Move(ReachDestination() ? glm::vec3(0.0f) : agent_->desiredVelocity(), false);
}

bool AIController::ReachDestination() const {
  if (!agent_) return false;
  const zv::NavAgent& a = *agent_;
  if (a.pathPending()) return false;
  // Written as a negated "at most" so that a distance that is not a number also counts as not
  // arrived.
  if (!(a.remainingDistance() <= a.stoppingDistance)) return false;
  const glm::vec3 v = a.velocity();
  if (a.hasPath() && glm::dot(v, v) != 0.0f) return false;
  // A route that ends short of an unreachable target does not count as arrival, even with the
  // agent at rest at its end.
  return a.pathStatus() == zv::NavPathStatus::Complete;
}

// Sine goes to x and cosine to z because the angle starts at forward (z) and turns toward the
// right (x): 0 gives (0, 0, 1) and 90 gives about (1, 0, 0). For a character already heading 90, a
// local angle of 0 gives that second result too.
glm::vec3 AIController::DirFromAngel(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += transform()->eulerAngles().y;
  const float a = glm::radians(angleInDegrees);
  return {std::sin(a), 0.0f, std::cos(a)};
}

ZV_REGISTER_COMPONENT(AIController, "AIController", field("target", &AIController::target),
                      field("StoppingDistance", &AIController::StoppingDistance),
                      property("agent", &AIController::agent),
                      property("character", &AIController::character),
                      operation("SetTarget", &AIController::SetTarget),
                      operation("SetTargetPlayer", &AIController::SetTargetPlayer),
                      property("ReachDestination", &AIController::ReachDestination),
                      content_check(&AIController::CheckContent));

}  // namespace game
