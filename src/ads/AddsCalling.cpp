#include "ads/AddsCalling.h"

namespace game {

zv::Ref<AddsCalling> AddsCalling::instance_;

void AddsCalling::ShowAds() {}

void AddsCalling::ShowRewardedAds() {}

void AddsCalling::ShowRating() {}

}  // namespace game
