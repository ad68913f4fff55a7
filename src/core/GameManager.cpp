/*
 * Runs the level's shared callback lists and passes calls on to the player, the time scale and the
 * ad and analytics services. Start runs the initialise list, while Update and FixedUpdate invoke
 * their own lists on every call. Other components join through the static helpers, which find the
 * manager with Instance(). An Init has to be added before Start reaches InitAllBehavior; one added
 * after that pass waits until the method is called again.
 */
#include "core/GameManager.h"

#include "ads/AddsCalling.h"
#include "core/InstanceLookup.h"
#include "core/PlayerControl.h"
#include "core/SceneMethods.h"
#include "core/ServiceCall.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/storage/Prefs.h"
#include "services/AnalyticsManager.h"

namespace game {

zv::Ref<GameManager> GameManager::instance_;

zv::Ref<GameManager> GameManager::Instance() {
  return StoredOrFound(instance_);
}

void GameManager::Awake() {
  // A second live GameManager is neither stored nor removed, so the static helpers keep using the
  // first.
  StoreIfNone(instance_, this);
}

void GameManager::Start() {
  InitAllBehavior();
  // Set after the initialise pass, so a handler in that pass can still read 0 on the first start.
  if (zv::Prefs::GetInt("FirstTime") == 0) zv::Prefs::SetInt("FirstTime", 1);
}

void GameManager::Update() {
  m_TickUpdate.Invoke();
}

void GameManager::FixedUpdate() {
  m_FixedTickUpdate.Invoke();
}

void GameManager::InitAllBehavior() {
  zv::Time::SetTargetFrameRate(60);
  // Found before the list runs, so the handlers can already use Controller. Each call looks it up
  // afresh, and without a Player it becomes null, which SetControlls answers with a warning.
  Controller = Player ? Player->gameObject()->GetComponent<PlayerControl>() : nullptr;
  m_InitAllBehavior.Invoke();
}

void GameManager::SetControlls(bool value) {
  if (!Controller) {
    zv::log::Warning("GameManager: no ControllerInputManager on the Player to switch control");
    return;
  }
  Controller->CanControl = value;
}

void GameManager::SetPlayerPosition(zv::Transform* t) {
  if (!Player || !t) return;
  SceneMethods::Align(Player->transform(), t);
}

void GameManager::TimeScale(float time) {
  zv::Time::SetTimeScale(time);
}

void GameManager::Ads() {
  CallService<AddsCalling>([&](AddsCalling& ads) { ads.ShowAds(); },
                           [&] { zv::log::Error("Ads not working in Game Manager"); });
}

void GameManager::RewardedAds() {
  CallService<AddsCalling>([&](AddsCalling& ads) { ads.ShowRewardedAds(); },
                           [&] { zv::log::Error("Error in Rewarded Ads"); });
}

void GameManager::GoogleAnalytic(const std::string& str) {
  CallService<AnalyticsManager>([&](AnalyticsManager& analytics) { analytics.LogScreen(str); },
                                [&] { zv::log::Info(str); });
}

void GameManager::JoinInitialisePass(const MulticastCallback::Entry& init, const std::string& who) {
  zv::Ref<GameManager> gm = Instance();
  if (!gm) {
    zv::log::Warning(who + " cannot join the initialise pass: no GameManager in the loaded scenes");
    return;
  }
  gm->m_InitAllBehavior.Add(init);
}

void GameManager::AddTick(const MulticastCallback::Entry& tick, const std::string& who) {
  zv::Ref<GameManager> gm = Instance();
  if (!gm) {
    zv::log::Warning(who + " cannot join the tick list: no GameManager in the loaded scenes");
    return;
  }
  gm->m_TickUpdate.Add(tick);
}

void GameManager::RemoveTick(const MulticastCallback::Entry& tick) {
  // No warning here, unlike AddTick: without a GameManager there is no list to leave.
  if (zv::Ref<GameManager> gm = Instance()) gm->m_TickUpdate.Remove(tick);
}

ZV_REGISTER_COMPONENT(GameManager, "GameManager", field("Player", &GameManager::Player),
                      field("Controller", &GameManager::Controller),
                      operation("InitAllBehavior", &GameManager::InitAllBehavior),
                      operation("SetControlls", &GameManager::SetControlls),
                      operation("SetPlayerPosition", &GameManager::SetPlayerPosition),
                      operation("TimeScale", &GameManager::TimeScale),
                      operation("Ads", &GameManager::Ads),
                      operation("RewardedAds", &GameManager::RewardedAds),
                      operation("GoogleAnalytic", &GameManager::GoogleAnalytic));

}  // namespace game
