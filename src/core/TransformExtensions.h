#pragma once
// Visibility test of a transform against a camera's view.

namespace zv {
class Camera;
class Transform;
}  // namespace zv

namespace game {

class TransformExtensions {
 public:
  // True when a box centred on the transform's world position, sized by its local scale,
  // intersects the camera's view frustum.
  [[nodiscard]] static bool IsVisibleFrom(const zv::Transform* transform, const zv::Camera* camera);
};

}  // namespace game
