// Capsules against boxes: the direct segment-box test gives the contacts of Bullet's general
// convex test (in either order of the pair, on turned boxes, over edges and corners, and when it
// hands a deep overlap back to the general test), and capsule bodies rest on a floor, slide along
// a wall and stop in a corner.

#include "platform/physics/internal/CapsuleBoxCollision.h"

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

namespace {

using zv::CapsuleBoxCollision;

constexpr btScalar kRadius = 0.3;
constexpr btScalar kCore = 1.2;  // the capsule's segment, between the centres of its caps

btQuaternion Turn(btScalar x, btScalar y, btScalar z) {
  btQuaternion q;
  q.setEulerZYX(z, y, x);
  return q;
}

struct PairCase {
  const char* name;
  int axis;  // the capsule's axis: 0 x, 1 y, 2 z
  btVector3 capsuleAt;
  btQuaternion capsuleTurn;  // radians, about x, y and z
  btQuaternion boxTurn;
  bool flat;  // the nearest points run along a stretch: any point of it is the contact
  btScalar core = kCore;
  btVector3 boxHalf{1, 0.5, 1};  // the box sits at the origin
  bool inCompound = false;       // the capsule is a turned, offset child of a compound shape
};

void PrintTo(const PairCase& c, std::ostream* out) {
  *out << c.name;
}

const btScalar kStanding = 0.5 + kCore / 2 + kRadius;  // the capsule's centre, just touching

const PairCase kPairs[] = {
    {"StandingOnTheTopFace", 1, {0.2, kStanding - 0.01, -0.3}, Turn(0, 0, 0), Turn(0, 0, 0), false},
    {"HoveringWithinReach", 1, {0.2, kStanding + 0.01, -0.3}, Turn(0, 0, 0), Turn(0, 0, 0), false},
    {"HoveringOutOfReach", 1, {0.2, kStanding + 0.2, -0.3}, Turn(0, 0, 0), Turn(0, 0, 0), false},
    {"LeaningOverAnEdge", 1, {1.288, 1.317, 0.1}, Turn(0, 0, -0.5), Turn(0, 0, 0), false},
    {"TiltedTowardsACorner",
     1,
     {1.05, kStanding - 0.1, 1.05},
     Turn(0.3, 0, -0.3),
     Turn(0, 0, 0),
     false},
    {"AgainstASideFace", 1, {1 + kRadius - 0.005, 0.2, 0.4}, Turn(0, 0, 0), Turn(0, 0, 0), true},
    {"BesideAVerticalEdge", 1, {1.2, 0, 1.2}, Turn(0, 0, 0), Turn(0, 0, 0), true},
    {"OnATurnedBox", 1, {0.1, kStanding - 0.05, 0.2}, Turn(0, 0, 0), Turn(0.15, 0.5, 0), false},
    {"XCapsuleTiltedOntoTheTop",
     0,
     {0.3, 0.5 + kRadius + 0.25, 0},
     Turn(0, 0, 0.4),
     Turn(0, 0, 0),
     false},
    {"ZCapsuleTiltedOntoTheTop",
     2,
     {0, 0.5 + kRadius + 0.25, -0.2},
     Turn(-0.4, 0, 0),
     Turn(0, 0, 0),
     false},
    {"LyingAlongTheTop", 0, {0.2, 0.5 + kRadius - 0.01, 0.1}, Turn(0, 0.3, 0), Turn(0, 0, 0), true},
    {"SunkPastItsRadius", 1, {0.2, kStanding - 0.5, -0.3}, Turn(0, 0, 0), Turn(0, 0.2, 0), false},
    {"ABallShapedCapsuleOnTheTop",
     1,
     {0.2, 0.5 + kRadius - 0.01, 0},
     Turn(0.2, 0, 0),
     Turn(0, 0, 0),
     false,
     0},
    {"OnAThinPlank",
     1,
     {0.2, 0.01 + kCore / 2 + kRadius - 0.005, 0},
     Turn(0, 0, 0.1),
     Turn(0, 0, 0),
     false,
     kCore,
     {1, 0.01, 1}},
    {"PartOfACompoundShape",
     1,
     {1.288, 1.317, 0.1},
     Turn(0, 0, -0.5),
     Turn(0, 0, 0),
     false,
     kCore,
     {1, 0.5, 1},
     true},
};

std::unique_ptr<btCapsuleShape> MakeCapsule(int axis, btScalar core) {
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(kRadius, core);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(kRadius, core);
  return std::make_unique<btCapsuleShape>(kRadius, core);
}

// One narrow-phase pass over a capsule and a box, with Bullet's own dispatch or with the direct
// test registered; `boxFirst` adds the box first, so it is the pair's first body.
std::vector<btManifoldPoint> Contacts(const PairCase& c, bool direct, bool boxFirst) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  CapsuleBoxCollision::CreateFunc capsuleBox;
  if (direct) {
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                           &capsuleBox);
  }
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  const std::unique_ptr<btCapsuleShape> capsuleShape = MakeCapsule(c.axis, c.core);
  btBoxShape boxShape(c.boxHalf);
  btCollisionObject capsule;
  const btTransform pose(c.capsuleTurn, c.capsuleAt);
  btCompoundShape compound;
  if (c.inCompound) {
    const btTransform child(Turn(0.2, 0.4, 0), btVector3(0.1, -0.3, 0.2));
    compound.addChildShape(child, capsuleShape.get());
    capsule.setCollisionShape(&compound);
    capsule.setWorldTransform(pose * child.inverse());  // the capsule itself at `pose`
  } else {
    capsule.setCollisionShape(capsuleShape.get());
    capsule.setWorldTransform(pose);
  }
  btCollisionObject box;
  box.setCollisionShape(&boxShape);
  box.setWorldTransform(btTransform(c.boxTurn, btVector3(0, 0, 0)));
  world.addCollisionObject(boxFirst ? &box : &capsule);
  world.addCollisionObject(boxFirst ? &capsule : &box);
  world.performDiscreteCollisionDetection();

  std::vector<btManifoldPoint> points;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (!c.inCompound) {
      EXPECT_EQ(m->getBody0(), boxFirst ? &box : &capsule) << "the pair keeps the bodies' order";
    }
    for (int k = 0; k < m->getNumContacts(); ++k) points.push_back(m->getContactPoint(k));
  }
  world.removeCollisionObject(&capsule);
  world.removeCollisionObject(&box);
  return points;
}

void ExpectNear(const btVector3& a, const btVector3& b, btScalar tolerance, const char* what) {
  EXPECT_LT((a - b).length(), tolerance)
      << what << ": (" << a.x() << ", " << a.y() << ", " << a.z() << ") against (" << b.x() << ", "
      << b.y() << ", " << b.z() << ")";
}

class CapsuleBoxPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(CapsuleBoxPairTest, TheDirectTestFindsTheGeneralTestsContactInEitherOrder) {
  const PairCase& c = GetParam();
  for (const bool boxFirst : {false, true}) {
    SCOPED_TRACE(boxFirst ? "box first" : "capsule first");
    const std::vector<btManifoldPoint> general = Contacts(c, false, boxFirst);
    const std::vector<btManifoldPoint> direct = Contacts(c, true, boxFirst);
    ASSERT_EQ(direct.size(), general.size());
    EXPECT_EQ(general.empty(), std::string(c.name) == "HoveringOutOfReach")
        << "a pose that touches";
    for (size_t i = 0; i < direct.size(); ++i) {
      const btManifoldPoint& d = direct[i];
      const btManifoldPoint& g = general[i];
      EXPECT_NEAR(d.getDistance(), g.getDistance(), 1e-6);
      ExpectNear(d.m_normalWorldOnB, g.m_normalWorldOnB, 1e-5, "normal");
      if (c.flat) {
        // Anywhere on the touching stretch, but on the same surfaces.
        EXPECT_NEAR((d.getPositionWorldOnB() - g.getPositionWorldOnB()).dot(g.m_normalWorldOnB), 0,
                    1e-6);
      } else {
        ExpectNear(d.getPositionWorldOnB(), g.getPositionWorldOnB(), 1e-5, "point on B");
        ExpectNear(d.getPositionWorldOnA(), g.getPositionWorldOnA(), 1e-5, "point on A");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, CapsuleBoxPairTest, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CapsuleBoxCollisionTest, ASegmentReachingTheInnerBoxIsLeftToTheGeneralTest) {
  const btCapsuleShape capsule(kRadius, kCore);
  const btBoxShape box(btVector3(1, 0.5, 1));
  const btTransform boxPose = btTransform::getIdentity();
  // The lower cap's centre exactly on the inner box's top face, then just above it.
  const btScalar face = 0.5 - box.getMargin();
  EXPECT_FALSE(CapsuleBoxCollision::Closest(
      capsule, btTransform(btQuaternion::getIdentity(), btVector3(0, face + kCore / 2, 0)), box,
      boxPose));
  const auto above = CapsuleBoxCollision::Closest(
      capsule, btTransform(btQuaternion::getIdentity(), btVector3(0, face + kCore / 2 + 0.01, 0)),
      box, boxPose);
  ASSERT_TRUE(above);
  EXPECT_NEAR(above->distance, 0.01 - kRadius - box.getMargin(), 1e-12);
  ExpectNear(above->normalOnBox, btVector3(0, 1, 0), 1e-12, "normal");
  ExpectNear(above->pointOnBox, btVector3(0, 0.5, 0), 1e-12, "point");
}

// --- Capsule bodies on boxes, through the game's physics ---

constexpr double kStep = 0.02;
constexpr float kHeight = 1.8f;
constexpr float kBodyRadius = 0.3f;

zv::BoxCollider* StaticBox(zvtest::TestWorld& tw, const char* name, glm::vec3 centre,
                           glm::vec3 size) {
  zv::GameObject* o = tw->CreateGameObject(name);
  o->transform()->SetPosition(centre);
  auto* box = o->AddComponent<zv::BoxCollider>();
  box->size = size;
  return box;
}

// An upright character capsule, feet at `feet`, that does not turn.
zv::Rigidbody* Character(zvtest::TestWorld& tw, glm::vec3 feet) {
  zv::GameObject* o = tw->CreateGameObject("Character");
  o->transform()->SetPosition(feet);
  auto* capsule = o->AddComponent<zv::CapsuleCollider>();
  capsule->radius = kBodyRadius;
  capsule->height = kHeight;
  capsule->center = {0, kHeight / 2, 0};
  auto* rb = o->AddComponent<zv::Rigidbody>();
  rb->mass = 60;
  rb->constraints = zv::RigidbodyConstraints::FreezeRotation;
  return rb;
}

// Walks the character at `walk` (m/s, horizontal) for `steps` steps, keeping its fall.
void Walk(zvtest::TestWorld& tw, zv::Rigidbody* rb, glm::vec3 walk, int steps) {
  for (int i = 0; i < steps; ++i) {
    rb->SetVelocity({walk.x, rb->velocity().y, walk.z});
    tw->Step(kStep);
  }
}

TEST(CapsuleBoxBodyTest, ACharacterRestsOnAFloorWithoutCreeping) {
  zvtest::TestWorld tw;
  StaticBox(tw, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  zv::Rigidbody* rb = Character(tw, {1.5f, 0.05f, -2});
  for (int i = 0; i < 150; ++i) tw->Step(kStep);
  const glm::vec3 p = rb->transform()->position();
  EXPECT_NEAR(p.y, 0, 0.01) << "it lands and sinks at most a contact tolerance";
  EXPECT_FLOAT_EQ(p.x, 1.5f);
  EXPECT_FLOAT_EQ(p.z, -2);
  EXPECT_LT(glm::length(rb->velocity()), 1e-3);
}

TEST(CapsuleBoxBodyTest, ACharacterWalkingIntoAWallSlidesAlongIt) {
  zvtest::TestWorld tw;
  StaticBox(tw, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  StaticBox(tw, "Wall", {3.5f, 1, 0}, {1, 2, 20});  // its face at x = 3
  zv::Rigidbody* rb = Character(tw, {2, 0, 0});
  Walk(tw, rb, {1.5f, 0, 1.5f}, 150);  // 3 s, reaching the wall after about half a second
  const glm::vec3 p = rb->transform()->position();
  EXPECT_NEAR(p.x, 3 - kBodyRadius, 0.01) << "held at the wall, neither through nor bounced off";
  // It meets the wall at z = 0.75; the wall's friction slows it, but it keeps going.
  EXPECT_GT(p.z, 2.5f) << "still moving along it";
  EXPECT_NEAR(p.y, 0, 0.01);
}

TEST(CapsuleBoxBodyTest, ACharacterWalkingIntoACornerStopsAtBothWalls) {
  zvtest::TestWorld tw;
  StaticBox(tw, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  StaticBox(tw, "WallX", {3.5f, 1, 0}, {1, 2, 20});  // face at x = 3
  StaticBox(tw, "WallZ", {0, 1, 3.5f}, {20, 2, 1});  // face at z = 3
  zv::Rigidbody* rb = Character(tw, {1, 0, 1});
  Walk(tw, rb, {1.5f, 0, 1.0f}, 150);
  const glm::vec3 p = rb->transform()->position();
  EXPECT_NEAR(p.x, 3 - kBodyRadius, 0.01);
  EXPECT_NEAR(p.z, 3 - kBodyRadius, 0.01);
  EXPECT_NEAR(p.y, 0, 0.01);
}

TEST(CapsuleBoxBodyTest, ACharacterWalksOffATableEdgeAndFalls) {
  zvtest::TestWorld tw;
  StaticBox(tw, "Floor", {0, -0.5f, 0}, {20, 1, 20});
  StaticBox(tw, "Table", {0, 0.4f, 0}, {2, 0.8f, 2});  // its top at y = 0.8, edges at x = +-1
  zv::Rigidbody* rb = Character(tw, {0, 0.8f, 0});
  Walk(tw, rb, {0, 0, 0}, 25);
  EXPECT_NEAR(rb->transform()->position().y, 0.8f, 0.01) << "standing on the table";
  Walk(tw, rb, {1, 0, 0}, 100);  // 2 s at 1 m/s: well past the edge
  const glm::vec3 p = rb->transform()->position();
  EXPECT_GT(p.x, 1 + kBodyRadius);
  EXPECT_NEAR(p.y, 0, 0.01) << "down on the floor";
}

}  // namespace
