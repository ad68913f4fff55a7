#pragma once
// BulletMath (internal to the physics module): the engine's vectors and rotations to Bullet's
// types and back. Bullet computes in double; positions come back to the engine as float.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zv {

inline btVector3 Bt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion Bt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 Glm(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline glm::quat Glm(const btQuaternion& q) {
  return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
          static_cast<float>(q.z())};
}

}  // namespace zv
