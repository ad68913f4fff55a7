// The physics world's trigger callbacks: who hears of an overlap and how often, which pairs never
// count, and what happens when a collider goes away inside a volume or a callback tears things
// down.

#include "platform/physics/PhysicsWorld.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "physics/TestTriggerProbe.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using zv::Rigidbody;
using zvtest::TestTriggerProbe;
using zvtest::TestWorld;
using Calls = std::vector<std::string>;

using zvtest::Object;
using zvtest::Steps;

// A 2 m box at the origin with a probe; a trigger unless `solid`.
TestTriggerProbe* Zone(TestWorld& tw, bool solid = false) {
  // The box reaches from -1 to 1 on each axis, so a ball of radius 0.5 coming along x touches it
  // with its centre at -1.5 and is clear again past 1.5. The numbers in the tests below rest on
  // this.
  zv::GameObject* o = Object(tw, "Zone", {0, 0, 0});
  auto* box = o->AddComponent<zv::BoxCollider>();
  box->size = {2, 2, 2};
  box->isTrigger = !solid;
  return o->AddComponent<TestTriggerProbe>();
}

// A 1 m ball with a probe, weightless, resting at `position` unless given a velocity.
struct Ball {
  // Plain pointers into the world, which do not keep anything alive: they must not be followed
  // once the ball's object has been destroyed.
  zv::GameObject* object;
  zv::SphereCollider* collider;
  Rigidbody* body;
  TestTriggerProbe* probe;
};

// The object's name is what the other side's probe records, so calls read "Enter(Ball)" unless a
// test renames the object before stepping.
Ball MakeBall(TestWorld& tw, glm::vec3 position, bool kinematic = false, bool trigger = false) {
  Ball b;
  b.object = Object(tw, "Ball", position);
  b.collider = b.object->AddComponent<zv::SphereCollider>();
  b.collider->isTrigger = trigger;
  b.body = b.object->AddComponent<Rigidbody>();
  b.body->useGravity = false;
  b.body->isKinematic = kinematic;
  b.probe = b.object->AddComponent<TestTriggerProbe>();
  return b;
}

// Chooses how the ball moves and which of the two sides is the trigger.
struct MoverCase {
  const char* name;
  bool kinematic;
  bool moverIsTrigger;
  bool zoneIsSolid;
};

class TriggerPassTest : public ::testing::TestWithParam<MoverCase> {};

// Both kinds of mover cover 0.1 m a step, either by a velocity of 5 over 0.02 s or by
// MovePosition, so 100 steps lead from x = -3 to about 7, right through the zone and out of it.
TEST_P(TriggerPassTest, BothObjectsHearTheEnterAndTheExitOnceEach) {
  const MoverCase& c = GetParam();
  TestWorld tw;
  TestTriggerProbe* zone = Zone(tw, c.zoneIsSolid);
  Ball ball = MakeBall(tw, {-3, 0, 0}, c.kinematic, c.moverIsTrigger);
  if (!c.kinematic) ball.body->SetVelocity({5, 0, 0});

  // Copies of both call lists, taken once while the ball is entering. They show that the enter
  // comes at the touch and not later, which the full lists at the end could not tell.
  Calls zoneAtEnter, ballAtEnter;
  for (int i = 1; i <= 100; ++i) {
    // The target is set before the step that carries it out: i = 1 asks for -2.9 and i = 100 for
    // 7.
    if (c.kinematic) ball.body->MovePosition({-3 + 0.1f * i, 0, 0});
    Steps(tw, 1);
    const float x = ball.object->transform()->position().x;
    // The touch is at x = -1.5. The window opens 0.1 m after it and closes before the ball's
    // centre reaches the face at -1, so an enter that waited for the centre to be inside would be
    // too late.
    if (x > -1.4f && x < -1.0f && zoneAtEnter.empty()) {
      zoneAtEnter = zone->calls;
      ballAtEnter = ball.probe->calls;
    }
  }
  EXPECT_GT(ball.object->transform()->position().x, 6) << "it passed through";
  EXPECT_THAT(zoneAtEnter, ElementsAre("Enter(Ball)")) << "heard as it came in";
  EXPECT_THAT(ballAtEnter, ElementsAre("Enter(Zone)"));
  EXPECT_THAT(zone->calls, ElementsAre("Enter(Ball)", "Exit(Ball)"));
  EXPECT_THAT(ball.probe->calls, ElementsAre("Enter(Zone)", "Exit(Zone)"));
  // Once the ball has left, the world must hold no overlap for it any more.
  EXPECT_EQ(zv::PhysicsWorld::Of(tw.world()).triggerPairCount(), 0u);
}

// In each row at least one side is a trigger and the ball has a body. The zone has no body, so the
// third row shows a trigger on a body hearing of a solid that has none.
INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerPassTest,
    ::testing::Values(MoverCase{"DynamicBodyThroughATrigger", false, false, false},
                      MoverCase{"KinematicBodyThroughATrigger", true, false, false},
                      MoverCase{"TriggerOnABodyThroughASolid", false, true, true},
                      MoverCase{"KinematicTriggerThroughATrigger", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldTest, OverlapsWithoutARigidbodyOnEitherSideNeverCount) {
  TestWorld tw;
  TestTriggerProbe* zone = Zone(tw);
  // A static solid inside the volume, and a static trigger dragged through it by hand.
  zv::GameObject* post = Object(tw, "Post", {0.5f, 0, 0});
  // The post spans x from 0 to 1, wholly inside the zone from the first step on.
  post->AddComponent<zv::BoxCollider>();
  auto* postProbe = post->AddComponent<TestTriggerProbe>();
  zv::GameObject* ghost = Object(tw, "Ghost", {-3, 0, 0});
  ghost->AddComponent<zv::SphereCollider>()->isTrigger = true;
  for (int i = 0; i < 60; ++i) {
    // 60 moves of 0.1 take the ghost from -3 to 3, through both the zone and the post. The empty
    // lists therefore cover trigger with solid and trigger with trigger.
    ghost->transform()->Translate({0.1f, 0, 0});
    Steps(tw, 1);
  }
  EXPECT_THAT(zone->calls, IsEmpty());
  EXPECT_THAT(postProbe->calls, IsEmpty());
}

TEST(PhysicsWorldTest, ASolidTurnedIntoATriggerAtRunTimeLetsBodiesThroughAndReportsThem) {
  TestWorld tw;
  TestTriggerProbe* wall = Zone(tw, true);
  Ball ball = MakeBall(tw, {-3, 0, 0});
  ball.body->SetVelocity({5, 0, 0});
  // Unhindered, 30 steps of 0.1 m would bring the ball to x = 0. The wall's face at -1 holds its
  // centre near -1.5 instead.
  Steps(tw, 30);
  EXPECT_LT(ball.object->transform()->position().x, -1.4f) << "stopped by the solid wall";
  EXPECT_THAT(wall->calls, IsEmpty());

  wall->GetComponent<zv::BoxCollider>()->isTrigger = true;
  // The velocity is given anew because the ball was stopped by the wall. 60 steps are then enough
  // to cross from about -1.5 to well past 1.5.
  ball.body->SetVelocity({5, 0, 0});
  Steps(tw, 60);
  EXPECT_GT(ball.object->transform()->position().x, 1.5f);
  EXPECT_THAT(wall->calls, ElementsAre("Enter(Ball)", "Exit(Ball)"));
  EXPECT_THAT(ball.probe->calls, ElementsAre("Enter(Zone)", "Exit(Zone)"));
}

TEST(PhysicsWorldTest, ChildCollidersReportToTheirObjectAndToTheRigidbodysObject) {
  TestWorld tw;
  TestTriggerProbe* zone = Zone(tw);
  zv::GameObject* hero = Object(tw, "Hero", {-5, 0, 0});
  auto* heroProbe = hero->AddComponent<TestTriggerProbe>();
  // Placed in the world first and parented afterwards, 1 m ahead of the hero. The hero itself has
  // no collider, so the overlap can come from the hand alone.
  zv::GameObject* hand = Object(tw, "Hand", {-4, 0, 0});
  hand->transform()->SetParent(hero->transform());
  hand->AddComponent<zv::SphereCollider>();
  auto* handProbe = hand->AddComponent<TestTriggerProbe>();
  Rigidbody* rb = hero->AddComponent<Rigidbody>();
  rb->isKinematic = true;

  for (int i = 1; i <= 20; ++i) {
    // The last target puts the hero at x = -1 and so the hand at 0, inside the zone. It stays
    // there, which is why no exit is expected.
    rb->MovePosition({-5 + 0.2f * i, 0, 0});
    Steps(tw, 1);
  }
  // The zone hears one call and not two, and it names the object that holds the collider, not the
  // one that holds the body.
  EXPECT_THAT(zone->calls, ElementsAre("Enter(Hand)"));
  EXPECT_THAT(handProbe->calls, ElementsAre("Enter(Zone)"));
  EXPECT_THAT(heroProbe->calls, ElementsAre("Enter(Zone)"));
}

TEST(PhysicsWorldTest, TriggersABodyCarriesMeetOtherBodiesButNeverItsOwnParts) {
  TestWorld tw;
  // A body with a solid ball and two trigger hands overlapping each other and the ball; the right
  // hand reaches into another body's ball.
  Ball hero = MakeBall(tw, {0, 0, 0});
  hero.object->name = "Hero";
  hero.collider->radius = 0.5f;
  // Adds a trigger sphere as a child of the hero. `x` is a world position, set before parenting
  // while the hero is at the origin.
  auto hand = [&](const char* name, float x) {
    zv::GameObject* o = Object(tw, name, {x, 0, 0});
    o->transform()->SetParent(hero.object->transform());
    auto* sphere = o->AddComponent<zv::SphereCollider>();
    sphere->radius = 0.3f;
    sphere->isTrigger = true;
    return o->AddComponent<TestTriggerProbe>();
  };
  // The left hand spans x from 0 to 0.6 and the right one from 0.2 to 0.8, so they overlap each
  // other and the hero's ball, which reaches 0.5.
  TestTriggerProbe* left = hand("LeftHand", 0.3f);
  TestTriggerProbe* right = hand("RightHand", 0.5f);
  // The other ball spans 0.7 to 1.7, so of the hero's parts the right hand alone reaches it. Being
  // kinematic, it is not pushed away.
  Ball other = MakeBall(tw, {1.2f, 0, 0}, true);
  other.object->name = "Other";
  other.collider->radius = 0.5f;

  Steps(tw, 3);
  EXPECT_THAT(left->calls, IsEmpty());
  EXPECT_THAT(right->calls, ElementsAre("Enter(Other)"));
  // The hero hears of the meeting because it owns the body that carries the hand, though its own
  // ball touches nothing.
  EXPECT_THAT(hero.probe->calls, ElementsAre("Enter(Other)"));
  EXPECT_THAT(other.probe->calls, ElementsAre("Enter(RightHand)"));
}

// One way for a ball resting inside the zone to stop overlapping, and what the ball's own probe
// has recorded by the end.
struct LeaveCase {
  const char* name;
  std::function<void(TestWorld&, Ball&)> leave;
  Calls ballCalls;  // after the ball went away
};

class GoneInsideTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(GoneInsideTest, TheVolumeHearsTheExitOnceWhenTheColliderGoesAway) {
  TestWorld tw;
  TestTriggerProbe* zone = Zone(tw);
  Ball ball = MakeBall(tw, {0, 0, 0});
  // The ball rests at the zone's centre, so the enter is already on both lists before anything is
  // taken away.
  Steps(tw, 2);
  ASSERT_THAT(zone->calls, ElementsAre("Enter(Ball)"));
  ASSERT_THAT(ball.probe->calls, ElementsAre("Enter(Zone)"));
  // Tests false once the probe has been destroyed, so the check at the end is skipped for balls
  // that are gone, whose `ballCalls` are left empty.
  const zv::Ref<TestTriggerProbe> ballProbe(ball.probe);  // gone with a destroyed ball

  GetParam().leave(tw, ball);
  // Several steps, so that a second exit for the same pair would show as well as a missing one.
  Steps(tw, 5);
  EXPECT_THAT(zone->calls, ElementsAre("Enter(Ball)", "Exit(Ball)"));
  if (ballProbe) {
    EXPECT_EQ(ballProbe->calls, GetParam().ballCalls);
  }
}

// A ball whose own collider goes away gets no exit itself; the zone alone is told. With its body
// disabled the collider is still there, so both sides get one.
INSTANTIATE_TEST_SUITE_P(
    Ways, GoneInsideTest,
    ::testing::Values(
        LeaveCase{"ColliderDisabled",
                  [](TestWorld&, Ball& b) { b.collider->SetEnabled(false); },
                  {"Enter(Zone)"}},
        LeaveCase{"ObjectDeactivated",
                  [](TestWorld&, Ball& b) { b.object->SetActive(false); },
                  {"Enter(Zone)"}},
        LeaveCase{"ObjectDestroyed", [](TestWorld& tw, Ball& b) { tw->Destroy(b.object); }, {}},
        LeaveCase{"ObjectDestroyedAtOnce",
                  [](TestWorld& tw, Ball& b) { tw->DestroyImmediate(b.object); },
                  {}},
        LeaveCase{"ColliderDestroyed",
                  [](TestWorld& tw, Ball& b) { tw->Destroy(b.collider); },
                  {"Enter(Zone)"}},
        // Without its rigidbody the ball is a static collider: the pair no longer counts, and
        // both sides hear of that at the next step.
        LeaveCase{"RigidbodyDisabled",
                  [](TestWorld&, Ball& b) { b.body->SetEnabled(false); },
                  {"Enter(Zone)", "Exit(Zone)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldTest, TheExitComesAtOnceAndAColliderBackInsideEntersAgain) {
  TestWorld tw;
  TestTriggerProbe* zone = Zone(tw);
  Ball ball = MakeBall(tw, {0, 0, 0});
  Steps(tw, 1);
  // No step runs before the check below, so the exit has to be delivered within this call.
  ball.collider->SetEnabled(false);
  EXPECT_THAT(zone->calls, ElementsAre("Enter(Ball)", "Exit(Ball)")) << "from inside the disable";
  ball.collider->SetEnabled(true);
  // Coming back, unlike leaving, is noticed by a step, which finds the overlap afresh and reports
  // a second enter.
  Steps(tw, 1);
  EXPECT_THAT(zone->calls, ElementsAre("Enter(Ball)", "Exit(Ball)", "Enter(Ball)"));
  // Two enters in a row with no exit between them: the side whose collider was disabled is not
  // told that it left.
  EXPECT_THAT(ball.probe->calls, ElementsAre("Enter(Zone)", "Enter(Zone)"));
}

TEST(PhysicsWorldTest, AVolumeThatGoesAwayTellsTheBodiesInsideIt) {
  TestWorld tw;
  TestTriggerProbe* zone = Zone(tw);
  Ball a = MakeBall(tw, {-0.5f, 0, 0});
  // At z = 5 it is far from the zone, so it must hear nothing when the zone goes away.
  Ball b = MakeBall(tw, {0.5f, 0, 5});  // outside
  Steps(tw, 1);
  // Again without a step: the ball inside has its exit by the time this returns.
  zone->gameObject()->SetActive(false);
  EXPECT_THAT(a.probe->calls, ElementsAre("Enter(Zone)", "Exit(Zone)"));
  EXPECT_THAT(b.probe->calls, IsEmpty());
  EXPECT_THAT(zone->calls, ElementsAre("Enter(Ball)")) << "an inactive object hears nothing";
}

TEST(PhysicsWorldTest, ACallbackMayDestroyTheOtherObjectAtOnce) {
  TestWorld tw;
  TestTriggerProbe* zone = Zone(tw);
  // Destroying the ball inside its enter brings the zone's exit for it, and so this hook again
  // with `enter` false. The condition keeps that nested call from destroying the same object
  // twice.
  zone->hook = [&tw](TestTriggerProbe&, zv::Collider& other, bool enter) {
    if (enter) tw->DestroyImmediate(other.gameObject());
  };
  Ball ball = MakeBall(tw, {-3, 0, 0});
  ball.body->SetVelocity({5, 0, 0});
  // Starts 3 m behind the first ball, so it arrives about 30 steps later and shows that the
  // callbacks still work after the first destruction. It touches after 4.5 m, or 45 steps, within
  // the 60 run below.
  Ball second = MakeBall(tw, {-6, 0, 0});
  second.body->SetVelocity({5, 0, 0});
  Steps(tw, 60);
  // The zone heard of each ball coming in, and of its going the moment it destroyed it.
  EXPECT_THAT(zone->calls, ElementsAre("Enter(Ball)", "Exit(Ball)", "Enter(Ball)", "Exit(Ball)"));
  // Both balls are gone from the physics world with their bodies, and the one collider left is the
  // zone's box.
  EXPECT_EQ(zv::PhysicsWorld::Of(tw.world()).bodyCount(), 0u);
  EXPECT_EQ(zv::PhysicsWorld::Of(tw.world()).colliderCount(), 1u);
}

TEST(PhysicsWorldTest, ASceneFromContentReportsTriggersThroughItsFields) {
  TestWorld tw;
  // The same crossing as above, but with size, trigger flag, gravity and starting velocity all
  // read from the scene's fields and nothing set from code. With a radius of 0.25 the ball touches
  // at x = -1.25.
  tw.Load(R"([
    { "name": "Zone", "components": [
        { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
        { "type": "TestTriggerProbe" } ] },
    { "name": "Ball", "position": [-3, 0, 0], "components": [
        { "type": "SphereCollider", "radius": 0.25, "center": [0, 0, 0] },
        { "type": "Rigidbody", "useGravity": false, "velocity": [5, 0, 0] },
        { "type": "TestTriggerProbe" } ] }
  ])"_json);
  Steps(tw, 100);
  EXPECT_THAT(tw.Get<TestTriggerProbe>("Zone")->calls, ElementsAre("Enter(Ball)", "Exit(Ball)"));
  EXPECT_THAT(tw.Get<TestTriggerProbe>("Ball")->calls, ElementsAre("Enter(Zone)", "Exit(Zone)"));
}

// A character's foot: a small trigger sphere on a kinematic body, lowered into a box floor until
// its centre is deep inside, then lifted out. The floor hears one enter as the sphere touches it,
// nothing while the sphere is buried, and one exit once it is clear again, whichever collider
// came first.
class FootOnAFloorTest : public ::testing::TestWithParam<bool> {};

// The parameter is true when the foot is created before the floor.
TEST_P(FootOnAFloorTest, OneEnterOnTouchingAndOneExitOnLeaving) {
  constexpr float kRadius = 0.1f;
  TestWorld tw;
  zv::GameObject* foot = nullptr;
  // Fills in `foot` from outside the lambda, so that the same set-up can run on either side of the
  // floor's creation.
  auto makeFoot = [&] {
    foot = Object(tw, "Foot", {0, 0.5f, 0});
    foot->AddComponent<zv::SphereCollider>()->radius = kRadius;
    foot->GetComponent<zv::SphereCollider>()->isTrigger = true;
    foot->AddComponent<Rigidbody>()->isKinematic = true;
  };
  // Exactly one of the two conditional calls runs, so `foot` is set by the time its body is
  // fetched below.
  if (GetParam()) makeFoot();
  zv::GameObject* floor = Object(tw, "Floor", {0, -0.5f, 0});  // top at y = 0
  floor->AddComponent<zv::BoxCollider>()->size = {4, 1, 4};
  auto* probe = floor->AddComponent<TestTriggerProbe>();
  if (!GetParam()) makeFoot();
  auto* body = foot->GetComponent<Rigidbody>();

  // One move and one step, so the probe's list can be checked at each height.
  auto moveTo = [&](float y) {
    body->MovePosition({0, y, 0});
    Steps(tw, 1);
  };
  // The sphere touches at y = 0.1, where its centre is one radius above the floor, and is wholly
  // below the surface from y = -0.1 on. The descent goes on to about -0.45, so a floor that
  // noticed only its surface would report an exit on the way.
  for (float y = 0.5f; y > -0.45f; y -= 0.02f) {
    moveTo(y);
    // Within one move (0.02) of the touching height either answer is accepted, as rounding may
    // decide it. Outside that band the list must match exactly.
    if (y > kRadius + 0.02f) {
      EXPECT_THAT(probe->calls, IsEmpty()) << "at " << y;
    }
    if (y < kRadius - 0.02f) {
      EXPECT_THAT(probe->calls, ElementsAre("Enter(Foot)")) << "at " << y;
    }
  }
  // The way up mirrors the way down: still the single enter until the sphere is clear, then one
  // exit and no second enter.
  for (float y = -0.45f; y < 0.5f; y += 0.02f) {
    moveTo(y);
    if (y < kRadius - 0.02f) {
      EXPECT_THAT(probe->calls, ElementsAre("Enter(Foot)")) << "at " << y;
    }
    if (y > kRadius + 0.02f) {
      EXPECT_THAT(probe->calls, ElementsAre("Enter(Foot)", "Exit(Foot)")) << "at " << y;
    }
  }
  EXPECT_EQ(zv::PhysicsWorld::Of(tw.world()).triggerPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, FootOnAFloorTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FootFirst" : "FloorFirst"; });

}  // namespace
