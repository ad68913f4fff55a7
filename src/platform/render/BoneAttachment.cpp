/*
 * Looks up the figure and bone afresh on each call, then places the object's local transform under
 * that bone's posed matrix.
 */
#include "platform/render/BoneAttachment.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/reflect/Registration.h"
#include "platform/render/HumanoidModel.h"

namespace zv {

const HumanoidModel* BoneAttachment::figure() const {
  return gameObject()->GetComponentInParent<HumanoidModel>();
}

int BoneAttachment::boneIndex() const {
  return HumanoidPose::FindBone(bone);
}

glm::mat4 BoneAttachment::WorldMatrix() const {
  const HumanoidModel* f = figure();
  const int b = boneIndex();
  // An unknown bone has to stop here, since BoneMatrix would take -1 for the hips.
  if (!f || b < 0) return transform()->localToWorldMatrix();
  const Transform& t = *transform();
  // Scale applies first, then rotation, then translation; transforms between the object and the
  // figure are left out.
  return f->BoneMatrix(b) * glm::translate(glm::mat4(1.0f), t.localPosition) *
         glm::mat4_cast(t.localRotation) * glm::scale(glm::mat4(1.0f), t.localScale);
}

ZV_REGISTER_COMPONENT(BoneAttachment, "BoneAttachment", field("bone", &BoneAttachment::bone),
                      field("replacesHair", &BoneAttachment::replacesHair));

}  // namespace zv
