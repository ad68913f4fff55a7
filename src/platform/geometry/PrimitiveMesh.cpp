#include "platform/geometry/PrimitiveMesh.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace zv {
namespace {

constexpr int kSegments = 24;  // around the axis
constexpr int kRings = 12;     // pole to pole on a sphere

// A surface of revolution about y through the profile points (radius, y), top to bottom; points
// of radius 0 are poles.
PrimitiveMesh Lathe(const std::vector<glm::vec2>& profile) {
  PrimitiveMesh m;
  std::vector<int> first;  // first vertex of each profile point's ring
  for (const glm::vec2& p : profile) {
    first.push_back(static_cast<int>(m.vertices.size()));
    if (p.x == 0.0f) {
      m.vertices.emplace_back(0.0f, p.y, 0.0f);
      continue;
    }
    for (int j = 0; j < kSegments; ++j) {
      const float phi =
          2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(kSegments);
      m.vertices.emplace_back(p.x * std::cos(phi), p.y, p.x * std::sin(phi));
    }
  }
  auto at = [&](size_t ring, int j) {
    return profile[ring].x == 0.0f ? first[ring] : first[ring] + j % kSegments;
  };
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int j = 0; j < kSegments; ++j) {
      const int a0 = at(r, j), a1 = at(r, j + 1), b0 = at(r + 1, j), b1 = at(r + 1, j + 1);
      if (a0 != a1) m.indices.insert(m.indices.end(), {a0, a1, b1});
      if (b0 != b1) m.indices.insert(m.indices.end(), {a0, b1, b0});
    }
  }
  return m;
}

// Turns every triangle of a convex mesh around its origin to face outwards.
PrimitiveMesh FacingOut(PrimitiveMesh m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const glm::vec3 a = m.vertices[m.indices[t]];
    const glm::vec3 b = m.vertices[m.indices[t + 1]];
    const glm::vec3 c = m.vertices[m.indices[t + 2]];
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) {
      std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
  }
  return m;
}

PrimitiveMesh Cube() {
  PrimitiveMesh m;
  for (int i = 0; i < 8; ++i) {
    m.vertices.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
  }
  // Two triangles per face, each face given by the corners whose bit `axis` equals `side`.
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      std::vector<int> corners;
      for (int i = 0; i < 8; ++i) {
        if (((i >> axis) & 1) == side) corners.push_back(i);
      }
      // corners 0 and 3 are opposite (they differ in both remaining bits)
      m.indices.insert(m.indices.end(), {corners[0], corners[1], corners[3]});
      m.indices.insert(m.indices.end(), {corners[0], corners[3], corners[2]});
    }
  }
  return FacingOut(std::move(m));
}

PrimitiveMesh Sphere(float radius, float halfSpan) {
  // halfSpan > 0 stretches the equator into a cylinder: a capsule of height 2 * (r + halfSpan).
  std::vector<glm::vec2> profile;
  for (int i = 0; i <= kRings; ++i) {
    const float theta =
        std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(kRings);
    const float y = radius * std::cos(theta);
    const float r = i == 0 || i == kRings ? 0.0f : radius * std::sin(theta);
    if (halfSpan > 0 && i == kRings / 2) {
      profile.emplace_back(r, halfSpan);
      profile.emplace_back(r, -halfSpan);
      continue;
    }
    profile.emplace_back(r, y + (i < kRings / 2 ? halfSpan : -halfSpan));
  }
  return FacingOut(Lathe(profile));
}

PrimitiveMesh Cylinder() {
  return FacingOut(Lathe({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, -1.0f}, {0.0f, -1.0f}}));
}

PrimitiveMesh Plane() {
  PrimitiveMesh m;
  m.vertices = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
  m.indices = {0, 1, 2, 0, 2, 3};  // facing +y
  return m;
}

}  // namespace

const PrimitiveMesh* PrimitiveMesh::Find(std::string_view name) {
  static const PrimitiveMesh cube = Cube();
  static const PrimitiveMesh sphere = Sphere(0.5f, 0.0f);
  static const PrimitiveMesh capsule = Sphere(0.5f, 0.5f);
  static const PrimitiveMesh cylinder = Cylinder();
  static const PrimitiveMesh plane = Plane();
  if (name == "cube") return &cube;
  if (name == "sphere") return &sphere;
  if (name == "capsule") return &capsule;
  if (name == "cylinder") return &cylinder;
  if (name == "plane") return &plane;
  return nullptr;
}

std::string_view PrimitiveMesh::KnownNames() {
  return "cube, sphere, capsule, cylinder, plane";
}

}  // namespace zv
