#include "platform/render/HumanoidPose.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace zv {

using Bone = HumanoidPose::Bone;

const std::array<int, HumanoidPose::kBoneCount> HumanoidPose::kParents = {
    -1,         kHips,     kSpine, kChest,  kNeck,  kChest, kUpperArmL, kForearmL, kChest,
    kUpperArmR, kForearmR, kHips,  kThighL, kShinL, kHips,  kThighR,    kShinR};

const std::array<glm::vec3, HumanoidPose::kBoneCount> HumanoidPose::kOffsets = {
    glm::vec3(0.0f, 0.93f, 0.0f),      // hips above the feet
    glm::vec3(0.0f, 0.1f, 0.0f),       // spine
    glm::vec3(0.0f, 0.2f, 0.0f),       // chest
    glm::vec3(0.0f, 0.22f, 0.0f),      // neck
    glm::vec3(0.0f, 0.07f, 0.0f),      // head
    glm::vec3(-0.2f, 0.17f, 0.0f),     // left shoulder
    glm::vec3(0.0f, -0.27f, 0.0f),     // left elbow
    glm::vec3(0.0f, -0.25f, 0.0f),     // left wrist
    glm::vec3(0.2f, 0.17f, 0.0f),      // right shoulder
    glm::vec3(0.0f, -0.27f, 0.0f),     // right elbow
    glm::vec3(0.0f, -0.25f, 0.0f),     // right wrist
    glm::vec3(-0.095f, -0.04f, 0.0f),  // left hip joint
    glm::vec3(0.0f, -0.42f, 0.0f),     // left knee
    glm::vec3(0.0f, -0.41f, 0.0f),     // left ankle
    glm::vec3(0.095f, -0.04f, 0.0f),   // right hip joint
    glm::vec3(0.0f, -0.42f, 0.0f),     // right knee
    glm::vec3(0.0f, -0.41f, 0.0f),     // right ankle
};

namespace {

// A pose written as a chain of settings: Pose().Legs(...).Arms(...).
struct Pose {
  HumanoidPose p;

  Pose() {
    // Arms hang a little away from the body; elbows never quite straight.
    p.angles[Bone::kUpperArmL] = {0, 0, -7};
    p.angles[Bone::kUpperArmR] = {0, 0, 7};
    p.angles[Bone::kForearmL] = {-8, 0, 0};
    p.angles[Bone::kForearmR] = {-8, 0, 0};
  }
  // Forward swing of each thigh and the bend of each knee.
  Pose& Legs(float swingL, float kneeL, float swingR, float kneeR) {
    p.angles[Bone::kThighL].x = -swingL;
    p.angles[Bone::kShinL].x = kneeL;
    p.angles[Bone::kThighR].x = -swingR;
    p.angles[Bone::kShinR].x = kneeR;
    p.angles[Bone::kFootL].x = -kneeL * 0.3f + swingL * 0.2f;
    p.angles[Bone::kFootR].x = -kneeR * 0.3f + swingR * 0.2f;
    return *this;
  }
  // Forward swing, outward lift and elbow bend of each arm.
  Pose& ArmL(float swing, float out, float elbow) {
    p.angles[Bone::kUpperArmL] = {-swing, 0, -out};
    p.angles[Bone::kForearmL] = {-elbow, 0, 0};
    return *this;
  }
  Pose& ArmR(float swing, float out, float elbow) {
    p.angles[Bone::kUpperArmR] = {-swing, 0, out};
    p.angles[Bone::kForearmR] = {-elbow, 0, 0};
    return *this;
  }
  Pose& Arms(float swingL, float swingR, float elbow = 15) {
    return ArmL(swingL, 7, elbow + std::max(0.0f, swingL) * 0.4f)
        .ArmR(swingR, 7, elbow + std::max(0.0f, swingR) * 0.4f);
  }
  // Lean of the body forward and its turn to the right.
  Pose& Body(float lean, float turn = 0, float tilt = 0) {
    p.angles[Bone::kSpine] = {lean * 0.5f, turn * 0.5f, tilt * 0.5f};
    p.angles[Bone::kChest] = {lean * 0.5f, turn * 0.5f, tilt * 0.5f};
    return *this;
  }
  // Nod down, turn right and tilt of the head.
  Pose& Head(float nod, float turn = 0, float tilt = 0) {
    p.angles[Bone::kHead] = {nod, turn, tilt};
    return *this;
  }
  Pose& Hips(float down, float forward = 0) {
    p.hips = {0, -down, forward};
    return *this;
  }
  operator HumanoidPose() const { return p; }  // NOLINT(google-explicit-constructor)
};

struct Key {
  float t;
  HumanoidPose pose;
};

// The pose at `time` of a cycle of keys (times 0..1, the first at 0): eased from key to key, and
// from the last round to the first again.
HumanoidPose Sample(const std::vector<Key>& keys, float time) {
  if (keys.size() == 1) return keys[0].pose;
  const float t = time - std::floor(time);
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].t <= t) ++i;
  const Key& a = keys[i];
  const Key& b = i + 1 < keys.size() ? keys[i + 1] : keys[0];
  const float end = i + 1 < keys.size() ? b.t : 1.0f;
  const float u = end > a.t ? (t - a.t) / (end - a.t) : 0.0f;
  const float eased = u * u * (3.0f - 2.0f * u);
  return HumanoidPose::Mix(a.pose, b.pose, eased);
}

std::vector<Key> Idle() {
  return {{0.0f, Pose().Legs(0, 3, 0, 3).Head(2)},
          {0.5f, Pose().Legs(0, 5, 0, 5).Hips(0.008f).Body(2).Head(4, 5).Arms(3, 3)}};
}

std::vector<Key> Walk() {
  // Two steps to a cycle: the left foot lands at 0 and the right at 0.5.
  return {{0.0f, Pose().Legs(24, 4, -20, 10).Arms(-20, 22).Body(3).Hips(0.02f)},
          {0.25f, Pose().Legs(0, 8, 5, 40).Arms(0, 0).Body(3).Hips(-0.01f)},
          {0.5f, Pose().Legs(-20, 10, 24, 4).Arms(22, -20).Body(3).Hips(0.02f)},
          {0.75f, Pose().Legs(5, 40, 0, 8).Arms(0, 0).Body(3).Hips(-0.01f)}};
}

std::vector<Key> Run() {
  return {{0.0f, Pose().Legs(38, 15, -30, 30).Arms(-40, 45, 70).Body(12).Hips(0.03f)},
          {0.25f, Pose().Legs(5, 30, 10, 90).Arms(0, 0, 75).Body(12).Hips(-0.04f)},
          {0.5f, Pose().Legs(-30, 30, 38, 15).Arms(45, -40, 70).Body(12).Hips(0.03f)},
          {0.75f, Pose().Legs(10, 90, 5, 30).Arms(0, 0, 75).Body(12).Hips(-0.04f)}};
}

std::vector<Key> Jump() {
  return {{0.0f, Pose().Legs(20, 40, 10, 30).Arms(40, 40, 30).ArmL(60, 25, 20).ArmR(60, 25, 20)}};
}

std::vector<Key> Fall() {
  return {{0.0f, Pose().Legs(25, 35, 5, 25).ArmL(20, 55, 25).ArmR(20, 55, 25).Head(-5)},
          {0.5f, Pose().Legs(10, 25, 20, 35).ArmL(25, 62, 30).ArmR(25, 62, 30).Head(-5)}};
}

std::vector<Key> Land() {
  return {{0.0f, Pose().Legs(30, 60, 30, 60).Hips(0.18f).Body(18).Arms(25, 25, 30)}};
}

// Sitting on a chair: thighs level, shins down; twelve ways to hold the arms and head.
HumanoidPose Seated(int variant, float time) {
  Pose p;
  p.Legs(88, 88, 88, 88).Hips(0.45f, -0.02f);
  const float breathe = 1.5f * std::sin(time * 6.2831853f);
  switch (variant) {
    default:
    case 1:  // hands on the desk
      p.Arms(55, 55, 40).Body(5 + breathe);
      break;
    case 2:  // chin on the right hand
      p.ArmL(50, 10, 40).ArmR(40, 12, 135).Body(14).Head(12, 0, 8);
      break;
    case 3:  // arms crossed
      p.ArmL(35, -5, 110).ArmR(35, -5, 110).Body(-5 + breathe).Head(-3);
      break;
    case 4:  // leaning back, hands in the lap
      p.Arms(25, 25, 55).Body(-10).Head(-6, 0, 3);
      break;
    case 5:  // looking out of the window
      p.Arms(55, 55, 40).Body(4).Head(0, -55);
      break;
    case 6:  // looking at a neighbour
      p.Arms(50, 50, 45).Body(2, 20).Head(5, 40, 5);
      break;
    case 7:  // head down on the desk
      p.Arms(70, 70, 100).Body(30).Head(35);
      break;
    case 8:  // swinging the legs, hands on the seat
      p.ArmL(0, 20, 10).ArmR(0, 20, 10).Body(breathe).Head(4, 10);
      p.Legs(88, 80 + 12 * std::sin(time * 6.28f), 88, 80 - 12 * std::sin(time * 6.28f));
      break;
    case 9:  // both hands on the head
      p.ArmL(100, 35, 130).ArmR(100, 35, 130).Body(-4).Head(-8);
      break;
    case 10:  // scratching the head
      p.Arms(55, 55, 40).ArmR(120, 30, 120 + 10 * std::sin(time * 25.0f)).Head(6, 0, -10);
      break;
    case 11:  // reading, slightly bent
      p.Arms(60, 60, 70).Body(18).Head(22);
      break;
    case 12:  // stretching
      p.ArmL(165, 15, 10).ArmR(165, 15, 10).Body(-8 + breathe).Head(-12);
      break;
  }
  return p;
}

std::vector<Key> Talk() {
  return {{0.0f, Pose().Legs(0, 4, 0, 4).ArmR(30, 10, 60).ArmL(10, 8, 20).Head(0, 0, 4)},
          {0.3f, Pose().Legs(0, 4, 0, 4).ArmR(40, 20, 45).ArmL(20, 12, 40).Head(-4, 8, -2)},
          {0.6f, Pose().Legs(0, 4, 0, 4).ArmR(25, 8, 70).ArmL(30, 15, 55).Head(3, -6, 2)}};
}

std::vector<Key> Write() {
  // At the board: the right hand up writing, moving along.
  return {{0.0f, Pose().ArmR(110, 15, 25).ArmL(10, 8, 20).Body(-3, 0, -4).Head(-8, 0, -4)},
          {0.5f, Pose().ArmR(100, 35, 35).ArmL(10, 8, 20).Body(-3, 10, -4).Head(-6, 8, -4)}};
}

std::vector<Key> Point() {
  return {{0.0f, Pose().ArmR(85, 10, 0).ArmL(5, 7, 15).Body(0, 10).Head(0, 15)},
          {0.5f, Pose().ArmR(90, 14, 0).ArmL(5, 7, 15).Body(0, 12).Head(-2, 16)}};
}

std::vector<Key> HandPaper() {
  return {{0.0f, Pose().ArmR(20, 10, 60).ArmL(5, 7, 20)},
          {0.5f, Pose().ArmR(75, 8, 10).ArmL(5, 7, 20).Body(8).Head(8)},
          {0.8f, Pose().ArmR(70, 8, 15).ArmL(5, 7, 20).Body(6).Head(6)}};
}

std::vector<Key> Clap() {
  return {{0.0f, Pose().ArmL(55, -20, 75).ArmR(55, -20, 75).Head(-5)},
          {0.5f, Pose().ArmL(55, -8, 70).ArmR(55, -8, 70).Head(-3)}};
}

std::vector<Key> RaiseHand() {
  return {{0.0f, Pose().Legs(88, 88, 88, 88).Hips(0.45f, -0.02f).ArmR(170, 8, 5).ArmL(55, 7, 40)},
          {0.5f, Pose()
                     .Legs(88, 88, 88, 88)
                     .Hips(0.45f, -0.02f)
                     .ArmR(175, 14, 0)
                     .ArmL(55, 7, 40)
                     .Body(0, 0, -4)}};
}

std::vector<Key> Cheat() {
  // Seated, leaning over to the neighbour's paper.
  return {{0.0f, Pose()
                     .Legs(88, 88, 88, 88)
                     .Hips(0.45f, -0.02f)
                     .Arms(55, 55, 40)
                     .Body(15, 0, 14)
                     .Head(20, 30, 10)},
          {0.5f, Pose()
                     .Legs(88, 88, 88, 88)
                     .Hips(0.45f, -0.02f)
                     .Arms(55, 55, 40)
                     .Body(15, 0, 18)
                     .Head(22, 38, 12)}};
}

std::vector<Key> Wave() {
  return {{0.0f, Pose().ArmR(150, 30, 20).Head(0, 0, 4)},
          {0.5f, Pose().ArmR(150, 50, 35).Head(0, 0, -2)}};
}

}  // namespace

int HumanoidPose::FindBone(std::string_view name) {
  const auto it = std::find(kBoneNames.begin(), kBoneNames.end(), name);
  return it == kBoneNames.end() ? -1 : static_cast<int>(it - kBoneNames.begin());
}

HumanoidPose HumanoidPose::Mix(const HumanoidPose& a, const HumanoidPose& b, float t) {
  HumanoidPose out;
  for (size_t i = 0; i < out.angles.size(); ++i)
    out.angles[i] = glm::mix(a.angles[i], b.angles[i], t);
  out.hips = glm::mix(a.hips, b.hips, t);
  return out;
}

bool HumanoidPose::Knows(std::string_view state) {
  static constexpr std::string_view kStates[] = {
      "Idle", "None",  "Walk",  "Run",       "Jump", "Fall",      "Land",  "RunLand", "Sit",
      "Talk", "Write", "Point", "HandPaper", "Clap", "RaiseHand", "Cheat", "Wave"};
  return std::find(std::begin(kStates), std::end(kStates), state) != std::end(kStates);
}

HumanoidPose HumanoidPose::ForState(std::string_view state, float time, int variant, bool clap) {
  // The cycles are built once; they never change.
  static const std::vector<Key> idle = Idle(), walk = Walk(), run = Run(), jump = Jump(),
                                fall = Fall(), land = Land(), talk = Talk(), write = Write(),
                                point = Point(), handPaper = HandPaper(), clapping = Clap(),
                                raiseHand = RaiseHand(), cheat = Cheat(), wave = Wave();
  HumanoidPose pose;
  if (state == "Walk") {
    pose = Sample(walk, time);
  } else if (state == "Run") {
    pose = Sample(run, time);
  } else if (state == "Jump") {
    pose = Sample(jump, time);
  } else if (state == "Fall") {
    pose = Sample(fall, time);
  } else if (state == "Land" || state == "RunLand") {
    pose = Sample(land, 0.0f);
  } else if (state == "Sit") {
    pose = Seated(variant >= 1 && variant <= 12 ? variant : 1, time);
  } else if (state == "Talk") {
    pose = Sample(talk, time);
  } else if (state == "Write") {
    pose = Sample(write, time);
  } else if (state == "Point") {
    pose = Sample(point, std::min(time, 0.99f));
  } else if (state == "HandPaper") {
    pose = Sample(handPaper, std::min(time, 0.99f));
  } else if (state == "Clap") {
    pose = Sample(clapping, time * 3.0f);
  } else if (state == "RaiseHand") {
    pose = Sample(raiseHand, time);
  } else if (state == "Cheat") {
    pose = Sample(cheat, time);
  } else if (state == "Wave") {
    pose = Sample(wave, time * 2.0f);
  } else {
    pose = Sample(idle, time);
  }
  if (clap) {
    // Clapping keeps the legs and body of the state and claps with the arms.
    const HumanoidPose hands = Sample(clapping, time * 3.0f);
    for (int b : {kUpperArmL, kForearmL, kHandL, kUpperArmR, kForearmR, kHandR}) {
      pose.angles[b] = hands.angles[b];
    }
  }
  return pose;
}

}  // namespace zv
