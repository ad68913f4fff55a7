#pragma once
// The coin balance on the HUD: keeps its label showing the saved "coin" setting, so every payment
// (a finished level, a skipped one) shows within a moment, whoever made it.

#include "platform/engine/Behaviour.h"

namespace zv {
class Text;
}

namespace game {

class CoinBalance : public zv::Behaviour {
 public:
  zv::Ref<zv::Text> Label;  // the text to write; the Text on this object when unset
  float Every = 0.2f;       // real seconds between looks at the setting

  // Writes the balance into the label now.
  void Refresh();

 protected:
  void Awake() override;
  void Update() override;

 private:
  double next_ = 0.0;
};

}  // namespace game
