#pragma once
// Which in-house banner the ad façade shows; stored and compared as an integer.

namespace game {

enum class BannerType : int { TopBanner = 0, SmartBanner = 1, None = 2 };

}  // namespace game
