#pragma once
// Game events to the analytics service. The service layer arrives with the analytics work; until
// then no instance exists and callers take their logged fallback.

#include <string>

#include "platform/engine/Behaviour.h"

namespace game {

class AnalyticsManager : public zv::Behaviour {
 public:
  // The stored instance, as is.
  [[nodiscard]] static zv::Ref<AnalyticsManager> Instance() { return instance_; }

  // Reports a screen visit or game event.
  void LogScreen(const std::string& screen);

 private:
  static zv::Ref<AnalyticsManager> instance_;
};

}  // namespace game
