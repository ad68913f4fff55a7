#include "services/AnalyticsManager.h"

namespace game {

zv::Ref<AnalyticsManager> AnalyticsManager::instance_;

void AnalyticsManager::LogScreen(const std::string&) {}

}  // namespace game
