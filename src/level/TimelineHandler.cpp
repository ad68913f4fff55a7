/*
 * Passes a character between normal control and a cut-scene by detaching and re-attaching its
 * visible model. IsTimeLine makes the switch, initialising on first use, and LateUpdate moves the
 * root after the model while the TimelineManager reports a cut-scene playing. The saved state
 * machine and resting pose are what let the character return to its former set-up.
 */
#include "level/TimelineHandler.h"

#include <glm/gtc/quaternion.hpp>

#include "level/TimelineManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"

namespace game {

void TimelineHandler::Init() {
  m_Animator = gameObject()->GetComponent<zv::Animator>();
  AnimatorController = m_Animator ? m_Animator->controller : nullptr;
  m_Grounder = gameObject()->GetComponent<zv::GrounderFBBIK>();
  m_TimelineManager = TimelineManager::Instance();
  // The resting pose is read only while the model is a direct child of the root; otherwise the
  // defaults stay, meaning no offset and no turn.
  if (m_Character && m_Character->transform()->parent() == transform()) {
    restPosition_ = m_Character->transform()->localPosition;
    restRotation_ = m_Character->transform()->localRotation;
  }
  isInit = true;
}

void TimelineHandler::IsTimeLine(bool timeline) {
  // Init must run before the next line clears the controller. Running it again during a cut-scene
  // would save the empty controller, and the character would get no state machine back.
  if (!isInit) Init();
  if (m_Animator) m_Animator->SetController(timeline ? nullptr : AnimatorController);
  m_Grounder = gameObject()->GetComponentInChildren<zv::GrounderFBBIK>();
  if (m_Grounder) m_Grounder->SetEnabled(!timeline);
  if (!m_Character) return;
  zv::Transform* model = m_Character->transform();
  if (timeline && model->parent()) {
    // The model keeps its world pose when detached, so it does not jump, and moving the root in
    // LateUpdate no longer drags it along.
    model->SetParent(nullptr, true);
    return;
  }
  // The end of a cut-scene, or a start while the model is still detached from an earlier one.
  zv::GameObject* root = gameObject();
  // The root is off while the model is re-attached and is active afterwards, even if it was
  // inactive before the call.
  root->SetActive(false);
  model->SetParent(transform(), true);
  root->SetActive(true);
}

void TimelineHandler::LateUpdate() {
  if (!isInit || !m_Character) return;
  zv::Transform* model = m_Character->transform();
  zv::Ref<TimelineManager> manager = TimelineManager::Instance();
  const bool playing = manager && manager->IsTimelinePlaying();
  if (playing) {
    // The root goes where the model's resting place below it would be (its own pose when the
    // model rests at the root's origin, as the characters' models do).
    const glm::quat rotation = model->rotation() * glm::inverse(restRotation_);
    // This inverts "model = root * rest". With a rest offset of (0,1,0), no rotation and the model
    // at (5,1,2), the root goes to (5,0,2).
    transform()->SetPositionAndRotation(model->position() - rotation * restPosition_, rotation);
  }
  if (model->parent() != transform() && !playing) {
    model->localPosition = glm::vec3(0.0f);
    model->localRotation.y = 0.0f;
  }
}

ZV_REGISTER_COMPONENT(TimelineHandler, "TimelineHandler",
                      field("m_Character", &TimelineHandler::m_Character),
                      field("AnimatorController", &TimelineHandler::AnimatorController),
                      field("m_Animator", &TimelineHandler::m_Animator),
                      field("m_Grounder", &TimelineHandler::m_Grounder),
                      field("isInit", &TimelineHandler::isInit),
                      operation("Init", &TimelineHandler::Init),
                      operation("IsTimeLine", &TimelineHandler::IsTimeLine));

}  // namespace game
