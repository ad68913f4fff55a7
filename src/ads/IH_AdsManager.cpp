/*
 * Turns a slot, given as a pointer to member, into the view that the stored instance holds there
 * and passes show or hide on to it. Both go through ViewIn, so callers need not check that
 * registry or view exists.
 */
#include "ads/IH_AdsManager.h"

#include "ads/CrossPromoController.h"
#include "core/InstanceLookup.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registration.h"

namespace game {

zv::Ref<IH_AdsManager> IH_AdsManager::instance_;

void IH_AdsManager::Awake() {
  StoreIfNone(instance_, this);
}

CrossPromoController* IH_AdsManager::ViewIn(Slot slot) {
  zv::Ref<IH_AdsManager> registry = instance_;
  if (!registry) return nullptr;
  // The slot picks the field: &IH_AdsManager::Big reads the registry's Big.
  zv::Ref<CrossPromoController> view = (*registry).*slot;
  return view.Get();
}

void IH_AdsManager::Show(Slot slot) {
  if (CrossPromoController* view = ViewIn(slot)) {
    view->ShowAd();
  } else {
    zv::log::Warning("No in-house ad view to show");
  }
}

void IH_AdsManager::Hide(Slot slot) {
  // A missing view has nothing to hide, so this stays silent, unlike Show.
  if (CrossPromoController* view = ViewIn(slot)) view->HideInhouseAd();
}

ZV_REGISTER_COMPONENT(IH_AdsManager, "IH_AdsManager", field("Big", &IH_AdsManager::Big),
                      field("Native", &IH_AdsManager::Native),
                      field("TopBanner", &IH_AdsManager::TopBanner),
                      field("SmartBanner", &IH_AdsManager::SmartBanner),
                      field("InHouseAd", &IH_AdsManager::InHouseAd));

}  // namespace game
