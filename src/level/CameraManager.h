#pragma once
// The level's camera rig. Its orbit camera, shots and blends arrive with the camera work; the
// player's input already reads the rendering camera's transform through it.

#include "platform/engine/Behaviour.h"

namespace zv {
class Camera;
}

namespace game {

class CameraManager : public zv::Behaviour {
 public:
  // The live instance; when none is stored, the first active one in the loaded scenes.
  [[nodiscard]] static zv::Ref<CameraManager> Instance();

  bool InitFromGameManager = true;
  zv::Ref<zv::Camera> camera;  // the rendering camera

 protected:
  void Awake() override;

 private:
  static zv::Ref<CameraManager> instance_;
};

}  // namespace game
