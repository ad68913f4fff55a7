#pragma once
// The full-screen fade cover of a scene.

#include "level/FadingMode.h"
#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace zv {
class CanvasGroup;
}

namespace game {

class Fading : public zv::Behaviour {
 public:
  // The live instance; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<Fading> Instance();

  bool InitFromGameManager = true;
  zv::Ref<zv::CanvasGroup> Fader;  // the full-screen cover
  bool FadeOutOnLoad = false;      // clear the cover when the scene starts
  float LoadWait = 1;              // seconds the cover stays before clearing on load
  zv::SceneEvent OnFadeEnd;        // runs when a fade finishes

  // Clears the cover when FadeOutOnLoad is set.
  void Init();
  // Clears the cover: fade out at speed 1 after 1 second.
  void DoFadingDo();
  // Cancels a running fade and starts a new one: the cover jumps to its start value, waits
  // `wait` seconds of game time, then moves by `Speed` per second to its end value.
  void DoFading(FadingMode Mode, float Speed, float wait);

 protected:
  void Awake() override;
  void Start() override;

 private:
  zv::Routine Fade(FadingMode mode, float speed, float wait);
  static zv::Ref<Fading> instance_;
  zv::RoutineHandle fade_;
};

}  // namespace game
