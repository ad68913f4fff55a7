// Rigidbodies: falling under gravity, the force modes, resting on a floor the same way every run,
// frozen axes, kinematic bodies, moves by hand, and the fields as content writes them.

#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/Registry.h"
#include "support/TestWorld.h"

namespace {

using zv::ForceMode;
using zv::Rigidbody;
using zv::RigidbodyConstraints;
using zvtest::TestWorld;

using zvtest::Object;
using zvtest::Steps;

// A 1 m ball with a rigidbody.
Rigidbody* Ball(TestWorld& tw, glm::vec3 position, const char* name = "Ball") {
  // The collider keeps its default size, which the ray in the disabled-body test pins down: from x
  // = 5 it meets a ball centred at x = 0 after 4.5 m, so the radius is 0.5.
  zv::GameObject* o = Object(tw, name, position);
  o->AddComponent<zv::SphereCollider>();
  return o->AddComponent<Rigidbody>();
}

// A 20 m x 1 m x 20 m static floor whose top face is at y = 0.
zv::BoxCollider* Floor(TestWorld& tw) {
  auto* box = Object(tw, "Floor", {0, -0.5f, 0})->AddComponent<zv::BoxCollider>();
  box->size = {20, 1, 20};
  return box;
}

// The expected acceleration is spelled out rather than taken from `gravity`, because the two
// differ once `useGravity` is false.
struct GravityCase {
  const char* name;
  glm::vec3 gravity;
  bool useGravity;
  glm::vec3 expectedAcceleration;
};

class FallTest : public ::testing::TestWithParam<GravityCase> {};

TEST_P(FallTest, ABodyAcceleratesAtTheGravityItUses) {
  const GravityCase& c = GetParam();
  TestWorld tw;
  zv::Physics::SetGravity(c.gravity);
  Rigidbody* rb = Ball(tw, {0, 100, 0});
  rb->useGravity = c.useGravity;

  // After exactly one second the speed in m/s equals the acceleration in m/s², so the velocity can
  // be compared with `a` directly.
  Steps(tw, 50);  // one second
  const glm::vec3 a = c.expectedAcceleration;
  EXPECT_NEAR(rb->velocity().x, a.x, 1e-3);
  EXPECT_NEAR(rb->velocity().y, a.y, 1e-3);
  EXPECT_NEAR(rb->velocity().z, a.z, 1e-3);
  // Semi-implicit Euler over 50 steps covers a * t^2 / 2 * (1 + 1/50).
  const glm::vec3 moved = rb->transform()->position() - glm::vec3(0, 100, 0);
  // After step n the speed is a * 0.02 * n, and each step moves by its new speed, so the sum is a
  // * 0.02² * (1 + ... + 50) = a * 0.51. For the default gravity that is a drop of 5.0031 m; the
  // continuous formula would give 4.905 and fail.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(moved[i], a[i] * 0.5 * 1.02, 1e-3) << "axis " << i;
  EXPECT_EQ(rb->position(), rb->transform()->position());
}

INSTANTIATE_TEST_SUITE_P(
    Gravity, FallTest,
    ::testing::Values(GravityCase{"Default", {0, -9.81f, 0}, true, {0, -9.81f, 0}},
                      GravityCase{"Strong", {0, -20, 0}, true, {0, -20, 0}},
                      GravityCase{"Sideways", {3, 0, -4}, true, {3, 0, -4}},
                      GravityCase{"Weightless", {0, 0, 0}, true, {0, 0, 0}},
                      GravityCase{"UseGravityOff", {0, -9.81f, 0}, false, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidbodyTest, GravityDefaultsToEarthAndChangesReachBodiesAlreadyFalling) {
  TestWorld tw;
  // Gravity is set through a static call and other tests change it, so this also needs a new
  // TestWorld to start from the default and not from what an earlier test left.
  EXPECT_EQ(zv::Physics::gravity(), glm::vec3(0, -9.81f, 0));
  Rigidbody* rb = Ball(tw, {0, 100, 0});
  Steps(tw, 10);
  zv::Physics::SetGravity({0, 0, 0});
  // Taken after gravity is zeroed but before the next step, so it holds just the speed gained in
  // the first ten steps.
  const glm::vec3 v = rb->velocity();
  Steps(tw, 10);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-6) << "no more pull";

  // Both changes are made before the next step, so the body never sees a step with the new pull
  // while it still uses gravity.
  rb->useGravity = false;
  zv::Physics::SetGravity({0, -9.81f, 0});
  Steps(tw, 10);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-6) << "useGravity false keeps it out of the new pull";
  rb->useGravity = true;
  Steps(tw, 10);
  // Ten steps are 0.2 s, so the body gains 1.962 m/s on top of the speed it had coasted with.
  EXPECT_NEAR(rb->velocity().y, v.y - 9.81 * 0.2, 1e-4);
}

// The four modes differ in whether they divide by the mass and whether they multiply by the step.
// For a push of 10 on 2 kg at 0.02 s: Force gives 0.1, Acceleration 0.2, Impulse 5 and
// VelocityChange 10, so no two modes can be mixed up unnoticed.
struct ForceCase {
  ForceMode mode;
  float expectedSpeed;  // after one step, for a push of 10 on a 2 kg body
};

class ForceModeTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModeTest, EachModeScalesByMassAndTimeAsNamed) {
  TestWorld tw;
  Rigidbody* rb = Ball(tw, {0, 0, 0});
  rb->mass = 2;
  rb->useGravity = false;
  Steps(tw, 1);  // the fields land
  rb->AddForce({10, 0, 0}, GetParam().mode);
  Steps(tw, 1);
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-5);
  Steps(tw, 1);
  // A push that stayed on for the second step would double the result, for example 0.2 instead of
  // 0.1 for Force.
  EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-5) << "a force lasts one step";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 10 / 2.0f * 0.02f},
                                           ForceCase{ForceMode::Acceleration, 10 * 0.02f},
                                           ForceCase{ForceMode::Impulse, 10 / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10}));

TEST(RigidbodyTest, DragShrinksTheVelocityExponentially) {
  TestWorld tw;
  Rigidbody* rb = Ball(tw, {0, 0, 0});
  rb->useGravity = false;
  rb->drag = 2;
  rb->SetVelocity({10, 0, 0});
  Steps(tw, 50);
  // The exact value is 1.353. The tolerance is tight enough to tell the exponential from a plain
  // factor of 1 - 2 * 0.02 per step, which would end at 0.96^50 * 10 = 1.299, just outside it.
  EXPECT_NEAR(rb->velocity().x, 10 * std::exp(-2.0), 0.05);
}

// Five boxes dropped, turned, onto a floor; the pose of each after two seconds.
std::vector<glm::vec3> DropBoxes() {
  // Each call builds its own world, so the two runs share no bodies or contacts and must agree
  // from the start.
  TestWorld tw;
  Floor(tw);
  std::vector<Rigidbody*> boxes;
  for (int i = 0; i < 5; ++i) {
    // The sideways offsets and differing turns make the boxes land on edges and on each other off
    // centre, where small differences in contact order would grow. Box 4, for instance, starts at
    // (1.2, 5.8, 0.4), turned by (40, 100, 5).
    zv::GameObject* o = Object(tw, "Box", {0.3f * i, 1.0f + 1.2f * i, 0.1f * i});
    o->transform()->SetEulerAngles({10.0f * i, 25.0f * i, 5.0f});
    o->AddComponent<zv::BoxCollider>();
    boxes.push_back(o->AddComponent<Rigidbody>());
  }
  Steps(tw, 100);
  std::vector<glm::vec3> out;
  for (Rigidbody* b : boxes) {
    // Two entries per box: the position of box i is at index 2i and its angles at 2i + 1.
    out.push_back(b->transform()->position());
    out.push_back(b->transform()->eulerAngles());
  }
  return out;
}

TEST(RigidbodyTest, TheSameSceneRunsTheSameEveryTime) {
  const std::vector<glm::vec3> first = DropBoxes();
  const std::vector<glm::vec3> second = DropBoxes();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    // Exact float equality is intended here; a tolerance would hide a run that drifts.
    EXPECT_EQ(first[i], second[i]) << "entry " << i << ": bit for bit";
  }
  // Entry 0 is the position of the lowest box, which started at y = 1. Without this check, two
  // worlds in which nothing moved would pass as equal.
  EXPECT_LT(first[0].y, 1.0f) << "the boxes did fall";
}

TEST(RigidbodyTest, ABoxRestingOnAStaticFloorStaysPut) {
  TestWorld tw;
  Floor(tw);
  zv::GameObject* o = Object(tw, "Box", {2, 0.5f, -1});
  o->AddComponent<zv::BoxCollider>();
  Rigidbody* rb = o->AddComponent<Rigidbody>();
  // The box starts with its underside exactly on the floor's top face, so three seconds of
  // stepping should neither push it out nor let it creep.
  Steps(tw, 150);
  const glm::vec3 p = o->transform()->position();
  EXPECT_NEAR(p.x, 2, 1e-3);
  EXPECT_NEAR(p.y, 0.5, 0.01) << "it sinks at most a contact tolerance";
  EXPECT_NEAR(p.z, -1, 1e-3);
  // A quaternion and its negative are the same rotation, hence the absolute value. A w within 1e-5
  // of 1 allows a turn of about half a degree.
  EXPECT_NEAR(std::abs(o->transform()->rotation().w), 1, 1e-5);
  EXPECT_LT(glm::length(rb->velocity()), 1e-3);
}

struct FreezeCase {
  const char* name;
  RigidbodyConstraints constraints;
  bool turns;
};

class FreezeRotationTest : public ::testing::TestWithParam<FreezeCase> {};

// The shove acts 0.5 m above the crate's centre, so its turning effect is (0, 0.5, 0) x (0, 0, 4)
// = (2, 0, 0), purely about x. That is why freezing x alone is enough to keep the crate upright,
// and why leaving y free changes nothing.
TEST_P(FreezeRotationTest, AnOffCentrePushTurnsOnlyAFreeBody) {
  TestWorld tw;
  Floor(tw);
  zv::GameObject* o = Object(tw, "Crate", {0, 0.5f, 0});
  o->AddComponent<zv::BoxCollider>();
  Rigidbody* rb = o->AddComponent<Rigidbody>();
  rb->constraints = GetParam().constraints;
  // One step goes by first, so the constraints are in force when the shove arrives.
  Steps(tw, 1);
  // A sideways shove at the top edge.
  rb->AddForceAtPosition({0, 0, 4}, {0, 1, 0}, ForceMode::Impulse);
  Steps(tw, 25);
  const glm::vec3 up = o->transform()->up();
  if (GetParam().turns) {
    // An up.y below 0.99 means a tilt of more than about 8 degrees, well beyond contact jitter.
    EXPECT_LT(up.y, 0.99f) << "it tips over";
  } else {
    EXPECT_NEAR(up.y, 1, 1e-5) << "it stays upright";
    // Guards against a freeze that holds the whole body instead of just its rotation.
    EXPECT_GT(o->transform()->position().z, 0.5f) << "it still slides";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, FreezeRotationTest,
    ::testing::Values(FreezeCase{"Free", RigidbodyConstraints::None, true},
                      FreezeCase{"FreezeRotation", RigidbodyConstraints::FreezeRotation, false},
                      FreezeCase{"FreezeRotationX", RigidbodyConstraints::FreezeRotationX, false},
                      FreezeCase{"FreezeRotationXZ",
                                 RigidbodyConstraints::FreezeRotation &
                                     ~RigidbodyConstraints::FreezeRotationY,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidbodyTest, FreezePositionYKeepsTheHeightWhileTheBodyMovesSideways) {
  TestWorld tw;
  Rigidbody* rb = Ball(tw, {0, 3, 0});
  rb->constraints = RigidbodyConstraints::FreezePositionY;
  Steps(tw, 1);
  rb->SetVelocity({2, 5, 0});
  EXPECT_EQ(rb->velocity().y, 0) << "the frozen part of a new velocity is dropped";
  Steps(tw, 50);
  // Default gravity is on throughout, so the exact height shows that the frozen axis also ignores
  // forces, not just velocities set by hand.
  EXPECT_EQ(rb->transform()->position().y, 3);
  EXPECT_NEAR(rb->transform()->position().x, 2, 1e-4);
}

TEST(RigidbodyTest, AKinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
  TestWorld tw;
  zv::Physics::SetGravity({0, 0, 0});
  zv::GameObject* pusher = Object(tw, "Pusher", {-2, 0, 0});
  pusher->AddComponent<zv::BoxCollider>();
  Rigidbody* kin = pusher->AddComponent<Rigidbody>();
  kin->isKinematic = true;
  Rigidbody* ball = Ball(tw, {0, 0, 0});

  for (int i = 1; i <= 50; ++i) {
    // The target is computed from i rather than added up, so the exact comparison below repeats
    // the same float expression for the previous i. On the first pass it gives -2, the starting
    // place.
    kin->MovePosition({-2 + 0.06f * i, 0, 0});
    EXPECT_EQ(pusher->transform()->position().x, -2 + 0.06f * (i - 1)) << "it moves at the step";
    Steps(tw, 1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 1, 1e-5);
  EXPECT_EQ(pusher->transform()->position().y, 0) << "no gravity, no push back";
  // 0.06 m per 0.02 s step is 3 m/s, although no velocity was ever set.
  EXPECT_NEAR(kin->velocity().x, 3, 1e-3) << "its velocity comes from its moves";
  // The pusher ends at x = 1 with its front face at 1.5, so a ball of radius 0.5 in front of it
  // has its centre at about 2; the bound leaves a little room for contact overlap.
  EXPECT_GT(ball->transform()->position().x, 1.9f) << "the ball was shoved ahead of it";
}

TEST(RigidbodyTest, FieldsChangedAtRunTimeTakeEffectAtTheNextStep) {
  TestWorld tw;
  Rigidbody* rb = Ball(tw, {0, 10, 0});
  rb->isKinematic = true;
  Steps(tw, 20);
  EXPECT_EQ(rb->transform()->position().y, 10) << "kinematic: gravity does not move it";
  rb->isKinematic = false;
  Steps(tw, 10);
  // Exactly ten steps' worth of gravity: the twenty kinematic steps before must not have stored up
  // any speed.
  EXPECT_NEAR(rb->velocity().y, -9.81 * 0.2, 1e-4) << "dynamic again: it falls";
  rb->mass = 10;
  rb->AddForce({0, 0, 10}, ForceMode::Impulse);
  // No step runs between setting the mass, pushing and reading, so the impulse has to use the new
  // mass at once: 10 / 10 = 1 m/s.
  EXPECT_NEAR(rb->velocity().z, 1, 1e-5) << "the new mass counts";
  rb->isKinematic = true;
  // The switch is given a step to take effect before the height is noted; after that the body must
  // hold still despite the speed it was falling with.
  Steps(tw, 1);
  const float y = rb->transform()->position().y;
  Steps(tw, 10);
  EXPECT_EQ(rb->transform()->position().y, y);
}

TEST(RigidbodyTest, MovingTheTransformByHandTeleportsTheBodyAndKeepsItsVelocity) {
  TestWorld tw;
  zv::Physics::SetGravity({0, 0, 0});
  Rigidbody* rb = Ball(tw, {0, 0, 0});
  rb->SetVelocity({1, 0, 0});
  Steps(tw, 5);
  rb->transform()->SetPosition({10, 10, 10});
  Steps(tw, 1);
  // The jump to 10 plus one step at 1 m/s: 10 + 0.02.
  EXPECT_NEAR(rb->transform()->position().x, 10.02, 1e-5);
  EXPECT_EQ(rb->transform()->position().y, 10);
  // The 10 m jump must not be read as motion, unlike a kinematic body's moves, which do give it a
  // velocity.
  EXPECT_NEAR(rb->velocity().x, 1, 1e-6);
}

TEST(RigidbodyTest, ADisabledBodyStopsAndItsColliderStaysAsAStaticOne) {
  TestWorld tw;
  Rigidbody* rb = Ball(tw, {0, 10, 0});
  Steps(tw, 10);
  const glm::vec3 v = rb->velocity();
  rb->SetEnabled(false);
  const glm::vec3 at = rb->transform()->position();
  Steps(tw, 10);
  EXPECT_EQ(rb->transform()->position(), at);
  zv::RaycastHit hit;
  ASSERT_TRUE(zv::Physics::Raycast({5, at.y, 0}, {-1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 4.5, 1e-4);
  // The collider is still hit, but it reports no body while the Rigidbody on the same object is
  // disabled.
  EXPECT_EQ(hit.rigidbody(), nullptr);

  rb->SetEnabled(true);
  EXPECT_EQ(rb->velocity(), v) << "the motion it had is kept for the next time";
  // The collider found while the body was off belongs to it again without a step in between.
  EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
}

TEST(RigidbodyTest, ACollidersRigidbodyFollowsReparentingOfItOrOfItsParents) {
  TestWorld tw;
  Rigidbody* cart = Ball(tw, {0, 10, 0}, "Cart");
  cart->useGravity = false;
  zv::GameObject* holder = Object(tw, "Holder", {5, 0, 0});
  zv::GameObject* crate = Object(tw, "Crate", {5, 0, 0});
  crate->transform()->SetParent(holder->transform());
  auto* box = crate->AddComponent<zv::BoxCollider>();
  Steps(tw, 2);
  // Neither the crate nor its holder has a Rigidbody yet.
  EXPECT_EQ(box->attachedRigidbody(), nullptr);

  // The crate's parent goes under the cart: the crate joins it, though it kept its own parent.
  holder->transform()->SetParent(cart->transform());
  // The sync alone must update the link, without a step.
  zv::Physics::SyncTransforms();
  EXPECT_EQ(box->attachedRigidbody(), cart);
  Steps(tw, 2);
  // The link has to survive changes to unrelated objects, not just be right straight after the
  // move.
  tw->CreateGameObject("Elsewhere");  // a change somewhere else in the world
  Steps(tw, 2);
  EXPECT_EQ(box->attachedRigidbody(), cart);

  // Taken off again, the crate itself: static.
  crate->transform()->SetParent(nullptr);
  Steps(tw, 1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  zv::RaycastHit hit;
  // The ray looks for the crate where it was first placed, so this also relies on both
  // reparentings keeping its world position. The cart, at x = 0, is out of the way.
  ASSERT_TRUE(zv::Physics::Raycast({5, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST(RigidbodyTest, TheCentreOfMassSitsAtTheCollidersCentre) {
  TestWorld tw;
  zv::Physics::SetGravity({0, 0, 0});
  // A character-like body: its collider's centre is 1 m above the object's origin.
  zv::GameObject* o = Object(tw, "Hero", {0, 0, 0});
  o->AddComponent<zv::SphereCollider>()->center = {0, 1, 0};
  Rigidbody* rb = o->AddComponent<Rigidbody>();
  Steps(tw, 1);
  rb->SetAngularVelocity({0, 0, 3});
  Steps(tw, 20);
  // Spinning about its centre of mass leaves the centre where it was, not the origin.
  const glm::vec3 centre = o->transform()->TransformPoint({0, 1, 0});
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.y, 1, 1e-4);
  // At 3 rad/s for 0.4 s the origin swings about 1.2 rad on a circle of radius 1, some 1.13 m from
  // where it began; the lower bound leaves room for angular drag.
  EXPECT_GT(glm::length(o->transform()->position()), 0.5f) << "the origin swings round it";
}

struct ConstraintsJson {
  const char* name;
  nlohmann::json value;
  RigidbodyConstraints expected;
};

class ConstraintsContentTest : public ::testing::TestWithParam<ConstraintsJson> {};

TEST_P(ConstraintsContentTest, ContentWritesANameAnArrayOfNamesOrTheBits) {
  TestWorld tw;
  tw.Load(nlohmann::json::array(
      {{{"name", "Box"},
        {"components",
         {{{"type", "Rigidbody"}, {"mass", 3}, {"constraints", GetParam().value}}}}}}));
  Rigidbody* rb = tw.Get<Rigidbody>("Box");
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->constraints, GetParam().expected);
  // The field beside the constraints must still be read, whichever form they take.
  EXPECT_EQ(rb->mass, 3);
}

// 116 is 64 + 32 + 16 + 4, four bits: one for the frozen height and three for the rotation axes.
INSTANTIATE_TEST_SUITE_P(
    Forms, ConstraintsContentTest,
    ::testing::Values(
        ConstraintsJson{"Name", "FreezeRotation", RigidbodyConstraints::FreezeRotation},
        ConstraintsJson{"Single", "FreezePositionY", RigidbodyConstraints::FreezePositionY},
        ConstraintsJson{"Array",
                        {"FreezePositionY", "FreezeRotationX", "FreezeRotationZ"},
                        RigidbodyConstraints::FreezePositionY |
                            RigidbodyConstraints::FreezeRotationX |
                            RigidbodyConstraints::FreezeRotationZ},
        ConstraintsJson{"EmptyArray", nlohmann::json::array(), RigidbodyConstraints::None},
        ConstraintsJson{
            "Bits", 116,
            RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation}),
    [](const auto& info) { return std::string(info.param.name); });

// The cases are an unknown name, an array with a number among the names, two integers that are not
// accepted as bits, and a boolean, which must not pass as a number.
TEST(RigidbodyTest, BadConstraintsAreContentErrorsNamingThePath) {
  for (const nlohmann::json& bad :
       {nlohmann::json("FreezeSideways"), nlohmann::json({"FreezePositionX", 3}), nlohmann::json(1),
        nlohmann::json(128), nlohmann::json(true)}) {
    TestWorld tw;
    zv::ContentErrors errors;
    tw.Build(
        nlohmann::json::array(
            {{{"name", "Box"}, {"components", {{{"type", "Rigidbody"}, {"constraints", bad}}}}}}),
        errors);
    // Only the path is looked for, so the wording of the message can change freely. It leads to
    // the first object, its first component, then the field.
    EXPECT_NE(zvtest::Describe(errors).find("/objects/0/components/0/constraints"),
              std::string::npos)
        << bad.dump() << ": " << zvtest::Describe(errors);
  }
}

TEST(RigidbodyTest, ProbesPrintConstraintsAsANameOrAnArrayAndReadTheVelocity) {
  const zv::TypeInfo* type = zv::Registry::Get().Find("Rigidbody");
  ASSERT_NE(type, nullptr);
  const zv::FieldInfo* constraints = type->FindField("constraints");
  const zv::FieldInfo* velocity = type->FindField("velocity");
  ASSERT_NE(constraints, nullptr);
  ASSERT_NE(velocity, nullptr);

  TestWorld tw;
  Rigidbody* rb = Ball(tw, {0, 0, 0});
  rb->constraints = RigidbodyConstraints::FreezeRotation;
  EXPECT_EQ(constraints->print(rb), "\"FreezeRotation\"");
  rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
  // The combined name is used in place of three axis names, and it comes first even though the
  // position flag is written first above.
  EXPECT_EQ(constraints->print(rb), "[\"FreezeRotation\", \"FreezePositionX\"]");
  // The constraints are cleared before the velocity is set, because a frozen axis drops its part
  // of a new velocity and x would then not read back as 1.
  rb->constraints = RigidbodyConstraints::None;
  rb->SetVelocity({1, 2, 3});
  EXPECT_EQ(velocity->print(rb), "(1, 2, 3)");
}

}  // namespace
