#pragma once
// Sets up the reminders when first enabled: places its template object under itself, registers
// the reminder channel and cancels what an earlier visit left pending.

#include "platform/engine/Behaviour.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/PrefabRef.h"
#include "platform/services/NotificationChannel.h"

namespace game {

class NotificationController : public zv::Behaviour {
 public:
  zv::PrefabRef NotificationsPrefab;

  // The channel every reminder is posted on.
  [[nodiscard]] static zv::NotificationChannel Channel();
  // Initialises the notification service with the cancel-pending flag set.
  static void InitializeAndCancel();

 protected:
  void Start() override;
};

}  // namespace game
