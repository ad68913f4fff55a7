#include "level/UIManager.h"

#include "platform/engine/World.h"

namespace game {

zv::Ref<UIManager> UIManager::instance_;

zv::Ref<UIManager> UIManager::Instance() {
  if (!instance_) {
    if (zv::World* w = zv::World::TryCurrent()) instance_ = w->FindObjectOfType<UIManager>();
  }
  return instance_;
}

void UIManager::MissionComplete(int) {}

void UIManager::MissionFailed() {}

}  // namespace game
