/*
 * Drives the line through ShowPathToggle_, whose argument is inverted: false on enabling shows it,
 * true on disabling hides it.
 */
#include "level/PathTarget.h"

#include "level/PathManager.h"
#include "platform/reflect/Registration.h"

namespace game {

void PathTarget::OnEnable() {
  if (zv::Ref<PathManager> manager = PathManager::Instance()) manager->ShowPathToggle_(false);
}

void PathTarget::OnDisable() {
  if (zv::Ref<PathManager> manager = PathManager::Instance()) manager->ShowPathToggle_(true);
}

ZV_REGISTER_COMPONENT(PathTarget, "PathTarget");

}  // namespace game
