#pragma once
// Interstitial pacing: every request, or every second request; stored as an integer.

namespace game {

enum class AdsPercentage : int { P100 = 0, P50 = 1 };

}  // namespace game
