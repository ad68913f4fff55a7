/*
 * Polls the saved "coin" value instead of being told of changes, writing it at Awake and then from
 * Update.
 */
#include "level/CoinBalance.h"

#include <string>

#include "platform/engine/Time.h"
#include "platform/reflect/Registration.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

namespace game {

void CoinBalance::Awake() {
  if (!Label) Label = GetComponent<zv::Text>();
  Refresh();
}

void CoinBalance::Update() {
  const double now = zv::Time::realtimeSinceStartup();
  if (now < next_) return;
  // Counted in real time from now, so a paused game still refreshes and a long frame causes no
  // catch-up burst.
  next_ = now + Every;
  Refresh();
}

void CoinBalance::Refresh() {
  if (Label) Label->text = std::to_string(zv::Prefs::GetInt("coin"));
}

ZV_REGISTER_COMPONENT(CoinBalance, "CoinBalance", field("Label", &CoinBalance::Label),
                      field("Every", &CoinBalance::Every),
                      operation("Refresh", &CoinBalance::Refresh));

}  // namespace game
