// The closed-form ray tests for boxes and spheres: where random rays enter a turned box and a
// sphere (checked point by point along each ray, and against Bullet's iterative convex test where
// both hit), and the rays that must miss (starting inside or on the surface, heading away,
// stopping short, beyond a nearer hit).

#include "platform/physics/internal/PrimitiveRaycast.h"

#include <cmath>
#include <optional>
#include <random>
#include <string>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

namespace {

using zv::PrimitiveRaycast;

struct Answer {
  btScalar fraction;
  btVector3 normal;
};

// Bullet's answer for one shape: its closest-hit callback over its convex ray test.
std::optional<Answer> BulletAnswer(btCollisionShape& shape, const btTransform& pose,
                                   const btVector3& from, const btVector3& to,
                                   btScalar maxFraction = 1) {
  btCollisionObject object;
  object.setCollisionShape(&shape);
  object.setWorldTransform(pose);
  btCollisionWorld::ClosestRayResultCallback result(from, to);
  result.m_closestHitFraction = maxFraction;
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), &object, &shape,
                                  pose, result);
  if (!result.hasHit()) return std::nullopt;
  return Answer{result.m_closestHitFraction, result.m_hitNormalWorld.normalized()};
}

std::optional<Answer> OurAnswer(const btCollisionShape& shape, const btTransform& pose,
                                const btVector3& from, const btVector3& to,
                                btScalar maxFraction = 1) {
  Answer a{0, btVector3(0, 0, 0)};
  const PrimitiveRaycast::Result r =
      PrimitiveRaycast::Cast(shape, pose, from, to, maxFraction, a.fraction, a.normal);
  EXPECT_NE(r, PrimitiveRaycast::Result::kNotHandled);
  if (r != PrimitiveRaycast::Result::kHit) return std::nullopt;
  return a;
}

// A box and a sphere turned and moved off the origin, as they sit in a room.
struct Shapes {
  Shapes() {
    box.setMargin(0.04);
    boxPose.setRotation(btQuaternion(btVector3(0.3, 1, -0.5).normalized(), 0.7));
    boxPose.setOrigin(btVector3(0.4, -0.2, 0.9));
    spherePose.setIdentity();
    spherePose.setOrigin(btVector3(-0.3, 0.5, 0.2));
  }
  btBoxShape box{btVector3(0.7, 0.2, 1.3)};
  btTransform boxPose;
  btSphereShape sphere{0.8};
  btTransform spherePose;
};

// Whether a point is inside the box or the sphere, by more than `by` (m).
bool Inside(const Shapes& s, bool isBox, const btVector3& p, btScalar by) {
  if (!isBox) return p.distance(s.spherePose.getOrigin()) < s.sphere.getRadius() - by;
  const btVector3 local = s.boxPose.invXform(p);
  const btVector3 half = s.box.getHalfExtentsWithMargin();
  for (int i = 0; i < 3; ++i) {
    if (!(std::abs(local[i]) < half[i] - by)) return false;
  }
  return true;
}

TEST(PrimitiveRaycastTest, RandomRaysHitTheSurfaceWhereTheyFirstEnterIt) {
  Shapes s;
  std::mt19937 random(17);
  std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
  auto point = [&] {
    return btVector3(coordinate(random), coordinate(random), coordinate(random));
  };
  int hits[2] = {0, 0};
  for (int i = 0; i < 4000; ++i) {
    const btVector3 from = point();
    const btVector3 to = point();
    for (const bool isBox : {true, false}) {
      btCollisionShape& shape = isBox ? static_cast<btCollisionShape&>(s.box) : s.sphere;
      const btTransform& pose = isBox ? s.boxPose : s.spherePose;
      const std::string what = std::string(isBox ? "box" : "sphere") + " ray " + std::to_string(i);
      const std::optional<Answer> ours = OurAnswer(shape, pose, from, to);
      // A ray that starts inside or on the surface hits nothing; otherwise every point before
      // the hit (or on the whole segment, for a miss) is outside, the hit is on the surface and
      // its normal points back out the way the ray came.
      if (Inside(s, isBox, from, -1e-9)) {
        EXPECT_FALSE(ours) << what << ": starts inside or on it";
      } else {
        const btScalar end = ours ? ours->fraction : 1;
        for (int k = 0; k < 400; ++k) {
          ASSERT_FALSE(Inside(s, isBox, from.lerp(to, end * k / 400.0), 1e-9)) << what;
        }
      }
      if (ours) {
        ++hits[isBox ? 0 : 1];
        const btVector3 at = from.lerp(to, ours->fraction);
        EXPECT_FALSE(Inside(s, isBox, at, 1e-9)) << what;
        EXPECT_TRUE(Inside(s, isBox, at, -1e-9)) << what << ": on the surface";
        EXPECT_LT(ours->normal.dot(to - from), 0) << what;
        EXPECT_NEAR(ours->normal.length(), 1.0, 1e-12) << what;
      }
      // Where both hit, Bullet's iterative test agrees to its own precision. (Where only one
      // does, the checks above show which is right: near edges the iterative test also reports
      // hits on rays that pass a few centimetres outside.)
      const std::optional<Answer> theirs = BulletAnswer(shape, pose, from, to);
      if (!ours || !theirs) continue;
      EXPECT_NEAR(ours->fraction, theirs->fraction, 1e-4) << what;
      EXPECT_NEAR(ours->normal.distance(theirs->normal), 0.0, 0.02) << what;
    }
  }
  EXPECT_GT(hits[0], 400) << "the rays cover the box";
  EXPECT_GT(hits[1], 400) << "the rays cover the sphere";
}

TEST(PrimitiveRaycastTest, TheRaysThatMissMissBothWays) {
  Shapes s;
  const btVector3 boxCentre = s.boxPose.getOrigin();
  const btVector3 up = s.boxPose.getBasis().getColumn(1);  // the box's thin axis
  const btVector3 top = boxCentre + up * 0.2;              // on its upper face
  const btVector3 sphereCentre = s.spherePose.getOrigin();
  struct Case {
    const char* name;
    bool box;
    btVector3 from, to;
    btScalar maxFraction;
  };
  for (const Case& c : {
           Case{"starts inside the box", true, boxCentre, boxCentre + btVector3(5, 0, 0), 1},
           Case{"starts on the box's face", true, top, top + up * 3, 1},
           Case{"starts on the face, going in", true, top, top - up * 3, 1},
           Case{"heads away from the box", true, top + up, top + up * 4, 1},
           Case{"stops short of the box", true, top + up * 3, top + up * 1.5, 1},
           Case{"a nearer hit is known", true, top + up * 2, top - up, 0.5},
           Case{"starts inside the sphere", false, sphereCentre, sphereCentre + btVector3(0, 4, 0),
                1},
           Case{"heads away from the sphere", false, sphereCentre + btVector3(0, 1, 0),
                sphereCentre + btVector3(0, 5, 0), 1},
           Case{"passes beside the sphere", false, sphereCentre + btVector3(0.81, -3, 0),
                sphereCentre + btVector3(0.81, 3, 0), 1},
           Case{"stops short of the sphere", false, sphereCentre + btVector3(0, 3, 0),
                sphereCentre + btVector3(0, 0.9, 0), 1},
       }) {
    btCollisionShape& shape = c.box ? static_cast<btCollisionShape&>(s.box) : s.sphere;
    const btTransform& pose = c.box ? s.boxPose : s.spherePose;
    EXPECT_FALSE(OurAnswer(shape, pose, c.from, c.to, c.maxFraction)) << c.name;
    EXPECT_FALSE(BulletAnswer(shape, pose, c.from, c.to, c.maxFraction)) << c.name;
  }
}

TEST(PrimitiveRaycastTest, HitsAlongAnAxisAreExactAndParallelRaysBesideABoxMiss) {
  btBoxShape box(btVector3(1, 0.5, 2));
  box.setMargin(0.04);
  const btTransform pose(btQuaternion::getIdentity(), btVector3(0, 0, 0));
  const std::optional<Answer> down =
      OurAnswer(box, pose, btVector3(0.3, 2, -1.5), btVector3(0.3, -2, -1.5));
  ASSERT_TRUE(down);
  EXPECT_DOUBLE_EQ(down->fraction, 0.375) << "from 2 down to the face at 0.5, over 4";
  EXPECT_EQ(down->normal, btVector3(0, 1, 0));
  EXPECT_FALSE(OurAnswer(box, pose, btVector3(1.5, 0, -5), btVector3(1.5, 0, 5)))
      << "parallel to the x faces, beside them";
  EXPECT_FALSE(OurAnswer(box, pose, btVector3(1, 0, -5), btVector3(1, 0, 5)))
      << "along the face's plane only touches it";

  // A ray of the length the game uses for "no limit" still finds a small sphere to the digit.
  btSphereShape ball(0.1);
  const btTransform at(btQuaternion::getIdentity(), btVector3(0, 0, 3));
  const std::optional<Answer> far = OurAnswer(ball, at, btVector3(0, 0, 0), btVector3(0, 0, 1e7));
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->fraction * 1e7, 2.9, 1e-9);
  EXPECT_NEAR(far->normal.distance(btVector3(0, 0, -1)), 0.0, 1e-12);
}

TEST(PrimitiveRaycastTest, OtherShapesAreLeftToBullet) {
  btCapsuleShape capsule(0.3, 1.2);
  btScalar fraction = 0;
  btVector3 normal;
  EXPECT_EQ(PrimitiveRaycast::Cast(capsule, btTransform::getIdentity(), btVector3(5, 0, 0),
                                   btVector3(-5, 0, 0), 1, fraction, normal),
            PrimitiveRaycast::Result::kNotHandled);
}

}  // namespace
