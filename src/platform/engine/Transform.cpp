/*
 * Works out world position, rotation and scale by recursing through the parents, and turns world
 * values into local ones through the parent's inverse, so only the local fields are stored.
 * Reparenting and reordering edit either the parent's child list or, for a root, the scene's root
 * list, and then tell the world that the hierarchy changed. Reparenting also carries the new scene
 * down the subtree and brings activation into line.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace zv {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  // Z first, then X, then Y: q = qy * qx * qz.
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
  // Normalized first, because the matrix is a pure rotation only for a unit quaternion.
  const glm::mat4 m = glm::mat4_cast(glm::normalize(qIn));
  float x = 0, y = 0, z = 0;
  // The rotation matrix is Ry * Rx * Rz; extractEulerAngleYXZ matches that order.
  glm::extractEulerAngleYXZ(m, y, x, z);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    d[i] = std::fmod(d[i], 360.0f);
    // fmod keeps the sign, so negative angles are moved up a full turn: -90 becomes 270.
    if (d[i] < 0) d[i] += 360.0f;
    // Rounding noise just below zero would read as almost a full turn: -0.0001 becomes 359.9999
    // and is returned as 0.
    if (d[i] > 359.9995f) d[i] = 0;
  }
  return d;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

Transform* Transform::Find(std::string_view childName) const {
  for (Transform* c : children_) {
    if (c->gameObject()->name == childName) return c;
  }
  return nullptr;
}

// The walk starts at this transform itself, so a transform counts as its own child; SetParent
// relies on that to refuse itself as parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

namespace {

template <class T>
int IndexIn(const std::vector<T*>& list, const T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
  const int from = IndexIn(list, item);
  if (from < 0) return;
  list.erase(list.begin() + from);
  // The index counts places after the item was taken out. In [A, B, C], moving A to 1 gives [B, A,
  // C], and moving it to 9 is clamped to 2 and gives [B, C, A].
  const int to = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + to, item);
}

}  // namespace

int Transform::GetSiblingIndex() const {
  if (parent_) return IndexIn(parent_->children_, this);
  const GameObject* self = gameObject();
  return self->scene() ? IndexIn<GameObject>(self->scene_->roots_, self) : -1;
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    MoveTo(parent_->children_, this, index);
  } else if (GameObject* self = gameObject(); self->scene()) {
    MoveTo(self->scene_->roots_, self, index);
  }
  gameObject()->world().HierarchyChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // A parent from the object's own subtree is refused, as the links would form a loop and every
  // walk up the parents would never end.
  if (newParent == parent_ || (newParent && newParent->IsChildOf(this))) return;
  // World pose and active state come from the parent chain, so they must be read before parent_
  // changes.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  GameObject* self = gameObject();
  const bool wasActive = self->activeInHierarchy();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else if (self->scene()) {
    std::erase(self->scene_->roots_, self);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    Scene* scene = newParent->gameObject()->scene();
    // The whole subtree follows the new parent's scene, since each object holds its own scene
    // pointer. An explicit stack does the walk without recursion.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject()->scene_ = scene;
      for (Transform* c : t->children_) stack.push_back(c);
    }
  } else if (self->scene()) {
    // Without a new parent the object keeps its current scene and becomes its last root.
    self->scene_->roots_.push_back(self);
  }
  self->world().HierarchyChanged();
  if (worldPositionStays) {
    SetPositionAndRotation(worldPos, worldRot);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    for (int i = 0; i < 3; ++i) {
      // World scale 6 under a parent scale of 2 gives local 3. An axis where the parent's scale is
      // 0 can't be divided and takes the world value as it is.
      localScale[i] = parentScale[i] != 0 ? worldScale[i] / parentScale[i] : worldScale[i];
    }
  }
  // Done last, as the Awake, OnEnable and OnDisable callbacks it can run may destroy this object.
  if (wasActive != self->activeInHierarchy()) self->world().SyncActivation(self);
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                glm::scale(glm::mat4(1.0f), localScale);
  // The parent's matrix goes on the left, so a point is scaled, rotated and moved locally before
  // the ancestors act on it.
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  // Undoes the parent's rotation, and normalizes so that rounding errors don't build up over
  // repeated calls.
  localRotation =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rot) {
  SetPosition(world);
  SetRotation(rot);
}

glm::vec3 Transform::eulerAngles() const {
  return EulerFromQuat(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(QuatFromEuler(degrees));
}
glm::vec3 Transform::localEulerAngles() const {
  return EulerFromQuat(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation = QuatFromEuler(degrees);
}

glm::vec3 Transform::lossyScale() const {
  // Multiplied axis by axis without regard to rotation, so it is only approximate below a rotated
  // child of an unevenly scaled parent.
  return parent_ ? parent_->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
  // Uses rotation alone, so position and scale have no effect and the length is kept.
  return rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  localRotation = glm::normalize(localRotation * QuatFromEuler(eulerDegrees));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - position();
  // A target at the object's own position gives no direction to normalize, so the rotation is left
  // alone.
  if (glm::length(dir) < 1e-6f) return;
  // quatLookAtLH looks down +z, as our forward is +z.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace zv
