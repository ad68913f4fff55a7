#pragma once
// Transform: local position, rotation and scale, with parent and children. World pose is derived.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace zv {

class Transform final : public Component {
 public:
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  [[nodiscard]] Transform* parent() const { return parent_; }
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int index) const;
  // The first direct child with this name.
  [[nodiscard]] Transform* Find(std::string_view childName) const;

  // Reparents, keeping the world pose when worldPositionStays (the default), else the local pose.
  // nullptr makes the object a root of its scene.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  [[nodiscard]] bool IsChildOf(const Transform* other) const;
  // Position among the parent's children (a root: among its scene's roots); -1 when neither.
  [[nodiscard]] int GetSiblingIndex() const;
  // Moves the object to `index` among its siblings, clamped to the list; the others keep order.
  void SetSiblingIndex(int index);

  [[nodiscard]] glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  [[nodiscard]] glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  void SetPositionAndRotation(const glm::vec3& world, const glm::quat& rot);
  // Euler angles in degrees (x, y, z applied as Z, then X, then Y).
  [[nodiscard]] glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  [[nodiscard]] glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  [[nodiscard]] glm::vec3 lossyScale() const;

  [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  [[nodiscard]] glm::mat4 localToWorldMatrix() const;
  [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
  [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const;
  [[nodiscard]] glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const glm::vec3& eulerDegrees);  // about the local axes
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

 private:
  friend class GameObject;
  friend class World;
  // The world matrix and its inverse, worked out once and reused while the local fields (public,
  // so a change is seen only by comparing them) and the parent's matrix are what they came from.
  struct MatrixCache {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    const Transform* parent = nullptr;
    uint64_t parentVersion = 0;
    uint64_t version = 0;         // 0: nothing worked out yet; unique among all transforms
    uint64_t inverseVersion = 0;  // the version `inverse` belongs to
    glm::mat4 matrix{1.0f};
    glm::mat4 inverse{1.0f};
  };
  [[nodiscard]] const glm::mat4& WorldMatrix() const;
  [[nodiscard]] const glm::mat4& InverseWorldMatrix() const;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable MatrixCache matrixCache_;
};

// Euler degrees to a quaternion and back, in the order scene data and the runner's probes use:
// Z first, then X, then Y.
[[nodiscard]] glm::quat QuatFromEuler(const glm::vec3& degrees);
[[nodiscard]] glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace zv
