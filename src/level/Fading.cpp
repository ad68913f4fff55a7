/*
 * Drives the alpha of a full-screen cover from a single routine. A load fade begins either from
 * the GameManager's initialise pass or from Start, depending on InitFromGameManager, and requests
 * from elsewhere come in through DoFading. All of them share the handle fade_, so a new request
 * replaces the running one.
 */
#include "level/Fading.h"

#include "core/GameManager.h"
#include "core/InstanceLookup.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/CanvasGroup.h"

namespace game {

zv::Ref<Fading> Fading::instance_;

zv::Ref<Fading> Fading::Instance() {
  return StoredOrFound(instance_);
}

void Fading::Awake() {
  StoreIfNone(instance_, this);
  if (InitFromGameManager) {
    GameManager::JoinInitialisePass(MulticastCallback::Make<&Fading::Init>(this), "Fading");
  }
}

void Fading::Start() {
  // Start stands back when the initialise pass is in charge; otherwise the load fade would be
  // started twice and its wait begun again.
  if (!InitFromGameManager && FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1, LoadWait);
}

void Fading::Init() {
  if (FadeOutOnLoad) DoFading(FadingMode::FadeOut, 1, LoadWait);
}

void Fading::DoFadingDo() {
  DoFading(FadingMode::FadeOut, 1, 1);
}

void Fading::DoFading(FadingMode Mode, float Speed, float wait) {
  // Two live routines would pull the alpha towards different targets. A fade stopped here does not
  // reach OnFadeEnd.
  StopRoutine(fade_);
  fade_ = StartRoutine(Fade(Mode, Speed, wait));
}

zv::Routine Fading::Fade(FadingMode mode, float speed, float wait) {
  if (!Fader) {
    zv::log::Error("Fading on " + gameObject()->Path() + " has no Fader to fade");
    co_return;
  }
  Fader->blocksRaycasts = true;
  // The start alpha is set before the object is activated, so the cover does not appear with the
  // alpha left by an earlier fade.
  Fader->SetAlpha(mode == FadingMode::FadeOut ? 1.0f : 0.0f);
  Fader->gameObject()->SetActive(true);
  co_await zv::Seconds(wait);
  // The enum's values double as the end alpha: FadeOut is 0 (clear), FadeIn is 1 (opaque).
  // Renumbering them would break the fade.
  const float target = static_cast<float>(mode);
  while (true) {
    // Checked again on each pass because the cover can go away during the wait or between frames.
    if (!Fader) co_return;
    if (zv::Approximately(Fader->alpha(), target)) {
      Fader->SetAlpha(target);
      Fader->blocksRaycasts = false;
      OnFadeEnd.Invoke();
      co_return;
    }
    // Speed is alpha per second: at 0.5 a full fade takes two seconds after the wait.
    Fader->SetAlpha(zv::MoveTowards(Fader->alpha(), target, speed * zv::Time::deltaTime()));
    co_await zv::NextFrame();
  }
}

ZV_REGISTER_ENUM(FadingMode, "FadingMode", {"FadeOut", FadingMode::FadeOut},
                 {"FadeIn", FadingMode::FadeIn});
ZV_REGISTER_COMPONENT(Fading, "Fading", field("InitFromGameManager", &Fading::InitFromGameManager),
                      field("Fader", &Fading::Fader).Required(),
                      field("FadeOutOnLoad", &Fading::FadeOutOnLoad),
                      field("LoadWait", &Fading::LoadWait), field("OnFadeEnd", &Fading::OnFadeEnd),
                      operation("Init", &Fading::Init),
                      operation("DoFadingDo", &Fading::DoFadingDo));

}  // namespace game
