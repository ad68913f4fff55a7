/*
 * Runs the level HUD along two paths: a per-frame tick that fades the control groups and maps the
 * action key to the offered button, and operations that show a panel and start a routine. The ad
 * routines put up a caption, wait two real seconds and then ask for an ad. The outcome methods and
 * routines share the Skipped flag, while Restart and Next adjust the static level index together
 * with ActivityManager::check. Init has to run first, since the rewarded ad and the ad after a
 * failure go through the gameManager it stores.
 */
#include "level/UIManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ads/AddsCalling.h"
#include "core/GameManager.h"
#include "core/InstanceLookup.h"
#include "core/ServiceCall.h"
#include "frontend/level_selection_script.h"
#include "level/Activity.h"
#include "level/ActivityManager.h"
#include "level/TimelineManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registration.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Panels and captions the scene leaves unset are reported by the content check; at run time
// they are simply skipped.
void Show(const zv::Ref<zv::GameObject>& o, bool active) {
  if (o) o->SetActive(active);
}

void Show(const zv::Ref<zv::Text>& t, bool active) {
  if (t) t->gameObject()->SetActive(active);
}

}  // namespace

zv::Ref<UIManager> UIManager::instance_;

zv::Ref<UIManager> UIManager::Instance() {
  return StoredOrFound(instance_);
}

void UIManager::Awake() {
  StoreIfNone(instance_, this);
  // Init runs by one route only: through the GameManager's pass when this flag is set, otherwise
  // from Start.
  if (InitFromGameManager) {
    GameManager::JoinInitialisePass(MulticastCallback::Make<&UIManager::Init>(this), "UIManager");
  }
}

void UIManager::OnEnable() {
  AddUpdate();
  // Applied on every enable, so the stored setting also brings back sound objects that a finished
  // mission or a pause switched off.
  sound();
}

void UIManager::OnDisable() {
  RemoveUpdate();
}

void UIManager::Start() {
  if (!InitFromGameManager) Init();
}

void UIManager::Init() {
  gameManager = GameManager::Instance();
  // Starting from 0 lets HudFader bring the controls in over about a second; the indicator group
  // keeps the alpha the scene gave it.
  if (ControlsGroup) ControlsGroup->SetAlpha(0);
  if (ActionButton) ActionButton->gameObject()->SetActive(false);
}

void UIManager::AddUpdate() {
  GameManager::AddTick(MulticastCallback::Make<&UIManager::TickUpdate>(this), "UIManager");
}

void UIManager::RemoveUpdate() {
  GameManager::RemoveTick(MulticastCallback::Make<&UIManager::TickUpdate>(this));
}

void UIManager::TickUpdate() {
  HudFader();
  // The keyboard's action key (the touch layer's "Action" button) presses the offered button.
  if (ActionButton && ActionButton->gameObject()->activeInHierarchy() &&
      zv::Input::GetButtonDown("Action")) {
    ActionButton->Press();
  }
}

void UIManager::HudFader() {
  const float target = isFocus ? 0.0f : 1.0f;
  // Alpha changes by the elapsed seconds and stops at the target: a group at 1 is at 0.75 after a
  // quarter of a second of focus, and a full fade takes one second.
  const float step = zv::Time::deltaTime();
  for (const zv::Ref<zv::CanvasGroup>& group : {ControlsGroup, HUDIndicatorGroup}) {
    if (group) group->SetAlpha(zv::MoveTowards(group->alpha(), target, step));
  }
}

// The controls are switched at once, while the HUD only starts its fade on the next tick.
void UIManager::Focus(bool focus) {
  isFocus = focus;
  if (zv::Ref<GameManager> gm = GameManager::Instance()) gm->SetControlls(!focus);
}

void UIManager::FocusMode(bool on) {
  if (zv::Ref<UIManager> ui = Instance()) ui->Focus(on);
}

void UIManager::sound() {
  // Only the stored value 1 mutes; any other value means sound on.
  const bool muted = zv::Prefs::GetInt("sound") == 1;
  zv::AudioListener::SetVolume(muted ? 0.0f : 1.0f);
  SetSounds(!muted);
}

void UIManager::SetSounds(bool active) {
  Show(button_click_sound, active);
  Show(background_sound, active);
}

void UIManager::MissionComplete(int) {
  // This switches off the two sound objects but leaves the listener's volume alone, so the
  // completion sound below can still be heard.
  SetSounds(false);
  if (com) com->Play();
  // The reward is fixed; the activity's own value is not used.
  AddCoins(500);
  Show(MissionCompletePanel, true);
  StartRoutine(CompleteAd());
  Focus(true);
}

void UIManager::MissionFailed() {
  Show(MissionFailedPanel, true);
  SetSounds(false);
  if (fail) fail->Play();
  zv::log::Info(" On Failed");
  Focus(true);
  StartRoutine(FailedAd());
}

void UIManager::AddCoins(int amount) {
  // A full purse stays full: the balance never wraps round to a debt.
  const long long sum = static_cast<long long>(zv::Prefs::GetInt("coin")) + amount;
  // The sum is made in 64 bits before it is capped: 2147483600 + 500 gives 2147484100, which is
  // stored as 2147483647.
  zv::Prefs::SetInt("coin",
                    static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
}

void UIManager::skiplevel() {
  AddCoins(500);
  if (zv::Ref<ActivityManager> activities = ActivityManager::Instance()) {
    // The skip is the level's outcome: the running activity must not complete or fail after it.
    if (activities->currentActivity) activities->currentActivity->End();
    activities->NexActivityUnlock();
  } else {
    zv::log::Error("UIManager: no ActivityManager to unlock the next level");
  }
  Show(MissionCompletePanel, true);
  // Makes CompleteAd ask for the rewarded ad instead of the plain one; no method of this class
  // clears it again.
  Skipped = true;
  StartRoutine(CompleteAd());
}

void UIManager::ShowAds() {
  CallService<AddsCalling>([&](AddsCalling& ads) { ads.ShowAds(); },
                           [&] { zv::log::Error("No Ads Found"); });
}

void UIManager::RateUs() {
  if (zv::Ref<AddsCalling> ads = AddsCalling::Instance()) {
    ads->ShowRating();
  } else {
    zv::log::Error("UIManager: no ad façade to open the rating page");
  }
}

void UIManager::pause() {
  Show(pause_panel, true);
  Show(background_sound, false);
  // Stops scaled game time. PauseAd still goes on because it waits in real seconds.
  zv::Time::SetTimeScale(0);
  StartRoutine(PauseAd());
}

void UIManager::Restart() {
  // With the flag set the index stays as it is and only the flag is cleared; without it the index
  // goes back by one, for example from 3 to 2.
  if (ActivityManager::check) {
    ActivityManager::check = false;
  } else {
    level_selection_script::level -= 1;
  }
}

void UIManager::Next() {
  // Index 4 with the flag set is the end of the list: the index becomes 1 or 2 and the flag is
  // cleared. In every other case both stay untouched.
  if (level_selection_script::level == 4 && ActivityManager::check) {
    level_selection_script::level = world().random().Range(1, 3);
    ActivityManager::check = false;
  }
}

void UIManager::LoadScene(std::string str) {
  StartRoutine(LoadingRoutine(std::move(str)));
}

zv::Routine UIManager::CompleteAd() {
  zv::Ref<TimelineManager> timeline = TimelineManager::Instance();
  // Both flags are needed: skipping an earlier cut-scene leaves lasttimeline false and so still
  // leads to the ad.
  if (timeline && timeline->lasttimeline && timeline->isSkip) {
    // The final cut-scene was skipped: straight to the buttons, no ad.
    Show(CompleteInnerPanel, true);
    Show(CompleteAdloadtext, false);
    co_return;
  }
  Show(CompleteAdloadtext, true);
  // Real seconds keep the wait at two seconds whatever the time scale is.
  co_await zv::RealSeconds(2);
  if (Skipped) {
    if (gameManager) gameManager->RewardedAds();
    zv::log::Info("Rewarded");
  } else {
    ShowAds();
    zv::log::Info("SimpleAd");
  }
  // The buttons appear after the ad request even when there was no manager to ask, so the player
  // is not left without a way on.
  Show(CompleteInnerPanel, true);
  Show(CompleteAdloadtext, false);
}

zv::Routine UIManager::FailedAd() {
  Show(CompleteAdloadtext, true);
  co_await zv::RealSeconds(2);
  if (gameManager) gameManager->Ads();
  Show(CompleteAdloadtext, false);
}

zv::Routine UIManager::PauseAd() {
  Show(PauseAdLoadtext, true);
  co_await zv::RealSeconds(2);
  ShowAds();
  Show(PauseAdLoadtext, false);
}

// The name is taken by value because the coroutine outlives its caller; a reference could dangle
// after the first suspension.
zv::Routine UIManager::LoadingRoutine(std::string sceneName) {
  // Undoes the zero time scale left by pause, which would otherwise still hold in the scene being
  // loaded.
  zv::Time::SetTimeScale(1);
  Show(Loading, true);
  zv::SceneManager* scenes = zv::SceneManager::Get();
  if (!scenes) {
    zv::log::Error("UIManager: no scene manager to load " + sceneName);
    co_return;
  }
  operation = scenes->LoadSceneAsync(sceneName, zv::LoadSceneMode::Single);
  // A local share keeps this load's operation alive and the loop on it, even if another LoadScene
  // call replaces the member meanwhile.
  const std::shared_ptr<zv::AsyncOperation> op = operation;
  while (!op->isDone()) {
    // The loader holds at 0.9 until the scene is built, so the bar is full from there.
    const float p = zv::Clamp01(op->progress() / 0.9f);
    // Progress of 0.45 becomes 0.5 here and reads "50%"; 0.9 and above read "100%".
    if (LoadingSlider) LoadingSlider->SetValue(p);
    if (LoadingText)
      LoadingText->text = std::to_string(static_cast<int>(std::lround(p * 100))) + "%";
    co_await zv::NextFrame();
  }
}

ZV_REGISTER_COMPONENT(
    UIManager, "UIManager", field("InitFromGameManager", &UIManager::InitFromGameManager),
    field("ActionButton", &UIManager::ActionButton).Required(),
    field("ControlsGroup", &UIManager::ControlsGroup),
    field("HUDIndicatorGroup", &UIManager::HUDIndicatorGroup),
    field("Objectives", &UIManager::Objectives),
    field("MissionCompletePanel", &UIManager::MissionCompletePanel).Required(),
    field("MissionFailedPanel", &UIManager::MissionFailedPanel).Required(),
    field("Loading", &UIManager::Loading).Required(),
    field("LoadingSlider", &UIManager::LoadingSlider).Required(),
    field("LoadingText", &UIManager::LoadingText).Required(),
    field("gameManager", &UIManager::gameManager), field("isFocus", &UIManager::isFocus),
    field("pause_panel", &UIManager::pause_panel).Required(),
    field("button_click_sound", &UIManager::button_click_sound).Required(),
    field("background_sound", &UIManager::background_sound).Required(),
    field("com", &UIManager::com).Required(), field("fail", &UIManager::fail).Required(),
    field("skipLevelBtn", &UIManager::skipLevelBtn),
    field("CompleteInnerPanel", &UIManager::CompleteInnerPanel).Required(),
    field("CompleteAdloadtext", &UIManager::CompleteAdloadtext).Required(),
    field("PauseAdLoadtext", &UIManager::PauseAdLoadtext).Required(),
    field("Skipped", &UIManager::Skipped), operation("Init", &UIManager::Init),
    operation("HudFader", &UIManager::HudFader), operation("Focus", &UIManager::Focus),
    operation("sound", &UIManager::sound),
    operation("MissionComplete", &UIManager::MissionComplete),
    operation("MissionFailed", &UIManager::MissionFailed),
    operation("skiplevel", &UIManager::skiplevel), operation("ShowAds", &UIManager::ShowAds),
    operation("RateUs", &UIManager::RateUs), operation("pause", &UIManager::pause),
    operation("Restart", &UIManager::Restart), operation("Next", &UIManager::Next),
    operation("LoadScene", &UIManager::LoadScene));

}  // namespace game
