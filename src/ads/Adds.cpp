#include "ads/Adds.h"

#include "ads/AddsCalling.h"
#include "core/InstanceLookup.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/services/SystemServices.h"
#include "platform/storage/Prefs.h"

namespace game {

zv::Ref<Adds> Adds::instance_;

void Adds::Awake() {
  StoreIfNone(instance_, this);
}

void Adds::Start() {
  StartRoutine(StartUp());
}

zv::Routine Adds::StartUp() {
  zv::SystemServices::SetScreenSleep(zv::SystemServices::kNeverSleep);
  // Only the first policy's object stays: a copy that comes with a later scene load would
  // otherwise pile up one kept object per load.
  if (instance_.Get() == this) world().DontDestroyOnLoad(gameObject());
  if (zv::Prefs::GetInt("Show_Ads") > 0 || zv::Prefs::GetInt("AdsEnabled") == 1) {
    zv::Prefs::SetInt("Show_Ads", 1);
  }
  // Under P50 the first request of every run reaches the networks.
  zv::Prefs::SetInt("LessAds", 0);
  co_await zv::Seconds(kBannerDelay);
  if (zv::Ref<AddsCalling> ads = AddsCalling::Instance()) ads->ShowBanner();
  co_await zv::Seconds(kAppOpenDelay);
  if (zv::Ref<AddsCalling> ads = AddsCalling::Instance()) ads->ShowAppOpenAd();
}

ZV_REGISTER_ENUM(BannerType, "BannerType", {"TopBanner", BannerType::TopBanner},
                 {"SmartBanner", BannerType::SmartBanner}, {"None", BannerType::None});
ZV_REGISTER_ENUM(AdsPercentage, "AdsPercentage", {"P100", AdsPercentage::P100},
                 {"P50", AdsPercentage::P50});
ZV_REGISTER_COMPONENT(Adds, "Adds", field("Banner", &Adds::Banner), field("Ads", &Adds::Ads));

}  // namespace game
