/*
 * Runs a tween from Restart, which writes the start value, through Update, which advances the
 * clock and writes eased values, to Complete, which writes the end value and runs onComplete.
 * Every value goes through Apply, which picks the component to change by kind. The playing flag
 * gates Update and Complete, and a run number lets CompleteAll tell a run it gathered from a later
 * one.
 */
#include "platform/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace zv {

void Tween::Restart() {
  elapsed_ = 0.0;
  playing_ = true;
  ++run_;
  Apply(0.0f);
}

void Tween::Complete() {
  if (!playing_) return;
  // Cleared before onComplete runs, so a listener that calls Restart leaves the tween playing, and
  // one that calls Complete again gets nothing.
  playing_ = false;
  // Written without the ease, so the tween ends at `to` whatever the curve.
  Apply(1.0f);
  // A call may destroy this tween's object (a panel closing for good); run a copy.
  const SceneEvent event = onComplete;
  event.Invoke();
}

void Tween::Stop() {
  playing_ = false;
}

int Tween::Restart(GameObject* root, std::string_view id) {
  if (!root) return 0;
  int count = 0;
  for (Tween* t : root->GetComponentsInChildren<Tween>(true)) {
    if (t->id != id) continue;
    t->Restart();
    ++count;
  }
  return count;
}

int Tween::CompleteAll() {
  // Gathered first: onComplete calls may start, stop or destroy other tweens. Only the runs
  // playing now are completed, so a tween that an earlier onComplete restarts keeps playing.
  std::vector<std::pair<Ref<Tween>, uint64_t>> playing;
  World::Current().ForEachScene([&](const Scene& scene) {
    for (GameObject* root : scene.roots()) {
      for (Tween* t : root->GetComponentsInChildren<Tween>(true)) {
        if (t->playing_) playing.emplace_back(t, t->run_);
      }
    }
  });
  int count = 0;
  for (const auto& [ref, run] : playing) {
    Tween* t = ref.Get();
    // Skips a tween that an earlier onComplete destroyed, stopped or restarted. One gathered in
    // run 3 and restarted is now in run 4, so it plays on.
    if (!t || !t->playing_ || t->run_ != run) continue;
    t->Complete();
    ++count;
  }
  return count;
}

void Tween::OnEnable() {
  // With playOnEnable off the state is left alone, so a run that was interrupted by disabling goes
  // on from where it was.
  if (playOnEnable) Restart();
}

void Tween::Update() {
  if (!playing_) return;
  const TimeState& clock = world().time();
  elapsed_ += ignoreTimeScale ? clock.unscaledDelta : clock.delta;
  const double run = elapsed_ - delay;
  // Still in the delay: with a delay of 0.5 and 0.4 seconds elapsed, run is -0.1. Restart has
  // already written `from`, so there is nothing to write.
  if (run < 0.0) return;
  // Must come before the divisions by duration below; a zero duration completes even with loop on.
  if (duration <= 0.0f) {
    Complete();
    return;
  }
  if (run >= duration) {
    if (!loop) {
      Complete();
      return;
    }
    // The remainder gives the place within the current pass: with a duration of 2 and a run of 5,
    // 1 second is left, so progress is 0.5 before easing.
    Apply(ApplyEase(ease, static_cast<float>(std::fmod(run, duration) / duration)));
    return;
  }
  Apply(ApplyEase(ease, static_cast<float>(run / duration)));
}

void Tween::Apply(float e) {
  // Progress is not clamped here, so an `e` above 1 carries Move, Scale and Rotate past `to`; Fade
  // and Color clamp their results.
  const glm::vec4 v = from + (to - from) * e;
  Transform* t = transform();
  GameObject* o = gameObject();
  switch (kind) {
    case TweenKind::Move:
      t->localPosition = glm::vec3(v);
      return;
    case TweenKind::Scale:
      t->localScale = glm::vec3(v);
      return;
    case TweenKind::Rotate:
      t->localRotation = QuatFromEuler(glm::vec3(v));
      return;
    case TweenKind::Fade: {
      const float alpha = std::clamp(v.x, 0.0f, 1.0f);
      // The first component found takes the alpha alone: with a CanvasGroup present, the Image and
      // Text keep their own.
      if (auto* group = o->GetComponent<CanvasGroup>()) {
        group->SetAlpha(alpha);
      } else if (auto* image = o->GetComponent<Image>()) {
        image->color.w = alpha;
      } else if (auto* text = o->GetComponent<Text>()) {
        text->color.w = alpha;
      } else if (!warned_) {
        // Apply can run every frame, so the flag limits the warning to one per tween.
        warned_ = true;
        log::Warning("Tween \"" + id + "\" on " + o->Path() +
                     ": a Fade needs a CanvasGroup, Image or Text on its object");
      }
      return;
    }
    case TweenKind::Color: {
      const glm::vec4 color = glm::clamp(v, glm::vec4(0.0f), glm::vec4(1.0f));
      if (auto* image = o->GetComponent<Image>()) {
        image->color = color;
      } else if (auto* text = o->GetComponent<Text>()) {
        text->color = color;
      } else if (!warned_) {
        warned_ = true;
        log::Warning("Tween \"" + id + "\" on " + o->Path() +
                     ": a Color tween needs an Image or Text on its object");
      }
      return;
    }
  }
}

ZV_REGISTER_ENUM(TweenKind, "TweenKind", {"Move", TweenKind::Move}, {"Scale", TweenKind::Scale},
                 {"Fade", TweenKind::Fade}, {"Rotate", TweenKind::Rotate},
                 {"Color", TweenKind::Color});

ZV_REGISTER_COMPONENT(Tween, "Tween", field("id", &Tween::id), field("kind", &Tween::kind),
                      field("from", &Tween::from), field("to", &Tween::to),
                      field("duration", &Tween::duration), field("delay", &Tween::delay),
                      field("ease", &Tween::ease), field("loop", &Tween::loop),
                      field("ignoreTimeScale", &Tween::ignoreTimeScale),
                      field("playOnEnable", &Tween::playOnEnable),
                      field("onComplete", &Tween::onComplete),
                      property("isPlaying", &Tween::isPlaying),
                      operation("Restart", static_cast<void (Tween::*)()>(&Tween::Restart)),
                      operation("Complete", &Tween::Complete), operation("Stop", &Tween::Stop));

}  // namespace zv
