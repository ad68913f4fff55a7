#pragma once
// HumanoidModel: a character's body, a low-poly figure (head with a face and hair, torso, arms,
// hands, legs, shoes) on a bone hierarchy posed from the character's animator. Each frame the
// pose heads for the cycle of the animator's current state at its clip time (HumanoidPose), so a
// cross-fade blends softly; the integer parameter "pose" picks a seated variant and the bool
// "clap" claps over any state. The animator is the nearest one up the hierarchy with a
// controller; root motion and animation events stay the animator's own.
//
// Outfit items are child objects with a BoneAttachment and a MeshRenderer: the renderer draws
// them on the bone they name, so switching items on and off changes what the player sees.
//
// With `randomLook` the figure takes skin, hair and clothes from a palette with the world's
// seeded generator when it wakes (students, parents); otherwise it keeps its fields (the teacher).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/render/HumanoidPose.h"

namespace zv {

class Animator;
class AnimatorController;

class HumanoidModel : public Behaviour {
 public:
  // How quickly the pose follows the animation (share of the way per second, roughly).
  static constexpr float kFollowRate = 12.0f;

  glm::vec4 skin{0.96f, 0.80f, 0.69f, 1.0f};
  glm::vec4 hair{0.30f, 0.18f, 0.10f, 1.0f};
  glm::vec4 top{0.85f, 0.35f, 0.45f, 1.0f};
  glm::vec4 bottom{0.25f, 0.28f, 0.40f, 1.0f};
  glm::vec4 shoes{0.20f, 0.15f, 0.12f, 1.0f};
  // 0 short, 1 bun, 2 long, 3 ponytail.
  int hairStyle = 0;
  // A skirt over the legs instead of trousers.
  bool skirt = false;
  // The figure's height in metres.
  float height = 1.7f;
  // Take the look from the palette when waking.
  bool randomLook = false;
  // Where the figure stands (a transform that leans and turns with the character); its own
  // transform when unset. Lets the model sit on the character's root, over its outfit items,
  // while the body follows a child.
  Ref<Transform> body;
  // A transform kept at the figure's face every frame (cameras and look-at aims follow it), so an
  // aim lands on the face whether she stands, sits or is short; none when unset.
  Ref<Transform> headAnchor;

  // Where the face is as posed now, in world space (between the eyes).
  [[nodiscard]] glm::vec3 FacePosition() const;

  // One piece of the figure to draw.
  struct Part {
    std::string_view mesh;  // a primitive mesh
    glm::mat4 model{1.0f};  // world matrix
    glm::vec4 color{1.0f};
  };

  // The figure as posed now, in world space; without the hair when an active attachment
  // replaces it.
  [[nodiscard]] std::vector<Part> Parts() const;
  // The world matrix of a bone as posed now.
  [[nodiscard]] glm::mat4 BoneMatrix(int bone) const;
  // The pose as it is now.
  [[nodiscard]] const HumanoidPose& pose() const { return pose_; }
  // Moves the pose one step of `dt` seconds towards the animator's state (LateUpdate does it).
  void Follow(float dt);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void PickLook();
  void Pose(std::array<glm::mat4, HumanoidPose::kBoneCount>& out) const;
  // The figure's frame (its body's, or its own), scaled to its height.
  [[nodiscard]] glm::mat4 RootMatrix() const;
  // Bone `b` as posed now, below its parent's matrix.
  [[nodiscard]] glm::mat4 Joint(const glm::mat4& parent, int b) const;
  [[nodiscard]] bool HairReplaced() const;
  [[nodiscard]] Animator* Driver() const;
  // Finds where "clap" and "pose" are in the driver's controller, when it is another one.
  void FindParameters(const Animator& animator);

  // A parameter the figure reads every frame: its place in the controller (negative: none), and
  // whether it is of the kind the figure reads.
  struct Parameter {
    int index = -1;
    bool ofKind = false;
  };

  HumanoidPose pose_;
  bool posed_ = false;
  // The animators on the figure's object and up from it, nearest first, as the hierarchy stood
  // at driversVersion_ (the world's hierarchy version; 0: never gathered).
  mutable std::vector<Ref<Animator>> drivers_;
  mutable uint64_t driversVersion_ = 0;
  std::shared_ptr<const AnimatorController> parametersOf_;
  Parameter clap_;
  Parameter poseVariant_;
};

}  // namespace zv
