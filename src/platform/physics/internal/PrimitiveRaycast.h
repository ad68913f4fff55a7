#pragma once
// PrimitiveRaycast (internal to the physics module): exact ray tests against the shapes most of a
// room is made of, boxes and spheres, in closed form. Bullet's general convex test reaches the
// same answer by iteration and costs a microsecond or more a shape; these cost a few dozen
// nanoseconds. They answer as that test does: a ray that starts inside the shape or on its
// surface hits nothing, and only a hit nearer than the best so far counts.

#include <btBulletCollisionCommon.h>

namespace zv {

class PrimitiveRaycast {
 public:
  enum class Result { kMiss, kHit, kNotHandled };

  // The segment from `from` to `to` (world) against `shape` placed at `pose`: kHit when it enters
  // the shape at a fraction of the segment below `maxFraction`, with that fraction and the
  // surface's outward world normal there; kNotHandled for the shapes it does not know.
  [[nodiscard]] static Result Cast(const btCollisionShape& shape, const btTransform& pose,
                                   const btVector3& from, const btVector3& to, btScalar maxFraction,
                                   btScalar& fraction, btVector3& normal);

  // The same against a box of these half extents centred on `pose`, and a sphere of this radius
  // centred on `centre`.
  [[nodiscard]] static bool Box(const btVector3& halfExtents, const btTransform& pose,
                                const btVector3& from, const btVector3& to, btScalar maxFraction,
                                btScalar& fraction, btVector3& normal);
  [[nodiscard]] static bool Sphere(btScalar radius, const btVector3& centre, const btVector3& from,
                                   const btVector3& to, btScalar maxFraction, btScalar& fraction,
                                   btVector3& normal);
};

}  // namespace zv
