#pragma once
// A timed "look at this" shot on a scene camera: after its start delay the shot's virtual camera
// goes live at its priority (with its own start blend), the player's control is taken (or left,
// per OffControls), the start event fires, and after the hold the camera goes off again with the end
// blend, the end event fires and control returns (per OnControls). With EndManually the shot holds
// until FocusEnd.

#include "platform/camera/CameraBlendDefinition.h"
#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace zv {
class VirtualCamera;
}

namespace game {

class CameraFocus : public zv::Behaviour {
 public:
  float FocusTimer = 5.0f;  // seconds the shot holds after its start event
  int Priority = 11;        // the shot camera's priority while live
  zv::CameraBlendDefinition BlendModeStart;
  zv::CameraBlendDefinition BlendModeEnd;
  bool OffControls = true;  // at the start: focus mode on, input off (false: the reverse)
  bool OnControls = true;   // at the end: focus mode off, input on (false: the reverse)
  float StartDelay = 0.0f;
  float StartEventDelay = 0.0f;
  float EndEventDelay = 0.0f;
  bool EndManually = false;  // hold until FocusEnd
  zv::Ref<zv::VirtualCamera> VirtualCameraFocus;
  bool FollowPlayer = false;
  bool LookAtPlayer = false;
  bool DisableAtEnd = true;  // a manual end deactivates this object (false: activates it)
  zv::SceneEvent On_VirtualCameraFocus_Start;
  zv::SceneEvent On_VirtualCameraFocus_End;

  // Shows the level-skip button and starts the shot.
  void Focus();
  // Ends a shot held by EndManually.
  void FocusEnd();

 protected:
  void Start() override;

 private:
  zv::Routine FocusRoutine();
  zv::Routine EndRoutine();
  void CameraOff();
  void ReturnControl();
};

}  // namespace game
