#pragma once
// HumanoidPose: the joint angles of a low-poly humanoid, and the keyframed cycles that move them
// for each animation state a character's controller has (idle, walk, run, jump, fall, land, sit
// with its twelve seated variants, talk, write, point, hand paper, clap, raise hand, ...).
//
// Angles are degrees about the bone's own axes (x pitch, y turn, z roll), applied to a figure
// standing upright with its arms down, facing +z. For a limb hanging down, a negative x angle
// swings it forward; knees bend with positive x, elbows with negative x.

#include <array>
#include <string_view>

#include <glm/glm.hpp>

namespace zv {

struct HumanoidPose {
  // The bones, parents before children.
  enum Bone {
    kHips,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kUpperArmL,
    kForearmL,
    kHandL,
    kUpperArmR,
    kForearmR,
    kHandR,
    kThighL,
    kShinL,
    kFootL,
    kThighR,
    kShinR,
    kFootR,
    kBoneCount
  };
  // The bones' names, as outfit parts name the bone they sit on.
  static constexpr std::array<std::string_view, kBoneCount> kBoneNames = {
      "Hips",     "Spine", "Chest",     "Neck",     "Head",  "UpperArmL",
      "ForearmL", "HandL", "UpperArmR", "ForearmR", "HandR", "ThighL",
      "ShinL",    "FootL", "ThighR",    "ShinR",    "FootR"};
  // Each bone's parent (-1 for the hips) and its joint's place in the parent's frame, in metres,
  // for a figure 1 unit tall scaled to its height later.
  static const std::array<int, kBoneCount> kParents;
  static const std::array<glm::vec3, kBoneCount> kOffsets;

  // Joint angles in degrees.
  std::array<glm::vec3, kBoneCount> angles{};
  // How far the hips move from standing (down for sitting, a bob while walking), in metres.
  glm::vec3 hips{0.0f};

  // The bone of that name, or -1.
  [[nodiscard]] static int FindBone(std::string_view name);
  // The pose `state` shows at `time` (in cycles: 0.25 is a quarter through), for seated poses
  // `variant` 1..12 (anything else: the first); `clap` claps over whatever the state is.
  [[nodiscard]] static HumanoidPose ForState(std::string_view state, float time, int variant,
                                             bool clap);
  // Whether the pose library has a cycle of its own for `state` (others stand idle).
  [[nodiscard]] static bool Knows(std::string_view state);
  // The pose between `a` (t = 0) and `b` (t = 1).
  [[nodiscard]] static HumanoidPose Mix(const HumanoidPose& a, const HumanoidPose& b, float t);
};

}  // namespace zv
