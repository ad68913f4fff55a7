#include "ads/AddsCalling.h"

namespace game {

zv::Ref<AddsCalling> AddsCalling::instance_;

void AddsCalling::ShowAds() {}

void AddsCalling::ShowRewardedAds() {}

void AddsCalling::ShowRating() {}

void AddsCalling::MoreGames() {}

void AddsCalling::AppLovinRewardedAds() {}

}  // namespace game
