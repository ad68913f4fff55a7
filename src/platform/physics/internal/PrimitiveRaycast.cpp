#include "platform/physics/internal/PrimitiveRaycast.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zv {

PrimitiveRaycast::Result PrimitiveRaycast::Cast(const btCollisionShape& shape,
                                                const btTransform& pose, const btVector3& from,
                                                const btVector3& to, btScalar maxFraction,
                                                btScalar& fraction, btVector3& normal) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      // The margin lies inside the box's outer size, so the outer size is the surface.
      return Box(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), pose, from, to,
                 maxFraction, fraction, normal)
                 ? Result::kHit
                 : Result::kMiss;
    case SPHERE_SHAPE_PROXYTYPE:
      return Sphere(static_cast<const btSphereShape&>(shape).getRadius(), pose.getOrigin(), from,
                    to, maxFraction, fraction, normal)
                 ? Result::kHit
                 : Result::kMiss;
    default:
      return Result::kNotHandled;
  }
}

bool PrimitiveRaycast::Box(const btVector3& halfExtents, const btTransform& pose,
                           const btVector3& from, const btVector3& to, btScalar maxFraction,
                           btScalar& fraction, btVector3& normal) {
  // The segment in the box's own frame (a vector times the basis is the basis' transpose times
  // it), where the box is three slabs; the segment is inside all three from the last entry to
  // the first exit.
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 start = (from - pose.getOrigin()) * basis;
  const btVector3 along = (to - from) * basis;
  btScalar enter = -BT_LARGE_FLOAT;
  btScalar exit = BT_LARGE_FLOAT;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    const btScalar half = halfExtents[i];
    if (along[i] == btScalar(0)) {
      if (start[i] <= -half || start[i] >= half) return false;  // beside the slab, never in it
      continue;
    }
    btScalar near = (-half - start[i]) / along[i];
    btScalar far = (half - start[i]) / along[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enterAxis = i;
    }
    exit = std::min(exit, far);
  }
  // Starting inside or on the surface (enter <= 0) is no hit, as in the convex test.
  if (enterAxis < 0 || !(enter > 0) || enter > exit || !(enter < maxFraction)) return false;
  fraction = enter;
  normal = basis.getColumn(enterAxis) * (along[enterAxis] > 0 ? btScalar(-1) : btScalar(1));
  return true;
}

bool PrimitiveRaycast::Sphere(btScalar radius, const btVector3& centre, const btVector3& from,
                              const btVector3& to, btScalar maxFraction, btScalar& fraction,
                              btVector3& normal) {
  const btVector3 start = from - centre;
  const btVector3 along = to - from;
  const btScalar outside = start.dot(start) - radius * radius;
  if (!(outside > 0)) return false;  // starts inside or on the surface
  const btScalar towards = start.dot(along);
  if (!(towards < 0)) return false;  // heading away
  const btScalar disc = towards * towards - along.dot(along) * outside;
  if (disc < 0) return false;
  // The nearer root of |start + t along| = radius, in the form that keeps its digits when the
  // segment is long against the sphere.
  const btScalar t = outside / (-towards + std::sqrt(disc));
  if (!(t < maxFraction)) return false;
  fraction = t;
  normal = (start + along * t).normalized();
  return true;
}

}  // namespace zv
