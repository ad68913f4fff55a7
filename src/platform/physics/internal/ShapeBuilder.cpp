/*
 * Turns a collider description and the object's scale into a Bullet shape and a volume. Build
 * picks a helper by kind, and each helper multiplies the scale into the dimensions or vertices, so
 * the shape comes out at world size and a changed scale means building again. The result owns what
 * it points to: a triangle mesh shape reads its vertices from the triangle store returned beside
 * it.
 */
#include "platform/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Log.h"
#include "platform/geometry/PrimitiveMesh.h"
#include "platform/physics/internal/BulletMath.h"

namespace zv {
namespace {

// Applied to a box's half extents and to radii; for a mesh it only bounds the extents used for the
// volume.
constexpr float kMinExtent = 1e-4f;       // shapes never shrink below this (m)
constexpr btScalar kConvexMargin = 0.04;  // Bullet's default collision margin
constexpr btScalar kHullMargin = 0.01;    // hulls grow outwards by their margin: keep it thin
constexpr float kPi = std::numbers::pi_v<float>;

BuiltShape Box(const glm::vec3& size, const glm::vec3& scale) {
  // The absolute value accepts mirrored scales. A flat size of (1, 1, 0) becomes half extents
  // (0.5, 0.5, 0.0001).
  const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinExtent));
  BuiltShape b;
  auto box = std::make_unique<btBoxShape>(Bt(half));
  // btBoxShape keeps its outer size when the margin changes; a thin box needs a thin margin.
  const float smallest = std::min({half.x, half.y, half.z});
  // Half the smallest half extent at most, so the inner box keeps a positive size: 0.01 gives a
  // margin of 0.005, while 0.08 and above give the full 0.04.
  box->setMargin(std::min<btScalar>(kConvexMargin, 0.5 * smallest));
  b.shape = std::move(box);
  b.volume = 8.0f * half.x * half.y * half.z;
  return b;
}

BuiltShape Sphere(float radius, const glm::vec3& scale) {
  const glm::vec3 s = glm::abs(scale);
  // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under (1, 2, 3) gives
  // 1.5.
  const float r = std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), kMinExtent);
  BuiltShape b;
  b.shape = std::make_unique<btSphereShape>(r);
  b.volume = 4.0f / 3.0f * kPi * r * r * r;
  return b;
}

BuiltShape Capsule(float radius, float height, int direction, const glm::vec3& scale) {
  const int axis = std::clamp(direction, 0, 2);
  const glm::vec3 s = glm::abs(scale);
  // The larger scale of the two axes at right angles to the capsule's own.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  const float r = std::max(std::abs(radius) * across, kMinExtent);
  // The described height includes both caps, whereas Bullet wants the cylinder's part only: height
  // 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a sphere.
  const float length = std::max(std::abs(height) * s[axis] - 2.0f * r, 0.0f);  // between caps
  BuiltShape b;
  if (axis == 0) {
    b.shape = std::make_unique<btCapsuleShapeX>(r, length);
  } else if (axis == 2) {
    b.shape = std::make_unique<btCapsuleShapeZ>(r, length);
  } else {
    b.shape = std::make_unique<btCapsuleShape>(r, length);
  }
  b.volume = kPi * r * r * length + 4.0f / 3.0f * kPi * r * r * r;
  return b;
}

BuiltShape Mesh(const PrimitiveMesh& mesh, const glm::vec3& scale, bool convex) {
  BuiltShape b;
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& v : mesh.vertices) {
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
  const glm::vec3 extent = glm::max(hi - lo, glm::vec3(kMinExtent));
  // The bounding box's volume, not the mesh's own, so it is an upper estimate for anything but a
  // box.
  b.volume = extent.x * extent.y * extent.z;
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once after the last point.
    for (const glm::vec3& v : mesh.vertices) hull->addPoint(Bt(v * scale), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    b.shape = std::move(hull);
    return b;
  }
  b.triangles = std::make_unique<btTriangleMesh>();
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    b.triangles->addTriangle(Bt(mesh.vertices[mesh.indices[i]] * scale),
                             Bt(mesh.vertices[mesh.indices[i + 1]] * scale),
                             Bt(mesh.vertices[mesh.indices[i + 2]] * scale));
  }
  // The tree is built here from the triangles present, so they must all be added first. The shape
  // keeps the raw pointer; moving the BuiltShape leaves the store at the same address.
  b.shape = std::make_unique<btBvhTriangleMeshShape>(b.triangles.get(), true);
  return b;
}

}  // namespace

BuiltShape ShapeBuilder::Build(const ColliderShape& desc, const glm::vec3& scale, bool convexOnly,
                               const std::string& owner) {
  switch (desc.kind) {
    case ColliderShape::Kind::Box:
      return Box(desc.size, scale);
    case ColliderShape::Kind::Sphere:
      return Sphere(desc.radius, scale);
    case ColliderShape::Kind::Capsule:
      return Capsule(desc.radius, desc.height, desc.direction, scale);
    case ColliderShape::Kind::Mesh:
      if (const PrimitiveMesh* mesh = PrimitiveMesh::Find(desc.mesh)) {
        return Mesh(*mesh, scale, convexOnly || desc.convex);
      }
      log::Error("MeshCollider on '" + owner + "': unknown mesh \"" + desc.mesh +
                 "\" (expected one of " + std::string(PrimitiveMesh::KnownNames()) +
                 "); it collides with nothing");
      break;
  }
  // A real shape rather than null, with volume 0, so it adds no weight to a centre of mass.
  BuiltShape empty;
  empty.shape = std::make_unique<btEmptyShape>();
  return empty;
}

}  // namespace zv
