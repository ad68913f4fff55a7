#pragma once
// Starts one cut-scene from the level's wiring: binds the teacher and the main camera into it
// (when SetPlayer) and hands it to the cut-scene control.

#include "platform/engine/Behaviour.h"
#include "platform/sequencer/CutscenePlayer.h"

namespace game {

class TimelineController : public zv::Behaviour {
 public:
  bool SetPlayer = true;                       // bind "Player" and "Camera" before playing
  zv::Ref<zv::CutscenePlayer> cutscenePlayer;  // the cut-scene it starts

  // Binds (when SetPlayer) and starts the cut-scene.
  void Play();
  // Binds the output "Player" to the teacher's model animator and "Camera" to the camera brain.
  void PlayerSet();
};

}  // namespace game
