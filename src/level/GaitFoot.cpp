/*
 * Moves a foot up and down in time with the animator's walk or run cycle by writing its local
 * height after the animation update. Stepping decides whether the cycle counts, LiftAt turns its
 * time into a height.
 */
#include "level/GaitFoot.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/animation/Animator.h"
#include "platform/reflect/Registration.h"

namespace game {

void GaitFoot::Awake() {
  restHeight_ = transform()->localPosition.y;
  if (!m_Animator) m_Animator = gameObject()->GetComponentInParent<zv::Animator>();
}

float GaitFoot::LiftAt(float normalizedTime) const {
  // Example: Phase 0.25 at time 0.1 gives -0.15, which wraps to 0.85, in the swing half.
  float p = std::fmod(normalizedTime - Phase, 1.0f);
  if (p < 0) p += 1.0f;
  // Down (the step) for the first half after touching down, then one arc up and back.
  if (p < 0.5f) return 0.0f;
  // The sine runs from 0 to pi over this half, peaking at LiftHeight when p is 0.75.
  return LiftHeight * std::sin(glm::pi<float>() * 2.0f * (p - 0.5f));
}

bool GaitFoot::Stepping() const {
  if (!m_Animator || !m_Animator->isActiveAndEnabled()) return false;
  for (const std::string& s : States) {
    if (m_Animator->IsInState(s)) return true;
  }
  return false;
}

void GaitFoot::LateUpdate() {
  // Stepping is tested first because it also proves m_Animator is set.
  const float lift = Stepping() ? LiftAt(m_Animator->normalizedTime()) : 0.0f;
  transform()->localPosition.y = restHeight_ + lift;
}

ZV_REGISTER_COMPONENT(GaitFoot, "GaitFoot", field("m_Animator", &GaitFoot::m_Animator),
                      field("States", &GaitFoot::States), field("Phase", &GaitFoot::Phase),
                      field("LiftHeight", &GaitFoot::LiftHeight));

}  // namespace game
