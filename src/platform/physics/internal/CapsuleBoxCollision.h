#pragma once
// CapsuleBoxCollision (internal to the physics module): Bullet's narrow phase for a capsule
// against a box, registered with the dispatcher for both orders of the pair.
//
// Bullet sees both shapes as a core rounded by a margin: the capsule as its axis segment rounded
// by its radius, the box as its inner box rounded by the box margin. The closest points of the
// two cores are worked out directly (the squared gap along the segment is a convex, piecewise
// quadratic function of the position on it), which gives the contact the general convex test
// converges to, at a small part of its cost: characters standing on floors and brushing
// furniture are most of a step's pairs. When the segment reaches the inner box there is no
// direction to push along from the cores alone, and the general test (with its penetration
// solver) decides, as it did before.

#include <optional>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btBoxShape;
class btCapsuleShape;
class btPersistentManifold;

namespace zv {

class CapsuleBoxCollision final : public btActivatingCollisionAlgorithm {
 public:
  // The nearest points of a capsule and a box, in the world frame.
  struct Contact {
    btVector3 normalOnBox;  // unit, from the box towards the capsule
    btVector3 pointOnBox;   // on the box's rounded surface
    btScalar distance;      // between the surfaces; negative when they overlap
  };
  // The contact of the two shapes at these poses; nothing when the capsule's segment touches the
  // box's inner box (a deep overlap, left to the general test).
  [[nodiscard]] static std::optional<Contact> Closest(const btCapsuleShape& capsule,
                                                      const btTransform& capsulePose,
                                                      const btBoxShape& box,
                                                      const btTransform& boxPose);

  CapsuleBoxCollision(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
  ~CapsuleBoxCollision() override;
  CapsuleBoxCollision(const CapsuleBoxCollision&) = delete;
  CapsuleBoxCollision& operator=(const CapsuleBoxCollision&) = delete;

  void processCollision(const btCollisionObjectWrapper* body0,
                        const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                        btManifoldResult* result) override;
  // Discrete steps only: no time of impact.
  btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                 const btDispatcherInfo& info, btManifoldResult* result) override;
  void getAllContactManifolds(btManifoldArray& manifolds) override;

  struct CreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
  };

 private:
  // The general convex test, for deep overlaps.
  static void General(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                      const btDispatcherInfo& info, btManifoldResult* result, btScalar reach);

  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
};

}  // namespace zv
