#include "platform/physics/internal/CapsuleBoxCollision.h"

#include <algorithm>
#include <array>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace zv {
namespace {

// Below this gap between the cores (m) the direction between them is too uncertain to push along.
constexpr btScalar kMinCoreGap = 1e-5;

btScalar Clamp(btScalar x, btScalar half) {
  return std::clamp(x, -half, half);
}

btVector3 ClampToBox(const btVector3& p, const btVector3& half) {
  return {Clamp(p.x(), half.x()), Clamp(p.y(), half.y()), Clamp(p.z(), half.z())};
}

// The point of segment p0 + t d (t in [0, 1]) nearest to the box [-half, half], by its t. Along
// the segment, each axis is below, inside or above the box between the places where the segment
// crosses the box's planes; between two such places the squared gap is one quadratic in t, whose
// least value is found exactly. Where the gap is the same all along a stretch (a side lying
// parallel to a face), its middle is taken.
btScalar NearestOnSegment(const btVector3& p0, const btVector3& d, const btVector3& half) {
  std::array<btScalar, 8> cuts{};
  size_t n = 0;
  cuts[n++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) continue;
    for (const btScalar side : {-half[i], half[i]}) {
      const btScalar t = (side - p0[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      size_t at = n++;  // kept in order as they come: at most six
      for (; at > 1 && cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
      cuts[at] = t;
    }
  }
  cuts[n++] = 1;

  btScalar bestT = 0;
  btScalar bestGap = BT_LARGE_FLOAT;
  for (size_t k = 0; k + 1 < n; ++k) {
    const btScalar a = cuts[k];
    const btScalar b = cuts[k + 1];
    if (!(b > a)) continue;
    const btScalar mid = (a + b) / 2;
    btScalar slope = 0;  // the quadratic is curve * t^2 + 2 * slope * t + constant
    btScalar curve = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar x = p0[i] + mid * d[i];
      if (x > half[i] || x < -half[i]) {
        const btScalar face = x > half[i] ? half[i] : -half[i];
        slope += d[i] * (p0[i] - face);
        curve += d[i] * d[i];
      }
    }
    const btScalar t = curve > 0 ? std::clamp(-slope / curve, a, b) : mid;
    const btVector3 p = p0 + d * t;
    const btScalar gap = (p - ClampToBox(p, half)).length2();
    if (gap > bestGap) break;  // the gap is convex along the segment: it only grows from here
    if (gap < bestGap) {
      bestGap = gap;
      bestT = t;
    }
  }
  return bestT;
}

}  // namespace

std::optional<CapsuleBoxCollision::Contact> CapsuleBoxCollision::Closest(
    const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
    const btTransform& boxPose) {
  // In the box's frame.
  const btTransform toBox = boxPose.inverse() * capsulePose;
  btVector3 axis(0, 0, 0);
  axis[capsule.getUpAxis()] = capsule.getHalfHeight();
  const btVector3 top = toBox(axis);
  const btVector3 bottom = toBox(-axis);
  const btVector3& half = box.getHalfExtentsWithoutMargin();

  const btScalar t = NearestOnSegment(bottom, top - bottom, half);
  const btVector3 onSegment = bottom + (top - bottom) * t;
  const btVector3 onCore = ClampToBox(onSegment, half);
  const btVector3 gap = onSegment - onCore;
  const btScalar length = gap.length();
  if (!(length > kMinCoreGap)) return std::nullopt;

  // The capsule's margin is its radius: the shape Bullet rounds its segment by.
  const btScalar boxMargin = box.getMargin();
  const btVector3 normal = boxPose.getBasis() * (gap / length);
  Contact c;
  c.normalOnBox = normal;
  c.pointOnBox = boxPose(onCore) + normal * boxMargin;
  c.distance = length - capsule.getMargin() - boxMargin;
  return c;
}

CapsuleBoxCollision::CapsuleBoxCollision(btPersistentManifold* shared,
                                         const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(shared) {}

CapsuleBoxCollision::~CapsuleBoxCollision() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxCollision::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& info, btManifoldResult* result) {
  if (!manifold_) {
    manifold_ =
        m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    ownManifold_ = true;
  }
  result->setPersistentManifold(manifold_);
  const btScalar reach =
      manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;

  const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
  const btCollisionObjectWrapper* capsuleWrap = capsuleFirst ? body0 : body1;
  const btCollisionObjectWrapper* boxWrap = capsuleFirst ? body1 : body0;
  const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  const std::optional<Contact> c =
      Closest(*capsule, capsuleWrap->getWorldTransform(), *box, boxWrap->getWorldTransform());
  if (!c) {
    General(body0, body1, info, result, reach);
  } else if (c->distance < reach) {
    // Reported as the general test would: the normal points from the second body to the first,
    // the point lies on the second body.
    if (capsuleFirst) {
      result->addContactPoint(c->normalOnBox, c->pointOnBox, c->distance);
    } else {
      const btVector3 onCapsule = c->pointOnBox + c->normalOnBox * c->distance;
      result->addContactPoint(-c->normalOnBox, onCapsule, c->distance);
    }
  }
  if (ownManifold_) result->refreshContactPoints();
}

void CapsuleBoxCollision::General(const btCollisionObjectWrapper* body0,
                                  const btCollisionObjectWrapper* body1,
                                  const btDispatcherInfo& info, btManifoldResult* result,
                                  btScalar reach) {
  const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
  const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector detector(shape0, shape1, &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  const btScalar range = shape0->getMargin() + shape1->getMargin() + reach;
  input.m_maximumDistanceSquared = range * range;
  input.m_transformA = body0->getWorldTransform();
  input.m_transformB = body1->getWorldTransform();
  detector.getClosestPoints(input, *result, info.m_debugDraw);
}

btScalar CapsuleBoxCollision::calculateTimeOfImpact(btCollisionObject* /*body0*/,
                                                    btCollisionObject* /*body1*/,
                                                    const btDispatcherInfo& /*info*/,
                                                    btManifoldResult* /*result*/) {
  return 1;
}

void CapsuleBoxCollision::getAllContactManifolds(btManifoldArray& manifolds) {
  if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* CapsuleBoxCollision::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxCollision));
  return new (memory) CapsuleBoxCollision(ci.m_manifold, ci, body0, body1);
}

}  // namespace zv
