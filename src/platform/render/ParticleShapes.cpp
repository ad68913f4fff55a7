#include "platform/render/ParticleShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zv {
namespace {

constexpr float kPi = 3.14159265f;

// Dust: how many balls an emit shows at most, how large they start and how far they drift.
constexpr double kPuffLife = 0.7;
constexpr int kPuffBalls = 8;
constexpr float kPuffSize = 0.09f;
constexpr float kPuffDrift = 0.45f;
constexpr glm::vec4 kPuffColor{0.93f, 0.9f, 0.84f, 0.85f};

// Footprints: they stay, then fade over their last seconds; a sole and a heel in metres.
constexpr double kMarkLife = 6.0;
constexpr double kMarkFade = 2.0;
constexpr glm::vec4 kMarkColor{0.2f, 0.17f, 0.15f, 0.35f};
constexpr float kSoleWidth = 0.085f;
constexpr float kSoleLength = 0.15f;
constexpr float kSoleAhead = 0.035f;
constexpr float kHeelWidth = 0.065f;
constexpr float kHeelBehind = 0.075f;
constexpr float kMarkThickness = 0.003f;
// Just above the ground, so a print never flickers into the floor.
constexpr float kMarkLift = 0.002f;

// Splashes: droplets on a ballistic path and a ring on the water.
constexpr double kDropsLife = 0.6;
constexpr int kDrops = 8;
constexpr float kDropSize = 0.035f;
constexpr float kDropOut = 0.9f;  // metres per second, outwards
constexpr float kDropUp = 1.9f;   // metres per second, upwards
constexpr float kGravity = 9.81f;
constexpr glm::vec4 kDropColor{0.75f, 0.88f, 1.0f, 0.8f};
constexpr glm::vec4 kRingColor{0.85f, 0.93f, 1.0f, 0.45f};
constexpr float kRingStart = 0.1f;
constexpr float kRingGrowth = 0.9f;

// A small deterministic scatter in -1..1 for piece `i` of an emit.
float Scatter(uint64_t seed, int i, int axis) {
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(i) * 0xBF58476D1CE4E5B9ull +
               static_cast<uint64_t>(axis) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 29;
  return static_cast<float>(x % 20001) / 10000.0f - 1.0f;
}

// One coordinate of an emit's cell times a prime, wrapped to 32 bits and widened with its sign:
// the wrap is done unsigned, since a signed product far from the origin would overflow.
uint64_t CellTerm(int coordinate, uint32_t prime) {
  const auto wrapped = static_cast<int32_t>(static_cast<uint32_t>(coordinate) * prime);
  return static_cast<uint64_t>(static_cast<int64_t>(wrapped));
}

// Emits of one frame at different places scatter differently.
uint64_t SeedOf(const ParticleSystem::EmitRecord& e) {
  const glm::ivec3 cell(glm::round(e.params.position * 100.0f));
  return e.frame * 0x100000001B3ull ^ CellTerm(cell.x, 73856093u) ^ CellTerm(cell.y, 19349663u) ^
         CellTerm(cell.z, 83492791u);
}

glm::mat4 Ball(const glm::vec3& at, float diameter) {
  return glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(diameter));
}

// A flat disc (the unit cylinder: 1 m across, 2 m tall along y) lying across `side` and `along`
// with `normal` up.
glm::mat4 Disc(const glm::vec3& centre, const glm::vec3& side, const glm::vec3& normal,
               const glm::vec3& along, float width, float length) {
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(side * width, 0.0f);
  m[1] = glm::vec4(normal * (kMarkThickness * 0.5f), 0.0f);
  m[2] = glm::vec4(along * length, 0.0f);
  m[3] = glm::vec4(centre, 1.0f);
  return m;
}

void AddPuff(const ParticleSystem::EmitRecord& e, float t, float size,
             std::vector<ParticleShapes::Piece>& out) {
  const uint64_t seed = SeedOf(e);
  // Quick at first, settling as it fades.
  const float drift = kPuffDrift * (1.0f - (1.0f - t) * (1.0f - t)) * size;
  glm::vec4 color = kPuffColor;
  color.w *= 1.0f - t;
  for (int i = 0; i < std::min(e.count, kPuffBalls); ++i) {
    const glm::vec3 dir(Scatter(seed, i, 0), 0.6f + 0.4f * Scatter(seed, i, 1),
                        Scatter(seed, i, 2));
    out.push_back(
        {"sphere", Ball(e.params.position + dir * drift, kPuffSize * (1 + t) * size), color});
  }
}

void AddMark(const ParticleSystem::EmitRecord& e, double age, float size,
             std::vector<ParticleShapes::Piece>& out) {
  const glm::mat3 r = glm::mat3_cast(e.params.rotation);
  const glm::vec3 side = r[0];
  const glm::vec3 along = r[1];
  const glm::vec3 normal = -r[2];
  const float fade = static_cast<float>(std::clamp((kMarkLife - age) / kMarkFade, 0.0, 1.0));
  glm::vec4 color = kMarkColor;
  color.w *= fade;
  const glm::vec3 at = e.params.position + normal * kMarkLift;
  out.push_back({"cylinder",
                 Disc(at + along * (kSoleAhead * size), side, normal, along, kSoleWidth * size,
                      kSoleLength * size),
                 color});
  out.push_back({"cylinder",
                 Disc(at - along * (kHeelBehind * size), side, normal, along, kHeelWidth * size,
                      kHeelWidth * size),
                 color});
}

void AddDrops(const ParticleSystem::EmitRecord& e, double age, float size,
              std::vector<ParticleShapes::Piece>& out) {
  const uint64_t seed = SeedOf(e);
  const float t = static_cast<float>(age / kDropsLife);
  const float s = static_cast<float>(age);
  const glm::vec3 at = e.params.position;
  glm::vec4 ring = kRingColor;
  ring.w *= 1.0f - t;
  const float across = (kRingStart + kRingGrowth * t) * size;
  out.push_back(
      {"cylinder",
       Disc(at + glm::vec3(0, kMarkLift, 0), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, across, across),
       ring});
  glm::vec4 drop = kDropColor;
  drop.w *= 1.0f - t;
  for (int i = 0; i < std::min(e.count, kDrops); ++i) {
    const float angle = 2.0f * kPi * (static_cast<float>(i) + 0.4f * Scatter(seed, i, 0)) /
                        static_cast<float>(kDrops);
    const float out_ = kDropOut * (1.0f + 0.3f * Scatter(seed, i, 1));
    const float up = kDropUp * (1.0f + 0.2f * Scatter(seed, i, 2));
    const float height = up * s - 0.5f * kGravity * s * s;
    if (height < 0.0f) continue;  // back in the water
    const glm::vec3 p =
        at + glm::vec3(std::cos(angle) * out_ * s, height, std::sin(angle) * out_ * s) * size;
    out.push_back({"sphere", Ball(p, kDropSize * size), drop});
  }
}

}  // namespace

double ParticleShapes::Life(ParticleLook look) {
  switch (look) {
    case ParticleLook::Mark:
      return kMarkLife;
    case ParticleLook::Drops:
      return kDropsLife;
    case ParticleLook::Puff:
      break;
  }
  return kPuffLife;
}

void ParticleShapes::AddEmit(ParticleLook look, const ParticleSystem::EmitRecord& emit, double age,
                             float size, std::vector<Piece>& out) {
  if (!(age >= 0.0) || age > Life(look)) return;
  switch (look) {
    case ParticleLook::Mark:
      AddMark(emit, age, size, out);
      break;
    case ParticleLook::Drops:
      AddDrops(emit, age, size, out);
      break;
    case ParticleLook::Puff:
      AddPuff(emit, static_cast<float>(age / kPuffLife), size, out);
      break;
  }
}

std::vector<ParticleShapes::Piece> ParticleShapes::Pieces(const ParticleSystem& system, double now,
                                                          float size) {
  std::vector<Piece> out;
  for (const ParticleSystem::EmitRecord& e : system.recentEmits()) {
    AddEmit(system.look, e, now - e.time, size, out);
  }
  return out;
}

}  // namespace zv
