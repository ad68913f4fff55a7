#pragma once
// Cut-scene control, one per level scene: starts cut-scenes (binding the teacher and the main
// camera into them), switches the game into cut-scene mode and back (focus mode, the teacher
// handed to the cut-scene, the camera's update mode), offers the skip button and tells the
// mission flow whether the level's final cut-scene was skipped.

#include "platform/engine/Behaviour.h"
#include "platform/ik/LookAtIK.h"
#include "platform/sequencer/CutscenePlayer.h"
#include "platform/ui/Button.h"

namespace game {

class TimelineHandler;

class TimelineManager : public zv::Behaviour {
 public:
  // The stored instance, as is (no search).
  [[nodiscard]] static zv::Ref<TimelineManager> Instance() { return instance_; }

  bool InitFromGameManager = true;
  zv::Ref<zv::Button> SkipButton;     // the cut-scene skip button
  zv::Ref<zv::GameObject> SkipImage;  // shown and hidden with the skip button
  zv::Ref<TimelineHandler> Player;    // the teacher's handler, found by Init
  zv::Ref<zv::LookAtIK> LIK;          // the teacher's head turning, off during cut-scenes
  bool isSkip = false;                // the current cut-scene was skipped
  bool lasttimeline = false;          // the cut-scene playing or played last is the final one

  // The cut-scene started last.
  [[nodiscard]] zv::CutscenePlayer* cutscenePlayer() const { return cutscenePlayer_.Get(); }
  [[nodiscard]] zv::Ref<zv::CutscenePlayer> cutscenePlayerRef() const { return cutscenePlayer_; }
  // True from a cut-scene's start to its end.
  [[nodiscard]] bool IsTimelinePlaying() const { return isTimelinePlaying_; }

  // Finds the teacher's handler and head turning, hides the skip button.
  void Init();
  // Starts a cut-scene.
  void PlayFromTimelines(zv::CutscenePlayer* director);
  // Shows or hides the skip button together with its image.
  void SkipButtonHandler(bool skiable);
  // Cut-scene mode on or off; `LevelEnd` marks the level's final cut-scene.
  void isTimeLine(bool status, bool LevelEnd);
  // The skip button's action: the cut-scene jumps to its last tenth of a second.
  void SkipCutscene();

 protected:
  void Awake() override;
  void Start() override;
  // The keyboard's cancel key (the touch layer's "Cancel" button) presses the skip button while
  // it is offered.
  void Update() override;

 private:
  static inline zv::Ref<TimelineManager> instance_;
  zv::Ref<zv::CutscenePlayer> cutscenePlayer_;
  bool isTimelinePlaying_ = false;
};

}  // namespace game
