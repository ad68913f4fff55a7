// Physics: (a) one physics step of 30 capsule characters walking on a floor, through
// zv::PhysicsWorld::FixedStep (transform sync, the Bullet step, write back, trigger scan), against
// the same scene built and stepped with raw Bullet calls (the step and reading the poses back);
// (b) one ray cast through zv::Physics::Raycast, against btCollisionWorld::rayTest with Bullet's
// ClosestRayResultCallback on the same Bullet world; also a few rays cast again and again with
// nothing moving (answered from memory, as a still figure's ground probe is).

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kCharacters = 30;
constexpr double kStep = 0.02;
constexpr float kRadius = 0.3f;
constexpr float kHeight = 1.8f;

// Where character i stands at the start: a 6 x 5 grid, 2 m apart.
glm::vec3 Start(int i) {
  const int column = i % 6;
  const int row = i / 6;
  return {static_cast<float>(column) * 2.0f - 5.0f, 0.0f, static_cast<float>(row) * 2.0f - 4.0f};
}

// The walking velocity of character i at step n: round in slow circles, each on its own phase.
glm::vec3 Walk(int i, long long n) {
  const float phase = 0.05f * static_cast<float>(n) + static_cast<float>(i);
  return {1.5f * std::cos(phase), 0.0f, 1.5f * std::sin(phase)};
}

// The characters' scene in a zv::World: a 40 m floor and 30 upright capsules, feet at y = 0.
struct EngineScene {
  EngineScene() {
    zv::log::SetStdoutEnabled(false);
    world = std::make_unique<zv::World>();
    zv::GameObject* floor = world->CreateGameObject("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<zv::BoxCollider>()->size = {40, 1, 40};
    for (int i = 0; i < kCharacters; ++i) {
      zv::GameObject* o = world->CreateGameObject("Student");
      o->transform()->SetPosition(Start(i));
      auto* capsule = o->AddComponent<zv::CapsuleCollider>();
      capsule->radius = kRadius;
      capsule->height = kHeight;
      capsule->center = {0, kHeight / 2, 0};
      auto* rb = o->AddComponent<zv::Rigidbody>();
      rb->mass = 60;
      rb->constraints = zv::RigidbodyConstraints::FreezeRotation;
      bodies.push_back(rb);
    }
    physics = &zv::PhysicsWorld::Of(*world);
    physics->FixedStep(*world, kStep);  // settle the fields and shapes
  }

  std::unique_ptr<zv::World> world;
  zv::PhysicsWorld* physics = nullptr;
  std::vector<zv::Rigidbody*> bodies;
};

// The same scene with raw Bullet: a static floor object and 30 capsule bodies, rotation locked.
struct RawScene {
  RawScene() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(btVector3(0, -9.81, 0));
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5, 0)));
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    floor.setFriction(0.6);
    world.addCollisionObject(&floor);
    for (int i = 0; i < kCharacters; ++i) {
      const glm::vec3 p = Start(i);
      btVector3 inertia;
      capsule.calculateLocalInertia(60, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(60, nullptr, &capsule, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y + kHeight / 2, p.z));
      info.m_friction = 0.6;
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(btVector3(0, 0, 0));
      body->forceActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
    world.stepSimulation(kStep, 0);
  }
  ~RawScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btBoxShape floorShape{btVector3(20, 0.5, 20)};
  btCollisionObject floor;
  btCapsuleShape capsule{kRadius, kHeight - 2 * kRadius};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

void BM_PhysicsStep_PhysicsWorld(benchmark::State& state) {
  EngineScene scene;
  long long n = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCharacters; ++i) {
      zv::Rigidbody* rb = scene.bodies[i];
      const glm::vec3 walk = Walk(i, n);
      rb->SetVelocity({walk.x, rb->velocity().y, walk.z});
    }
    scene.physics->FixedStep(*scene.world, kStep);
    benchmark::DoNotOptimize(scene.bodies[0]->transform()->localPosition);
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bodies"] = kCharacters;
}

void BM_PhysicsStep_RawBullet(benchmark::State& state) {
  RawScene scene;
  std::vector<glm::vec3> poses(kCharacters);
  long long n = 0;
  for (auto _ : state) {
    for (int i = 0; i < kCharacters; ++i) {
      btRigidBody& body = *scene.bodies[i];
      const glm::vec3 walk = Walk(i, n);
      body.setLinearVelocity(btVector3(walk.x, body.getLinearVelocity().y(), walk.z));
    }
    scene.world.stepSimulation(kStep, 0);
    // A game reads the poses back too.
    for (int i = 0; i < kCharacters; ++i) {
      const btVector3& p = scene.bodies[i]->getWorldTransform().getOrigin();
      poses[i] = {static_cast<float>(p.x()), static_cast<float>(p.y() - kHeight / 2),
                  static_cast<float>(p.z())};
    }
    benchmark::DoNotOptimize(poses.data());
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["bodies"] = kCharacters;
}

// Rays down from above the characters' heads, half of them hitting a character, half the floor.
std::vector<zv::Ray> Rays() {
  std::vector<zv::Ray> rays;
  for (int i = 0; i < 64; ++i) {
    const glm::vec3 p = Start(i % kCharacters) + glm::vec3(i < 32 ? 0.0f : 1.0f, 5.0f, 0.0f);
    rays.push_back(zv::Ray{p, {0, -1, 0}});
  }
  return rays;
}

// Casts `rays` in turn through the engine, one a benchmark iteration.
void CastInTurn(benchmark::State& state, const std::vector<zv::Ray>& rays) {
  size_t k = 0;
  int hits = 0;
  for (auto _ : state) {
    zv::RaycastHit hit;
    hits += zv::Physics::Raycast(rays[k], hit, 100.0f) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
    k = (k + 1) % rays.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Raycast_Physics(benchmark::State& state) {
  EngineScene scene;
  CastInTurn(state, Rays());
}

void BM_Raycast_PhysicsAgain(benchmark::State& state) {
  EngineScene scene;
  const std::vector<zv::Ray> all = Rays();
  CastInTurn(state, {all.begin(), all.begin() + 4});  // one figure's probe
}

void BM_Raycast_RawRayTest(benchmark::State& state) {
  EngineScene scene;  // the same Bullet world, queried directly
  const btCollisionWorld& world = scene.physics->bulletWorld();
  const std::vector<zv::Ray> rays = Rays();
  size_t k = 0;
  int hits = 0;
  for (auto _ : state) {
    const zv::Ray& r = rays[k];
    const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
    const btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * 100.0;
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    result.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;  // see every filter group
    world.rayTest(from, to, result);
    hits += result.hasHit() ? 1 : 0;
    benchmark::DoNotOptimize(result.m_hitPointWorld);
    k = (k + 1) % rays.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_PhysicsStep_PhysicsWorld)->MinTime(0.2);
BENCHMARK(BM_PhysicsStep_RawBullet)->MinTime(0.2);
BENCHMARK(BM_Raycast_Physics)->MinTime(0.2);
BENCHMARK(BM_Raycast_PhysicsAgain)->MinTime(0.2);
BENCHMARK(BM_Raycast_RawRayTest)->MinTime(0.2);

}  // namespace
