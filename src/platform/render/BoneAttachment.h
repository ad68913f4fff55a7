#pragma once
// BoneAttachment: puts its object's MeshRenderer on a bone of the HumanoidModel above it (an
// outfit item: a dress on the hips, earrings on the head, a shoe on a foot). The object's own
// position, rotation and scale are taken in the bone's frame. With `replacesHair` the figure's own
// hair is not drawn while the attachment is active (a hair style of the outfit).

#include <string>

#include "platform/engine/Behaviour.h"

namespace zv {

class HumanoidModel;

class BoneAttachment : public Behaviour {
 public:
  // A bone name of HumanoidPose::kBoneNames.
  std::string bone = "Hips";
  bool replacesHair = false;

  // The figure it is attached to (the nearest HumanoidModel up the hierarchy), or nullptr.
  [[nodiscard]] const HumanoidModel* figure() const;
  // The bone's index, or -1 for an unknown name.
  [[nodiscard]] int boneIndex() const;
  // The object's world matrix on the bone; its own world matrix without a figure.
  [[nodiscard]] glm::mat4 WorldMatrix() const;
};

}  // namespace zv
