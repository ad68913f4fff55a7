#pragma once
// The ad policy of the run: which in-house banner shows and how often interstitial requests reach
// the networks, and the start-up sequence that arms the policy and shows the first banner and the
// app-open panel. Its object survives scene loads and carries the other ad components.

#include "ads/AdsPercentage.h"
#include "ads/BannerType.h"
#include "platform/engine/Behaviour.h"

namespace game {

class Adds : public zv::Behaviour {
 public:
  static constexpr double kBannerDelay = 7;   // game seconds after start
  static constexpr double kAppOpenDelay = 2;  // game seconds after the banner

  [[nodiscard]] static zv::Ref<Adds> Instance() { return instance_; }
  // The policy is armed and chose no banner of its own (the placements then show the smart one).
  [[nodiscard]] static bool NoBanner() {
    return instance_ && instance_->Banner == BannerType::None;
  }

  BannerType Banner = BannerType::None;
  AdsPercentage Ads = AdsPercentage::P100;

 protected:
  void Awake() override;
  void Start() override;

 private:
  zv::Routine StartUp();

  static zv::Ref<Adds> instance_;
};

}  // namespace game
