#include "platform/render/HumanoidModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/render/BoneAttachment.h"

namespace zv {
namespace {

using Bone = HumanoidPose::Bone;

// The palette of random looks.
constexpr glm::vec4 kSkins[] = {{0.98f, 0.84f, 0.74f, 1}, {0.93f, 0.75f, 0.6f, 1},
                                {0.8f, 0.6f, 0.45f, 1},   {0.62f, 0.43f, 0.3f, 1},
                                {0.45f, 0.3f, 0.21f, 1},  {0.98f, 0.8f, 0.68f, 1}};
constexpr glm::vec4 kHair[] = {{0.12f, 0.09f, 0.07f, 1}, {0.35f, 0.2f, 0.1f, 1},
                               {0.62f, 0.42f, 0.2f, 1},  {0.85f, 0.7f, 0.4f, 1},
                               {0.55f, 0.18f, 0.08f, 1}, {0.2f, 0.2f, 0.22f, 1}};
constexpr glm::vec4 kTops[] = {{0.29f, 0.56f, 0.89f, 1}, {0.95f, 0.75f, 0.2f, 1},
                               {0.4f, 0.75f, 0.45f, 1},  {0.9f, 0.45f, 0.3f, 1},
                               {0.6f, 0.45f, 0.8f, 1},   {0.95f, 0.95f, 0.95f, 1},
                               {0.3f, 0.75f, 0.75f, 1},  {0.85f, 0.35f, 0.5f, 1}};
constexpr glm::vec4 kBottoms[] = {{0.2f, 0.25f, 0.4f, 1},
                                  {0.3f, 0.3f, 0.32f, 1},
                                  {0.45f, 0.35f, 0.25f, 1},
                                  {0.15f, 0.15f, 0.18f, 1},
                                  {0.35f, 0.45f, 0.6f, 1}};
constexpr glm::vec4 kShoes[] = {
    {0.15f, 0.12f, 0.1f, 1}, {0.9f, 0.9f, 0.9f, 1}, {0.6f, 0.2f, 0.2f, 1}, {0.2f, 0.3f, 0.55f, 1}};
constexpr glm::vec4 kEyes{0.1f, 0.08f, 0.08f, 1};
constexpr glm::vec4 kMouth{0.75f, 0.3f, 0.3f, 1};
constexpr glm::vec4 kCheeks{0.95f, 0.55f, 0.55f, 1};
// The bones' figure is drawn for this height; other heights scale it.
constexpr float kDrawnHeight = 1.7f;

template <size_t N>
glm::vec4 Pick(Random& random, const glm::vec4 (&options)[N]) {
  return options[random.Range(0, static_cast<int>(N) - 1)];
}

glm::mat4 Place(const glm::mat4& bone, const glm::vec3& at, const glm::vec3& size) {
  return glm::scale(glm::translate(bone, at), size);
}

// A turn of `radians` about the bone's x (0), y (1) or z (2) axis: entry for entry what the
// general axis-angle rotation (cos + (1 - cos) a a^T + sin [a]x) gives for that unit axis, so a
// joint comes out as with glm::rotate and full 4x4 products. The axis' own entry is written as
// that formula has it: c + (1 - c) is not always exactly 1 in floats.
glm::mat3 AxisTurn(int axis, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float own = c + (1.0f - c);
  switch (axis) {
    case 0:
      return {own, 0, 0, 0, c, s, 0, -s, c};
    case 1:
      return {c, 0, -s, 0, own, 0, s, 0, c};
    default:
      return {c, s, 0, -s, c, 0, 0, 0, own};
  }
}

}  // namespace

void HumanoidModel::Awake() {
  if (randomLook) PickLook();
}

void HumanoidModel::PickLook() {
  Random& random = world().random();
  skin = Pick(random, kSkins);
  hair = Pick(random, kHair);
  top = Pick(random, kTops);
  bottom = Pick(random, kBottoms);
  shoes = Pick(random, kShoes);
  hairStyle = random.Range(0, 3);
  skirt = random.value() < 0.35f;
  height *= random.Range(0.94f, 1.05f);
}

Animator* HumanoidModel::Driver() const {
  // The animators up the hierarchy are gathered again only after it changed; which one drives
  // the figure (the nearest with a controller, enabled) is asked every frame.
  const uint64_t version = world().hierarchyVersion();
  if (version != driversVersion_) {
    drivers_.clear();
    for (const Transform* t = transform(); t; t = t->parent()) {
      t->gameObject()->ForEachComponent<Animator>(
          [this](Animator* a) { drivers_.emplace_back(a); });
    }
    driversVersion_ = version;
  }
  for (const Ref<Animator>& ref : drivers_) {
    Animator* a = ref.Get();
    if (a && a->controller && a->isActiveAndEnabled()) return a;
  }
  return nullptr;
}

void HumanoidModel::FindParameters(const Animator& animator) {
  if (parametersOf_ == animator.controller) return;
  parametersOf_ = animator.controller;
  const auto find = [this](std::string_view name, AnimatorController::ParameterKind kind) {
    Parameter p;
    p.index = parametersOf_->FindParameter(name);
    p.ofKind = p.index >= 0 && parametersOf_->parameters()[p.index].kind == kind;
    return p;
  };
  clap_ = find("clap", AnimatorController::ParameterKind::Bool);
  poseVariant_ = find("pose", AnimatorController::ParameterKind::Int);
}

void HumanoidModel::LateUpdate() {
  Follow(Time::deltaTime());
  if (headAnchor) headAnchor->SetPosition(FacePosition());
}

glm::vec3 HumanoidModel::FacePosition() const {
  return glm::vec3(BoneMatrix(Bone::kHead) * glm::vec4(0.0f, 0.13f, 0.05f, 1.0f));
}

void HumanoidModel::Follow(float dt) {
  const Animator* animator = Driver();
  HumanoidPose target;
  if (animator) {
    FindParameters(*animator);
    // A parameter of another kind is read by name, which tells the level author once.
    const int variant = poseVariant_.index < 0 ? 0
                        : poseVariant_.ofKind  ? animator->GetIntegerAt(poseVariant_.index)
                                               : animator->GetInteger("pose");
    const bool clap = clap_.index >= 0 &&
                      (clap_.ofKind ? animator->GetBoolAt(clap_.index) : animator->GetBool("clap"));
    target = HumanoidPose::ForState(animator->currentStateView(), animator->normalizedTime(),
                                    variant, clap);
  } else {
    target = HumanoidPose::ForState("Idle", static_cast<float>(world().time().gameTime) * 0.5f, 0,
                                    false);
  }
  // The first pose is taken as it is; after that the figure eases towards each new one.
  const float share = posed_ ? 1.0f - std::exp(-kFollowRate * std::max(0.0f, dt)) : 1.0f;
  pose_ = HumanoidPose::Mix(pose_, target, share);
  posed_ = true;
}

glm::mat4 HumanoidModel::RootMatrix() const {
  const float scale = height / kDrawnHeight;
  const glm::mat4 anchor = body ? body->localToWorldMatrix() : transform()->localToWorldMatrix();
  return glm::scale(anchor, glm::vec3(scale));
}

glm::mat4 HumanoidModel::Joint(const glm::mat4& parent, int b) const {
  glm::vec3 offset = HumanoidPose::kOffsets[b];
  if (b == Bone::kHips) offset += pose_.hips;
  const glm::vec3 a = glm::radians(pose_.angles[b]);
  // Turn, then pitch, then roll, about the joint. Only the 3x3 part of each factor is multiplied
  // out (the rest is the identity's), and zero angles are left out: most are zero, and every
  // figure poses its head chain every frame.
  glm::mat3 turn(1.0f);
  bool turned = false;
  for (const auto& [axis, angle] : {std::pair{1, a.y}, std::pair{0, a.x}, std::pair{2, a.z}}) {
    if (angle == 0.0f) continue;
    // + 0: the 4x4 product's fourth term, which makes a zero entry a positive one.
    turn = turned ? turn * AxisTurn(axis, angle) + glm::mat3(0.0f) : AxisTurn(axis, angle);
    turned = true;
  }
  // parent x translate(offset) x turn, without the products with zeros and ones.
  glm::mat4 m;
  m[3] = parent[0] * offset.x + parent[1] * offset.y + parent[2] * offset.z + parent[3];
  const glm::vec4 none = m[3] * 0.0f;  // the same fourth term, for the sign of a zero
  for (int i = 0; i < 3; ++i) {
    m[i] = turned ? parent[0] * turn[i][0] + parent[1] * turn[i][1] + parent[2] * turn[i][2] + none
                  : parent[i];
  }
  return m;
}

void HumanoidModel::Pose(std::array<glm::mat4, HumanoidPose::kBoneCount>& out) const {
  const glm::mat4 root = RootMatrix();
  for (int b = 0; b < HumanoidPose::kBoneCount; ++b) {
    const int parent = HumanoidPose::kParents[b];
    out[b] = Joint(parent < 0 ? root : out[parent], b);
  }
}

glm::mat4 HumanoidModel::BoneMatrix(int bone) const {
  if (bone < 0 || bone >= HumanoidPose::kBoneCount) bone = Bone::kHips;
  // Only the bones from the hips down to this one: a head or a hand is asked for every frame.
  std::array<int, HumanoidPose::kBoneCount> chain{};
  int length = 0;
  for (int b = bone; b >= 0; b = HumanoidPose::kParents[b]) chain[length++] = b;
  glm::mat4 m = RootMatrix();
  while (length > 0) m = Joint(m, chain[--length]);
  return m;
}

bool HumanoidModel::HairReplaced() const {
  // Asked at every draw: a walk down the outfit, without gathering lists. An attachment under an
  // inactive object is not active and enabled, so every object is looked at.
  const auto replaces = [](const Transform& t, const auto& self) -> bool {
    bool found = false;
    t.gameObject()->ForEachComponent<BoneAttachment>([&found](const BoneAttachment* a) {
      found = a->replacesHair && a->isActiveAndEnabled();
      return found;
    });
    if (found) return true;
    return std::any_of(t.children().begin(), t.children().end(),
                       [&self](const Transform* c) { return self(*c, self); });
  };
  return replaces(*transform(), replaces);
}

std::vector<HumanoidModel::Part> HumanoidModel::Parts() const {
  std::array<glm::mat4, HumanoidPose::kBoneCount> b;
  Pose(b);
  std::vector<Part> parts;
  parts.reserve(40);
  auto add = [&](std::string_view mesh, const glm::mat4& m, const glm::vec4& color) {
    parts.push_back({mesh, m, color});
  };
  // Torso: hips, belly and chest, the shirt over the upper two.
  add("capsule", Place(b[Bone::kHips], {0, 0.0f, 0}, {0.3f, 0.09f, 0.2f}), bottom);
  add("capsule", Place(b[Bone::kSpine], {0, 0.1f, 0}, {0.3f, 0.12f, 0.19f}), top);
  add("capsule", Place(b[Bone::kChest], {0, 0.1f, 0}, {0.36f, 0.13f, 0.21f}), top);
  add("cylinder", Place(b[Bone::kNeck], {0, 0.02f, 0}, {0.09f, 0.05f, 0.09f}), skin);
  // Head and face.
  const glm::mat4& head = b[Bone::kHead];
  add("sphere", Place(head, {0, 0.12f, 0}, {0.25f, 0.27f, 0.25f}), skin);
  for (float side : {-1.0f, 1.0f}) {
    add("sphere", Place(head, {side * 0.05f, 0.14f, 0.112f}, {0.035f, 0.045f, 0.02f}), kEyes);
    add("sphere", Place(head, {side * 0.075f, 0.085f, 0.1f}, {0.04f, 0.025f, 0.02f}), kCheeks);
    add("sphere", Place(head, {side * 0.125f, 0.12f, 0.0f}, {0.03f, 0.06f, 0.05f}), skin);  // ears
  }
  add("sphere", Place(head, {0, 0.11f, 0.125f}, {0.03f, 0.035f, 0.03f}), skin);  // nose
  add("cube", Place(head, {0, 0.065f, 0.112f}, {0.06f, 0.014f, 0.02f}), kMouth);
  if (!HairReplaced()) {
    add("sphere", Place(head, {0, 0.17f, -0.015f}, {0.27f, 0.22f, 0.27f}), hair);
    switch (hairStyle) {
      case 1:  // bun
        add("sphere", Place(head, {0, 0.28f, -0.08f}, {0.12f, 0.12f, 0.12f}), hair);
        break;
      case 2:  // long, down the back
        add("cube", Place(head, {0, 0.02f, -0.09f}, {0.25f, 0.28f, 0.08f}), hair);
        break;
      case 3:  // ponytail
        add("capsule", Place(head, {0, 0.08f, -0.16f}, {0.07f, 0.1f, 0.07f}), hair);
        break;
      default:
        break;
    }
  }
  // Arms: sleeves on the upper arms, bare forearms and hands.
  for (auto [upper, fore, hand] :
       {std::array<int, 3>{Bone::kUpperArmL, Bone::kForearmL, Bone::kHandL},
        std::array<int, 3>{Bone::kUpperArmR, Bone::kForearmR, Bone::kHandR}}) {
    add("capsule", Place(b[upper], {0, -0.13f, 0}, {0.1f, 0.14f, 0.1f}), top);
    add("capsule", Place(b[fore], {0, -0.12f, 0}, {0.08f, 0.13f, 0.08f}), skin);
    add("sphere", Place(b[hand], {0, -0.04f, 0.0f}, {0.085f, 0.1f, 0.06f}), skin);
  }
  // Legs: trousers (or bare legs under a skirt) and shoes.
  for (auto [thigh, shin, foot] : {std::array<int, 3>{Bone::kThighL, Bone::kShinL, Bone::kFootL},
                                   std::array<int, 3>{Bone::kThighR, Bone::kShinR, Bone::kFootR}}) {
    add("capsule", Place(b[thigh], {0, -0.2f, 0}, {0.14f, 0.22f, 0.14f}), skirt ? skin : bottom);
    add("capsule", Place(b[shin], {0, -0.2f, 0}, {0.11f, 0.22f, 0.11f}), skirt ? skin : bottom);
    add("cube", Place(b[foot], {0, -0.045f, 0.05f}, {0.11f, 0.08f, 0.24f}), shoes);
  }
  if (skirt) add("cylinder", Place(b[Bone::kHips], {0, -0.12f, 0}, {0.38f, 0.13f, 0.3f}), bottom);
  return parts;
}

ZV_REGISTER_COMPONENT(
    HumanoidModel, "HumanoidModel", field("skin", &HumanoidModel::skin),
    field("hair", &HumanoidModel::hair), field("top", &HumanoidModel::top),
    field("bottom", &HumanoidModel::bottom), field("shoes", &HumanoidModel::shoes),
    field("hairStyle", &HumanoidModel::hairStyle), field("skirt", &HumanoidModel::skirt),
    field("height", &HumanoidModel::height), field("randomLook", &HumanoidModel::randomLook),
    field("body", &HumanoidModel::body), field("headAnchor", &HumanoidModel::headAnchor));

}  // namespace zv
