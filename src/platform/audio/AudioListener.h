#pragma once
// AudioListener: the ears of the scene, usually on the main camera; 3D sources are heard from
// its pose. Its static members are the global volume and pause over all sound, kept by the
// current world's AudioService.

#include "platform/engine/Behaviour.h"

namespace zv {

class AudioListener : public Behaviour {
 public:
  // The volume over all sound [Limits: 0 <= value <= 1]; values outside are clamped.
  [[nodiscard]] static float volume();
  // Sets the global volume.
  static void SetVolume(float value);
  // Whether all sound is held; playback positions stop until it is lifted.
  [[nodiscard]] static bool pause();
  // Holds or releases all sound.
  static void SetPause(bool value);

  // Tells the backend where it listens from as soon as it is enabled.
  void OnEnable() override;
  // Tells the backend its pose again each frame.
  void LateUpdate() override;

 private:
  // Tells the backend where the listener is.
  void SendPose();
};

}  // namespace zv
