/*
 * Stateless helpers that scene components call with their own fields and failure texts. The ad
 * requests are short lambdas handed to OnAds, which passes them to CallService with a handler for
 * failure; Analytics takes the same route with a fixed message. LoadWithAd is a coroutine the
 * caller starts as a routine: it spreads the sequence over many frames and hands the load back
 * through the caller's pointer.
 */
#include "frontend/FrontEnd.h"

#include "ads/AddsCalling.h"
#include "core/ServiceCall.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "services/AnalyticsManager.h"

namespace game {

void FrontEnd::Show(const zv::Ref<zv::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void FrontEnd::Show(const zv::Ref<zv::Text>& text, bool active) {
  if (text) text->gameObject()->SetActive(active);
}

void FrontEnd::Write(const zv::Ref<zv::Text>& text, int value) {
  if (text) text->text = std::to_string(value);
}

bool FrontEnd::ApplySound(const zv::Ref<zv::GameObject>& clickSound,
                          const zv::Ref<zv::GameObject>& music) {
  const bool muted = zv::Prefs::GetInt("sound") == 1;
  Show(clickSound, !muted);
  Show(music, !muted);
  zv::AudioListener::SetVolume(muted ? 0.0f : 1.0f);
  return muted;
}

void FrontEnd::ShowTutorial(const zv::Ref<zv::GameObject>& panel) {
  Show(panel, zv::Prefs::GetInt("FirstTime") == 0);
}

void FrontEnd::OnAds(const std::function<void(AddsCalling&)>& request, const std::string& failure) {
  CallService<AddsCalling>(request, [&] {
    if (!failure.empty()) zv::log::Error(failure);
  });
}

void FrontEnd::Interstitial(const std::string& failure) {
  OnAds([](AddsCalling& ads) { ads.ShowAds(); }, failure);
}

void FrontEnd::Rewarded(const std::string& failure) {
  OnAds([](AddsCalling& ads) { ads.ShowRewardedAds(); }, failure);
}

void FrontEnd::Rating(const std::string& failure) {
  OnAds([](AddsCalling& ads) { ads.ShowRating(); }, failure);
}

void FrontEnd::StorePage(const std::string& failure) {
  OnAds([](AddsCalling& ads) { ads.MoreGames(); }, failure);
}

void FrontEnd::Analytics(const std::string& screen) {
  CallService<AnalyticsManager>([&](AnalyticsManager& analytics) { analytics.LogScreen(screen); },
                                [&] { zv::log::Error("Nothing Found"); });
}

// `loading` and `scene` are taken by value because the coroutine keeps its own copies across the
// waits; references to the caller's temporaries would dangle. `operation` is a bare pointer, so
// what it points to must outlive the routine. With an adWait of 2, the ad is requested at 2
// seconds and the load starts at about 3.
zv::Routine FrontEnd::LoadWithAd(Loading loading, std::string scene,
                                 std::shared_ptr<zv::AsyncOperation>* operation) {
  Show(loading.adLine, true);
  if (loading.realTime) {
    co_await zv::RealSeconds(loading.adWait);
  } else {
    co_await zv::Seconds(loading.adWait);
  }
  Interstitial(loading.interstitialFailure);
  Show(loading.adLine, false);
  Show(loading.loadingLine, true);
  if (loading.realTime) {
    co_await zv::RealSeconds(1);
  } else {
    co_await zv::Seconds(1);
  }
  zv::SceneManager* scenes = zv::SceneManager::Get();
  // Without a scene manager the routine ends here and `*operation` keeps its earlier value.
  if (!scenes) {
    zv::log::Error("no scene manager to load " + scene);
    co_return;
  }
  *operation = scenes->LoadSceneAsync(scene, zv::LoadSceneMode::Single);
  // This local copy keeps the load alive and polled even if `*operation` is overwritten during the
  // wait.
  const std::shared_ptr<zv::AsyncOperation> op = *operation;
  while (!op->isDone()) co_await zv::NextFrame();
}

}  // namespace game
