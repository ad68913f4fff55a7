#pragma once
// Tween: animates one property of its object from `from` to `to` over `duration` seconds, after
// `delay` seconds. An object may carry several; tweens that share an `id` are restarted together
// by Tween::Restart(root, id). A tween advances in Update with the frame's scaled delta (frozen at
// time scale 0) unless ignoreTimeScale, and pauses while its object is inactive.
//
// What `from` and `to` hold, by kind:
//   Move    xyz: local position        Rotate  xyz: local Euler angles in degrees
//   Scale   xyz: local scale           Color   rgba: the Image's colour, else the Text's
//   Fade    x: alpha, on the CanvasGroup, else the Image's colour, else the Text's

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"
#include "platform/ui/Easing.h"

namespace zv {

// Registered as "TweenKind": which property a tween drives.
enum class TweenKind { Move, Scale, Fade, Rotate, Color };

class Tween : public Behaviour {
 public:
  // Name shared by the tweens that play together (a panel's show animation).
  std::string id;
  // The property it drives.
  TweenKind kind = TweenKind::Move;
  // Start value (see the table above for which components count).
  glm::vec4 from{0.0f};
  // End value.
  glm::vec4 to{1.0f};
  // Seconds from `from` to `to` [Limits: >= 0; 0 jumps straight to `to`].
  float duration = 1.0f;
  // Seconds to hold `from` before moving [Limits: >= 0].
  float delay = 0.0f;
  // The curve from `from` to `to`.
  Ease ease = Ease::OutQuad;
  // Whether it starts over from `from` at each end (the delay is not repeated); a looping tween
  // only completes through Complete or CompleteAll.
  bool loop = false;
  // Whether it runs on real time, through pauses (time scale 0).
  bool ignoreTimeScale = false;
  // Whether it restarts each time it is enabled.
  bool playOnEnable = true;
  // Runs when it reaches `to`, naturally or through Complete.
  SceneEvent onComplete;

  // Plays from the start: sets `from` at once, holds it for `delay`, then runs to `to`.
  void Restart();
  // Jumps to `to` and stops, then runs onComplete; does nothing when it is not playing.
  void Complete();
  // Stops where it is, without onComplete.
  void Stop();
  // Whether it is playing (during the delay too).
  [[nodiscard]] bool isPlaying() const { return playing_; }
  // Seconds played since the last Restart, the delay included.
  [[nodiscard]] double elapsed() const { return elapsed_; }

  // Restarts every tween with this id on `root` and below, inactive objects included; returns
  // how many. A null root restarts none.
  static int Restart(GameObject* root, std::string_view id);
  // Completes every tween playing in the current world at once (each jumps to `to` and runs its
  // onComplete); returns how many completed.
  static int CompleteAll();

  // Restarts with playOnEnable.
  void OnEnable() override;
  // Advances by the frame's scaled (or real) delta and writes the value.
  void Update() override;

 private:
  // Writes the value at eased progress `e` (0 = from, 1 = to) to the driven property.
  void Apply(float e);

  double elapsed_ = 0.0;
  uint64_t run_ = 0;  // counts restarts, so CompleteAll can tell a run that began after it
  bool playing_ = false;
  bool warned_ = false;
};

}  // namespace zv
