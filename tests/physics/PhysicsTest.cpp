// Ray casts through Physics: what a hit reports for each collider kind and scale, layer masks,
// triggers, the nearest of several, rays that cannot hit, colliders moved by hand, triggers carried
// by moving bodies, and bodies made of several colliders.

#include "platform/physics/Physics.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/LayerMask.h"
#include "support/TestWorld.h"

namespace {

using zv::Physics;
using zv::QueryTriggerInteraction;
using zv::RaycastHit;
using zvtest::TestWorld;

using zvtest::Object;

// A unit box at `position` on `layer`.
zv::BoxCollider* Box(TestWorld& tw, const char* name, glm::vec3 position, int layer = 0) {
  zv::GameObject* o = Object(tw, name, position);
  // The layer is set before the collider is added, so the collider is created on an object that is
  // already on its layer.
  o->layer = layer;
  return o->AddComponent<zv::BoxCollider>();
}

// Compares axis by axis, so a failure names the axis (0 is x, 1 is y, 2 is z). The checks are
// non-fatal, so one call can report more than one wrong axis.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "axis " << i;
  }
}

// One row of the shape table. The two tolerances come last because they have defaults: rows for
// exact shapes leave them out, and the rows for round meshes widen them.
struct ShapeCase {
  const char* name;
  // Adds the collider to the object it is given and returns it, so that the test can check that
  // the hit names this very collider.
  std::function<zv::Collider*(zv::GameObject*)> make;
  glm::vec3 scale;
  glm::vec3 origin;  // the ray points down -x from here; the object sits at the origin
  float distance;    // to the surface
  glm::vec3 normal;
  float tolerance = 1e-3f;        // of the distance and point (tessellated meshes are not round)
  float normalTolerance = 1e-3f;  // of the normal
};

// Holds no state of its own: each case builds its world in the test body, so no collider carries
// over from one shape to the next.
class RaycastShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The hit point is not stored in the table but worked out from the origin and the distance. For
// "Box", the origin x = 5 and the distance 4.5 give a point at x = 0.5, the face of a unit box.
TEST_P(RaycastShapeTest, AHitReportsThePointNormalDistanceAndCollider) {
  const ShapeCase& c = GetParam();
  TestWorld tw;
  zv::GameObject* o = Object(tw, "Target", {0, 0, 0}, c.scale);
  zv::Collider* collider = c.make(o);
  // No frame runs in this test, so this call is what brings the new collider, with its scale and
  // the fields `make` set, to where the ray can find it.
  Physics::SyncTransforms();

  RaycastHit hit;
  // Fatal on a miss, since the checks below read `hit` and its collider.
  ASSERT_TRUE(Physics::Raycast(c.origin, {-1, 0, 0}, hit, 100.0f, Physics::kAllLayers));
  EXPECT_NEAR(hit.distance, c.distance, c.tolerance);
  ExpectVec(hit.point, c.origin + glm::vec3(-c.distance, 0, 0), c.tolerance);
  ExpectVec(hit.normal, c.normal, c.normalTolerance);
  EXPECT_EQ(hit.collider, collider);
  EXPECT_EQ(hit.transform(), o->transform());
  // The target has a collider but no Rigidbody, so the hit must report none.
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

// Builds the `make` function of a row for collider type C. The optional `setup` is copied into the
// returned lambda, so it outlives the call, and it changes the fields after the component was
// added. With no `setup` the collider keeps its defaults.
template <class C>
std::function<zv::Collider*(zv::GameObject*)> Make(std::function<void(C&)> setup = nullptr) {
  return [setup](zv::GameObject* o) {
    C* c = o->AddComponent<C>();
    if (setup) setup(*c);
    return c;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RaycastShapeTest,
    ::testing::Values(
        ShapeCase{"Box", Make<zv::BoxCollider>(), {1, 1, 1}, {5, 0, 0}, 4.5f, {1, 0, 0}},
        ShapeCase{"BoxSizedAndCentred",
                  Make<zv::BoxCollider>([](zv::BoxCollider& b) {
                    // Half of the size 4 is 2, and the centre at 1 moves the near face to x = 3,
                    // so the ray from 5 travels 2.
                    b.size = {4, 1, 1};
                    b.center = {1, 0, 0};
                  }),
                  {1, 1, 1},
                  {5, 0, 0},
                  2.0f,
                  {1, 0, 0}},
        ShapeCase{"BoxScaled", Make<zv::BoxCollider>(), {3, 1, 1}, {5, 0, 0}, 3.5f, {1, 0, 0}},
        ShapeCase{"CentreScalesWithTheObject",
                  Make<zv::BoxCollider>([](zv::BoxCollider& b) {
                    // The scale of 2 applies to the centre as well as to the size: the centre lies
                    // at x = 2 and the half size is 1, so the face is at 3 and the ray from 10
                    // travels 7. An unscaled centre would give 8.
                    b.center = {1, 0, 0};
                  }),
                  {2, 2, 2},
                  {10, 0, 0},
                  7.0f,
                  {1, 0, 0}},
        ShapeCase{"Sphere", Make<zv::SphereCollider>(), {1, 1, 1}, {5, 0, 0}, 4.5f, {1, 0, 0}},
        ShapeCase{"SphereTakesTheLargestScale",
                  Make<zv::SphereCollider>(),
                  {1, 3, 1},
                  {5, 0, 0},
                  3.5f,
                  {1, 0, 0}},
        ShapeCase{"CapsuleAlongYSide",
                  Make<zv::CapsuleCollider>(),
                  {1, 1, 1},
                  {5, 0.5f, 0},
                  4.5f,
                  {1, 0, 0}},
        ShapeCase{"CapsuleAlongXCap",
                  Make<zv::CapsuleCollider>([](zv::CapsuleCollider& c) { c.direction = 0; }),
                  {1, 1, 1},
                  {5, 0, 0},
                  4.0f,
                  {1, 0, 0}},
        ShapeCase{"CapsuleHeightScales",
                  Make<zv::CapsuleCollider>([](zv::CapsuleCollider& c) { c.direction = 0; }),
                  {2, 1, 1},
                  {5, 0, 0},
                  3.0f,
                  {1, 0, 0}},
        ShapeCase{
            "MeshCube", Make<zv::MeshCollider>(), {1, 1, 1}, {5, 0.2f, 0.1f}, 4.5f, {1, 0, 0}},
        ShapeCase{"MeshCubeScaledNonUniformly",
                  Make<zv::MeshCollider>(),
                  {4, 1, 1},
                  {5, 0.2f, 0.1f},
                  3.0f,
                  {1, 0, 0}},
        ShapeCase{"MeshCubeConvex",
                  Make<zv::MeshCollider>([](zv::MeshCollider& m) { m.convex = true; }),
                  {1, 1, 1},
                  {5, 0.2f, 0.1f},
                  4.49f,
                  {1, 0, 0}},
        ShapeCase{"MeshSphere",
                  Make<zv::MeshCollider>([](zv::MeshCollider& m) { m.mesh = "sphere"; }),
                  {1, 1, 1},
                  {5, 0.02f, 0.02f},
                  4.5f,
                  {1, 0, 0},
                  0.01f,
                  0.15f},
        ShapeCase{"MeshCylinder",
                  Make<zv::MeshCollider>([](zv::MeshCollider& m) { m.mesh = "cylinder"; }),
                  {1, 1, 1},
                  {5, 0.9f, 0.05f},
                  4.5066f,
                  {1, 0, 0},
                  0.005f,
                  0.15f},
        ShapeCase{"MeshCapsule",
                  Make<zv::MeshCollider>([](zv::MeshCollider& m) { m.mesh = "capsule"; }),
                  {1, 1, 1},
                  {5, 0.2f, 0.05f},
                  4.5066f,
                  {1, 0, 0},
                  0.005f,
                  0.15f}),
    [](const auto& info) { return std::string(info.param.name); });

// The same flat mesh must answer from both sides, with a normal that points back against the ray:
// up for the ray coming down, down for the ray coming up.
TEST(PhysicsTest, APlaneIsHitFromAboveAndBelowWithTheNormalFacingTheRay) {
  TestWorld tw;
  zv::GameObject* o = Object(tw, "Ground", {0, 0, 0});
  o->AddComponent<zv::MeshCollider>()->mesh = "plane";
  Physics::SyncTransforms();
  RaycastHit hit;
  // The ray starts 3 m above the plane and away from its middle, at x = 4, z = -4, which is still
  // inside the half width of 5.
  ASSERT_TRUE(Physics::Raycast({4, 3, -4}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.distance, 3, 1e-4);
  ExpectVec(hit.normal, {0, 1, 0});
  ASSERT_TRUE(Physics::Raycast({1, -2, 1}, {0, 1, 0}, hit));
  ExpectVec(hit.normal, {0, -1, 0});
  // x = 6 lies 1 m past the edge at x = 5, so a plane treated as endless would fail here.
  EXPECT_FALSE(Physics::Raycast({6, 3, 0}, {0, -1, 0}, 10.0f)) << "it is 10 m wide";
}

TEST(PhysicsTest, AnUnknownMeshLogsOnceAndCollidesWithNothing) {
  // Declared before the world, so it already captures while the world is built and is destroyed
  // after it.
  zv::LogCapture log;
  TestWorld tw;
  zv::GameObject* o = Object(tw, "Desk", {0, 0, 0});
  o->AddComponent<zv::MeshCollider>()->mesh = "desk";
  // Ten frames give the message the chance to be repeated. The count of exactly one below fails
  // both if it is logged again and if it is not logged at all.
  tw.Frames(10);
  EXPECT_FALSE(Physics::Raycast({5, 0, 0}, {-1, 0, 0}, 10.0f));
  EXPECT_EQ(log.Count(zv::LogLevel::Error,
                      "MeshCollider on 'Desk': unknown mesh \"desk\" (expected one of cube, "
                      "sphere, capsule, cylinder, plane); it collides with nothing"),
            1)
      << log.Dump();
}

TEST(PhysicsTest, TheLayerMaskSelectsCollidersByTheirObjectsLayer) {
  TestWorld tw;
  // Both boxes lie on the ray's path, so Near hides Far unless the mask leaves layer 1 out.
  Box(tw, "Near", {2, 0, 0}, 1);
  Box(tw, "Far", {6, 0, 0}, 2);
  Physics::SyncTransforms();

  struct Case {
    unsigned bits;
    const char* expected;  // nullptr: no hit
  };
  // Bit n of the mask selects layer n. 1u << 2 passes through Near and reaches Far; with both bits
  // set the nearer box wins; bit 0 matches neither box, and an empty mask hits nothing.
  for (const Case& c :
       {Case{~0u, "Near"}, Case{1u << 1, "Near"}, Case{1u << 2, "Far"},
        Case{(1u << 1) | (1u << 2), "Near"}, Case{1u << 0, nullptr}, Case{0u, nullptr}}) {
    // A fresh hit for each case, so that a result left by an earlier case cannot satisfy a later
    // one.
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, zv::LayerMask{c.bits});
    if (!c.expected) {
      EXPECT_FALSE(found) << "mask " << c.bits;
      continue;
    }
    ASSERT_TRUE(found) << "mask " << c.bits;
    EXPECT_EQ(hit.collider->gameObject()->name, c.expected) << "mask " << c.bits;
  }
}

TEST(PhysicsTest, TriggersAreHitUnlessTheQueryOrTheGlobalSettingIgnoresThem) {
  TestWorld tw;
  // The trigger stands in front of the solid wall, so the name of the object hit tells whether
  // triggers were counted.
  Box(tw, "Zone", {2, 0, 0})->isTrigger = true;
  Box(tw, "Wall", {6, 0, 0});
  Physics::SyncTransforms();

  struct Case {
    bool global;
    QueryTriggerInteraction q;
    const char* expected;
  };
  // Ignore and Collide give the same answer under both global settings. UseGlobal is the one that
  // follows the setting: Zone when it is true, Wall when it is false.
  for (const Case& c : {Case{true, QueryTriggerInteraction::UseGlobal, "Zone"},
                        Case{true, QueryTriggerInteraction::Ignore, "Wall"},
                        Case{true, QueryTriggerInteraction::Collide, "Zone"},
                        Case{false, QueryTriggerInteraction::UseGlobal, "Wall"},
                        Case{false, QueryTriggerInteraction::Ignore, "Wall"},
                        Case{false, QueryTriggerInteraction::Collide, "Zone"}}) {
    // Set again for each case because the setting is shared by all queries. No sync follows, so it
    // has to count for the very next cast.
    Physics::SetQueriesHitTriggers(c.global);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::kAllLayers, c.q));
    EXPECT_EQ(hit.collider->gameObject()->name, c.expected)
        << "global " << c.global << ", query " << static_cast<int>(c.q);
  }
}

TEST(PhysicsTest, TheNearestOfSeveralCollidersIsReportedWhateverTheirOrder) {
  TestWorld tw;
  // Created out of order of distance, with Near neither first nor last, so that creation order
  // cannot give the right answer by chance. Behind has its face at x = -2.5, as far from the
  // origin as Near's face at 2.5, so direction matters too.
  Box(tw, "Far", {8, 0, 0});
  Box(tw, "Near", {3, 0, 0});
  Box(tw, "Middle", {5, 0, 0});
  Box(tw, "Behind", {-3, 0, 0});
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(zv::Ray{{0, 0, 0}, {1, 0, 0}}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Near");
  EXPECT_NEAR(hit.distance, 2.5, 1e-4);
  // From the other end the order is reversed: Far's face at 8.5 is now the first one met.
  ASSERT_TRUE(Physics::Raycast(zv::Ray{{10, 0, 0}, {-1, 0, 0}}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Far");
}

TEST(PhysicsTest, RaysThatCannotHitReturnFalse) {
  TestWorld tw;
  Box(tw, "Wall", {5, 0, 0});
  Physics::SyncTransforms();
  RaycastHit hit;
  // The limit is in metres and not in lengths of the direction vector. The face is at 4.5, so 4.6
  // just reaches it although the direction is 3 long, and the distance reported is 4.5 rather than
  // 1.5.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {3, 0, 0}, hit, 4.6f)) << "the direction is normalised";
  EXPECT_NEAR(hit.distance, 4.5, 1e-4);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.4f)) << "too short";
  // A zero vector cannot be normalised, so it has to count as a miss. The zero and negative limits
  // below are misses in the same way, although the wall lies straight ahead.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f)) << "no direction";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 0.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, -5.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f)) << "the wrong way";
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0})) << "no limit by default";
}

TEST(PhysicsTest, AStaticColliderMovedByHandIsHitAtItsNewPlace) {
  TestWorld tw;
  zv::BoxCollider* box = Box(tw, "Crate", {5, 0, 0});
  // Lets the box enter the physics world at its first place before it is moved.
  tw.Frames(2);
  // Moves the transform alone. The ray below still finds the box at x = 5, because no step or sync
  // has yet passed the move on.
  box->transform()->SetPosition({0, 0, 5});

  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f)) << "until the next step, as it was";
  tw.Frames(2);  // at least one fixed step
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 4.5, 1e-4);

  // Resized and turned by hand (its long side now along z), and seen at once after
  // SyncTransforms.
  box->size = {4, 1, 1};
  // A quarter turn about y brings the local x axis, now 4 m long, onto world z. The box centred at
  // z = 5 then reaches 2 m towards the ray, so its face is at 5 - 2 = 3.
  box->transform()->SetEulerAngles({0, 90, 0});
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
  EXPECT_NEAR(hit.distance, 3, 1e-4);
}

TEST(PhysicsTest, ATriggerCarriedByAMovingBodyIsHitWhereTheStepLeftIt) {
  TestWorld tw;
  zv::GameObject* o = Object(tw, "Walker", {0, 0, 0});
  auto* rb = o->AddComponent<zv::Rigidbody>();
  // Without gravity the body stays at y = 0, which keeps the distance from above at 5 - 0.1 = 4.9
  // in each frame.
  rb->useGravity = false;
  // Placed exactly where its parent is, so the hand has no offset and the body's x is also the x
  // of the sphere's centre.
  zv::GameObject* hand = Object(tw, "Hand", {0, 0, 0});
  hand->transform()->SetParent(o->transform());
  auto* sphere = hand->AddComponent<zv::SphereCollider>();
  sphere->radius = 0.1f;
  sphere->isTrigger = true;
  // One frame with the body at rest, before it is given a velocity.
  tw.Frames(1);
  rb->SetVelocity({10, 0, 0});
  for (int i = 0; i < 10; ++i) {
    tw.Frames(1);
    const float x = o->transform()->position().x;
    // Straight down through the trigger as the last step left it, and where it was before.
    RaycastHit hit;
    // Collide is passed explicitly, so the result does not hang on the global trigger setting. A
    // sphere left behind at the origin would be missed as soon as x exceeds its radius of 0.1.
    ASSERT_TRUE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit, 10.0f, zv::Physics::kAllLayers,
                                 QueryTriggerInteraction::Collide))
        << "frame " << i << " at x = " << x;
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_NEAR(hit.distance, 4.9, 1e-3);
    // 0.5 m back is five radii from the centre, so this ray misses unless the trigger trails
    // behind its body.
    EXPECT_FALSE(Physics::Raycast({x - 0.5f, 5, 0}, {0, -1, 0}, 10.0f, zv::Physics::kAllLayers,
                                  QueryTriggerInteraction::Collide));
  }
}

TEST(PhysicsTest, DisabledAndDestroyedCollidersAreNoLongerHit) {
  TestWorld tw;
  zv::BoxCollider* a = Box(tw, "A", {3, 0, 0});
  Box(tw, "B", {6, 0, 0});
  Physics::SyncTransforms();
  RaycastHit hit;
  // No sync follows: disabling, enabling again and destroying must each show in the very next
  // cast.
  a->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "B");
  a->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, a);
  // `a` must not be used after this line, as its object is destroyed within the call. The last
  // check therefore goes by B's name.
  tw->DestroyImmediate(a->gameObject());
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "B");
}

// A ray cast again with nothing changed gives the same answer (it is remembered); each kind of
// change below must give the answer of the changed world, at once where the change is seen at
// once (layers, disabling) and from the next sync or step otherwise.
TEST(PhysicsTest, ARayCastAgainSeesEveryChangeOfWhatItCanHit) {
  using Boxes = zv::BoxCollider;
  // The same ray every time: along +x from the origin, the boxes' layer only, no triggers.
  const auto cast = [](RaycastHit& hit) {
    return Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, zv::LayerMask{1u << 1},
                            QueryTriggerInteraction::Ignore);
  };
  // Casts the same ray in the middle of a change, so that the answer remembered is that of the
  // in-between world. The result itself does not matter and is dropped.
  const auto castAgain = [&cast] {
    RaycastHit ignored;
    cast(ignored);
  };
  // `change` alters a fresh world in which the ray has just hit Near at 2.5; `expected` and
  // `distance` are what the same ray must give afterwards.
  struct Case {
    const char* name;
    std::function<void(TestWorld&, Boxes& near, Boxes& far)> change;
    const char* expected;
    float distance;
  };
  for (const Case& c : {
           Case{"nothing", [](TestWorld&, Boxes&, Boxes&) {}, "Near", 2.5f},
           Case{"the near box leaves the mask's layers",
                [](TestWorld&, Boxes&near, Boxes&) { near.gameObject()->layer = 2; }, "Far", 5.5f},
           Case{"the far box leaves the layers, and the near one comes back",
                [&](TestWorld&, Boxes&near, Boxes&far) {
                  // With Near off the mask the ray in between finds Far. Near then comes back as
                  // Far leaves, so an answer kept from that ray would wrongly say Far.
                  near.gameObject()->layer = 2;
                  castAgain();
                  far.gameObject()->layer = 3;
                  near.gameObject()->layer = 1;
                },
                "Near", 2.5f},
           Case{"the near box is disabled",
                [](TestWorld&, Boxes&near, Boxes&) { near.SetEnabled(false); }, "Far", 5.5f},
           Case{"the near box is moved by hand, then synced",
                [](TestWorld&, Boxes&near, Boxes&) {
                  // At z = 5 the box is well clear of the ray, which leaves Far's face at 6 - 0.5
                  // = 5.5.
                  near.transform()->SetPosition({3, 0, 5});
                  Physics::SyncTransforms();
                },
                "Far", 5.5f},
           Case{"the near box becomes a trigger, then synced",
                [](TestWorld&, Boxes&near, Boxes&) {
                  // The cast ignores triggers, so the ray must pass through Near once the sync has
                  // taken up the flag.
                  near.isTrigger = true;
                  Physics::SyncTransforms();
                },
                "Far", 5.5f},
           Case{"the far box grows, then synced",
                [&](TestWorld&, Boxes&near, Boxes&far) {
                  // Near is out of the way first, and the ray in between remembers Far at 5.5.
                  // Growing Far to a half size of 1.5 brings its face to 4.5, so the collider
                  // stays the same and the distance alone shows a stale answer.
                  near.SetEnabled(false);
                  castAgain();
                  far.size = {3, 1, 1};
                  Physics::SyncTransforms();
                },
                "Far", 4.5f},
           Case{"a box appears in front, then synced",
                [](TestWorld&tw, Boxes&, Boxes&) {
                  // Put on layer 1, the one the ray looks at. Its face is at 1.5 - 0.5 = 1, in
                  // front of the hit remembered so far.
                  Box(tw, "New", {1.5f, 0, 0}, 1);
                  Physics::SyncTransforms();
                },
                "New", 1.0f},
           Case{"the near box is a body the step carries along the ray",
                [&](TestWorld&tw, Boxes&near, Boxes&) {
                  // Here nothing is moved by hand and no sync is called: the step itself moves the
                  // box. 5 m/s over 0.02 s is 0.1 m, so the face goes from 2.5 to 2.6.
                  auto* rb = near.gameObject()->AddComponent<zv::Rigidbody>();
                  rb->useGravity = false;
                  tw->Step(0.02);  // in the world, at rest
                  castAgain();
                  rb->SetVelocity({5, 0, 0});
                  tw->Step(0.02);  // 0.1 m further
                },
                "Near", 2.6f},
       }) {
    TestWorld tw;
    Boxes* near = Box(tw, "Near", {3, 0, 0}, 1);
    Boxes* far = Box(tw, "Far", {6, 0, 0}, 1);
    Physics::SyncTransforms();
    RaycastHit hit;
    // This first cast matters as much as the second: it gives the ray an answer to remember before
    // the change is made.
    ASSERT_TRUE(cast(hit)) << c.name;
    ASSERT_EQ(hit.collider, near) << c.name;
    c.change(tw, *near, *far);
    ASSERT_TRUE(cast(hit)) << c.name;
    EXPECT_EQ(hit.collider->gameObject()->name, c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4) << c.name;
  }
}

TEST(PhysicsTest, EachColliderOfABodyIsHitAsItselfWithItsOwnLayer) {
  TestWorld tw;
  // With no gravity the cart does not fall during the step, so the places given below still hold
  // when the rays are cast.
  zv::Physics::SetGravity({0, 0, 0});
  // A body of three colliders: its own box, a child sphere on layer 2 and a child box turned so
  // that its long side lies along x.
  zv::GameObject* root = Object(tw, "Cart", {0, 0, 0});
  auto* body = root->AddComponent<zv::BoxCollider>();
  zv::GameObject* wheel = Object(tw, "Wheel", {0, 0, 3});
  wheel->layer = 2;
  wheel->transform()->SetParent(root->transform());
  auto* sphere = wheel->AddComponent<zv::SphereCollider>();
  zv::GameObject* flag = Object(tw, "Flag", {0, 0, -3});
  // Turned before it is parented. The quarter turn lays the 3 m side, local z, along world x, so
  // its half of 1.5 puts the face at 5 - 1.5 = 3.5; unturned it would be 4.5.
  flag->transform()->SetEulerAngles({0, 90, 0});
  flag->transform()->SetParent(root->transform());
  auto* turned = flag->AddComponent<zv::BoxCollider>();
  turned->size = {1, 1, 3};
  // Added after the colliders, so the body has to take up those already on the object and on its
  // children.
  zv::Rigidbody* rb = root->AddComponent<zv::Rigidbody>();
  tw->Step(0.02);

  struct Case {
    glm::vec3 origin;
    unsigned mask;
    zv::Collider* expected;
    float distance;
  };
  // The three rays differ in z alone, and each meets a single part. The last repeats the wheel's
  // ray with bit 0 alone: the root is on layer 0 but the wheel is on 2, so it misses, and the
  // wheel does not inherit the layer of its body.
  for (const Case& c : {Case{{5, 0, 0}, ~0u, body, 4.5f}, Case{{5, 0, 3}, ~0u, sphere, 4.5f},
                        Case{{5, 0, -3}, ~0u, turned, 3.5f}, Case{{5, 0, 3}, 1u, nullptr, 0}}) {
    RaycastHit hit;
    const bool found = Physics::Raycast(c.origin, {-1, 0, 0}, hit, 100.0f, zv::LayerMask{c.mask});
    if (!c.expected) {
      EXPECT_FALSE(found) << "the wheel's layer is masked out";
      continue;
    }
    ASSERT_TRUE(found) << c.origin.z;
    EXPECT_EQ(hit.collider, c.expected) << c.origin.z;
    // Whichever part was hit, child or root, the body reported is the one on the root.
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3) << c.origin.z;
  }
}

}  // namespace
