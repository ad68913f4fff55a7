#include "platform/physics/PhysicsWorld.h"

// [SECTION] index
//   Conversions and filter groups
//   Bullet world, creation and teardown
//   Registration: rigidbodies and colliders
//   Placement: where a collider lives in Bullet
//   Bodies: shape, mass, settings, pose
//   Fixed step: sync, step, write back
//   Triggers
//   Queries

#include <algorithm>
#include <array>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Log.h"
#include "platform/engine/ScratchVector.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BodyBinding.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/CapsuleBoxCollision.h"
#include "platform/physics/internal/ColliderBinding.h"
#include "platform/physics/internal/PrimitiveRaycast.h"
#include "platform/reflect/LayerMask.h"

namespace zv {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] Filter groups

// What a Bullet object's user pointer points at.
enum ObjectKind : int { kOwnCollider = 1, kBodyObject = 2 };

// Collision filter groups: which kinds of object Bullet pairs up at all. Solid contacts need a
// dynamic body; trigger overlaps need a trigger and a rigidbody (dynamic or kinematic).
constexpr int kStatic = 1;         // static solid colliders
constexpr int kStaticTrigger = 2;  // static triggers
constexpr int kBody = 4;           // dynamic bodies
constexpr int kKinematic = 8;      // kinematic bodies
constexpr int kBodyTrigger = 16;   // triggers moving with a rigidbody
constexpr int kAllGroups = 31;

int MaskOf(int group) {
  switch (group) {
    case kStatic:
      return kBody | kBodyTrigger;
    case kStaticTrigger:
      return kBody | kKinematic | kBodyTrigger;
    case kBody:
      return kAllGroups;
    case kKinematic:
      return kStaticTrigger | kBody | kBodyTrigger;
    default:
      return kAllGroups;
  }
}

constexpr btScalar kFriction = 0.6;
constexpr double kMaxRayDistance = 1e7;
constexpr float kMinMass = 1e-7f;

// The pose of `t`'s local point `point` in the rotated, unscaled frame of its ancestor `root`,
// from the local transforms in between (so it does not drift while the root moves).
void RelativePose(const Transform* t, const Transform* root, glm::vec3 point, glm::vec3& position,
                  glm::quat& rotation) {
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  for (const Transform* at = t; at && at != root; at = at->parent()) {
    point = at->localPosition + at->localRotation * (at->localScale * point);
    q = at->localRotation * q;
  }
  position = root->lossyScale() * point;
  rotation = q;
}

bool IsIdentity(const glm::quat& q) {
  return std::abs(q.w) > 1.0f - 1e-6f;
}

ColliderBinding* Resolve(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == kOwnCollider) {
    return static_cast<ColliderBinding*>(object->getUserPointer());
  }
  if (object->getUserIndex() == kBodyObject) {
    const auto* b = static_cast<const BodyBinding*>(object->getUserPointer());
    if (!b->compound) return b->solids.empty() ? nullptr : b->solids.front();
    if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) {
      return b->solids[childIndex];
    }
  }
  return nullptr;
}

bool IsTriggerObject(const btCollisionObject* object) {
  return object->getUserIndex() == kOwnCollider &&
         static_cast<const ColliderBinding*>(object->getUserPointer())->isTrigger;
}

// Calls OnTriggerEnter / OnTriggerExit(other) on the active components of `self`'s object and of
// its rigidbody's object.
void Notify(Collider& self, Collider& other, bool enter) {
  ScratchVector<Ref<Component>> lists;  // a callback may end pairs and so notify again
  std::vector<Ref<Component>>& targets = lists.list();
  auto collect = [&targets](GameObject* o) {
    for (const auto& c : o->components()) {
      if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    }
  };
  collect(self.gameObject());
  if (Rigidbody* rb = self.attachedRigidbody(); rb && rb->gameObject() != self.gameObject()) {
    collect(rb->gameObject());
  }
  const Ref<Collider> otherRef(&other);
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!otherRef) return;
    // An object being torn down is already inactive although its components are not all
    // disabled yet: those hear nothing.
    if (!c || !c->isActiveAndEnabled() || !c->gameObject()->activeInHierarchy()) continue;
    if (enter) {
      c->OnTriggerEnter(other);
    } else {
      c->OnTriggerExit(other);
    }
  }
}

// The objects whose layers a ray cast read, with the layers as they were: a remembered answer
// holds only while they are the same. Too many to note and the answer is not remembered.
struct LayersRead {
  static constexpr int kMost = 12;
  void Note(const GameObject* o) {
    if (count == kMost) {
      overflow = true;
      return;
    }
    objects[count] = o;
    layers[count] = o->layer;
    ++count;
  }
  [[nodiscard]] bool Unchanged() const {
    for (int i = 0; i < count; ++i) {
      if (objects[i]->layer != layers[i]) return false;
    }
    return true;
  }
  std::array<const GameObject*, kMost> objects{};
  std::array<int, kMost> layers{};
  int count = 0;
  bool overflow = false;
};

// The nearest accepted hit of a ray: filters by layer and trigger flag per collider, also for the
// child shapes of a body.
struct NearestHit : btCollisionWorld::RayResultCallback {
  NearestHit(LayerMask mask, bool triggers) : mask(mask), triggers(triggers) {
    m_collisionFilterGroup = kAllGroups;
    m_collisionFilterMask = kAllGroups;
  }

  bool Accepts(const ColliderBinding* c) const {
    if (!c || (!triggers && c->isTrigger)) return false;
    const GameObject* o = c->owner->gameObject();
    if (read) read->Note(o);
    return mask.Contains(o->layer);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kOwnCollider) return Accepts(Resolve(object, -1));
    if (object->getUserIndex() != kBodyObject) return false;
    // A body none of whose colliders the ray may hit is left out before its shapes are tested.
    const auto* b = static_cast<const BodyBinding*>(object->getUserPointer());
    return std::any_of(b->solids.begin(), b->solids.end(),
                       [this](const ColliderBinding* c) { return Accepts(c); });
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderBinding* c = Resolve(r.m_collisionObject, child);
    if (!Accepts(c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    collider = c;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  LayerMask mask;
  bool triggers;
  LayersRead* read = nullptr;  // the objects whose layer the answer depends on, when asked
  const ColliderBinding* collider = nullptr;
  btVector3 normal{0, 0, 0};
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Bullet world, creation and teardown

namespace {

// Pools sized for the game's scenes (a room of a few hundred colliders, most of them static):
// Bullet's defaults of 4,096 each fill megabytes at every level start. Past a pool's end Bullet
// allocates from the heap, so a bigger scene still works.
constexpr int kManifoldPool = 256;
constexpr int kAlgorithmPool = 256;

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
  return info;
}

}  // namespace

namespace {

// The rigidbody a Bullet object moves with, or nullptr for a static one.
const BodyBinding* BodyOf(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object->getUserIndex() == kBodyObject) {
    return static_cast<const BodyBinding*>(object->getUserPointer());
  }
  if (object->getUserIndex() == kOwnCollider) {
    return static_cast<const ColliderBinding*>(object->getUserPointer())->body;
  }
  return nullptr;
}

// Which objects the broadphase pairs up: those whose filter groups meet, except the parts of one
// rigidbody (its solid shape and the triggers it carries, which never count against each other).
// A pair left out here costs nothing at each step.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
      return false;
    }
    const BodyBinding* body = BodyOf(a);
    return !body || body != BodyOf(b);
  }
};

}  // namespace

struct PhysicsWorld::Bullet {
  Bullet() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // Spheres against boxes (the feet's trigger spheres on the floor and the furniture) take the
    // direct sphere-box test rather than the general convex one.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    // Capsules against boxes (characters on the floor and against furniture): the direct
    // segment-box test.
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE,
                                           &capsuleBox);
  }
  Bullet(const Bullet&) = delete;
  Bullet& operator=(const Bullet&) = delete;

  btDefaultCollisionConfiguration config{PoolSizes()};
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
  btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
  CapsuleBoxCollision::CreateFunc capsuleBox;
  PairFilter pairFilter;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// Ray casts remembered with what their answers depend on: the world as ray casts see it (every
// change counted in queryVersion_) and the layers of the objects each one looked at. A figure
// standing still probes the same ground, and a camera standing still tries the same views, frame
// after frame.
struct PhysicsWorld::RayMemo {
  struct Entry {
    uint64_t version = 0;  // 0: empty
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
    float maxDistance = 0.0f;
    uint32_t mask = 0;
    bool triggers = false;
    bool found = false;
    RaycastHit hit;
    LayersRead read;
  };
  static constexpr int kEntries = 16;
  std::array<Entry, kEntries> entries;
  int next = 0;                        // the entry the next new answer replaces
  std::vector<btTransform> stepPoses;  // each body's pose after the last step, by index
};

namespace {

// The world Of was last asked about and its physics: Of runs at every ray cast, and the system
// lookup hashes a type name each time. Every physics world forgets it when made (a world may get
// a newer one) and when destroyed, so it never outlives what it points at.
const World* gAskedWorld = nullptr;
PhysicsWorld* gAskedPhysics = nullptr;

}  // namespace

PhysicsWorld::PhysicsWorld() : bullet_(std::make_unique<Bullet>()) {
  gAskedWorld = nullptr;
  gAskedPhysics = nullptr;
  bullet_->world.setGravity(Bt(gravity_));
  // Static objects are moved only by SyncTransforms, which updates their bounds itself.
  bullet_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  if (gAskedPhysics == this) {
    gAskedWorld = nullptr;
    gAskedPhysics = nullptr;
  }
  // Normally every component has left by now (objects go before systems); whatever is left is
  // cut loose without callbacks.
  for (auto& c : colliders_) {
    if (c->object) bullet_->world.removeCollisionObject(c->object.get());
    c->owner->binding_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) bullet_->world.removeRigidBody(b->body.get());
    b->owner->binding_ = nullptr;
  }
  bodies_.clear();
  colliders_.clear();
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (&world == gAskedWorld) return *gAskedPhysics;
  PhysicsWorld* p = world.GetSystem<PhysicsWorld>();
  ZV_ASSERT(p != nullptr);
  gAskedWorld = &world;
  gAskedPhysics = p;
  return *p;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  gravity_ = g;
  // Bodies with useGravity false carry BT_DISABLE_WORLD_GRAVITY and keep zero.
  bullet_->world.setGravity(Bt(g));
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
  return bullet_->world;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Registration: rigidbodies and colliders

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
  if (rb.binding_) return;
  auto owned = std::make_unique<BodyBinding>();
  BodyBinding& b = *owned;
  b.owner = &rb;
  b.serial = nextSerial_++;
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0, nullptr, b.compound.get());
  info.m_friction = kFriction;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserIndex(kBodyObject);
  b.body->setUserPointer(&b);
  b.syncedPosition = rb.transform()->position();
  b.syncedRotation = rb.transform()->rotation();
  rb.binding_ = &b;
  ++bodyChanges_;
  bodies_.push_back(std::move(owned));

  // Colliders already in the world below it move over to it.
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>()) {
    if (c->binding_) Rehome(*c->binding_);
  }
  ApplySettings(b);
  RebuildBody(b);
  AddToWorld(b);
  b.body->setLinearVelocity(Bt(rb.velocity_));
  b.body->setAngularVelocity(Bt(rb.angularVelocity_));
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb, bool replace) {
  BodyBinding* b = rb.binding_;
  if (!b) return;
  rb.velocity_ = Glm(b->body->getLinearVelocity());
  rb.angularVelocity_ = Glm(b->body->getAngularVelocity());
  if (b->inWorld) RemoveFromWorld(*b);
  std::vector<ColliderBinding*> members = b->solids;
  members.insert(members.end(), b->triggers.begin(), b->triggers.end());
  for (ColliderBinding* c : members) Unplace(*c, false);
  rb.binding_ = nullptr;
  ++bodyChanges_;
  auto pos =
      std::find_if(bodies_.begin(), bodies_.end(), [b](const auto& p) { return p.get() == b; });
  std::unique_ptr<BodyBinding> owned = std::move(*pos);
  bodies_.erase(pos);
  // Its colliders become static, or join a rigidbody further up.
  if (replace) {
    for (ColliderBinding* c : members) Place(*c);
  }
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.binding_) return;
  auto owned = std::make_unique<ColliderBinding>();
  owned->owner = &collider;
  owned->serial = nextSerial_++;
  collider.binding_ = owned.get();
  colliders_.push_back(std::move(owned));
  Place(*collider.binding_);
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool quiet) {
  ColliderBinding* c = collider.binding_;
  if (!c) return;
  Unplace(*c, true);
  collider.binding_ = nullptr;
  auto pos = std::find_if(colliders_.begin(), colliders_.end(),
                          [c](const auto& p) { return p.get() == c; });
  std::unique_ptr<ColliderBinding> owned = std::move(*pos);
  colliders_.erase(pos);
  EndPairsOf(*owned, quiet);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Placement: where a collider lives in Bullet

BodyBinding* PhysicsWorld::NearestBody(const Collider& collider) const {
  ColliderBinding* c = collider.binding_;
  const uint64_t hierarchy = collider.world().hierarchyVersion();
  if (c && c->bodySearchChanges == bodyChanges_) {
    if (c->bodySearchHierarchy == hierarchy) return c->bodySearchFound;
    // Something moved somewhere in the world; the answer holds if this collider's parents did not.
    const std::vector<const Transform*>& chain = c->bodySearchChain;
    size_t i = 0;
    const Transform* t = collider.transform();
    for (; t && i < chain.size() && chain[i] == t; t = t->parent()) ++i;
    if (!t && i == chain.size()) {
      c->bodySearchHierarchy = hierarchy;
      return c->bodySearchFound;
    }
  }
  BodyBinding* found = nullptr;
  if (c) c->bodySearchChain.clear();
  for (const Transform* t = collider.transform(); t; t = t->parent()) {
    if (c) c->bodySearchChain.push_back(t);
    if (found) continue;
    for (const auto& comp : t->gameObject()->components()) {
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->binding_) {
        found = rb->binding_;
        break;
      }
    }
  }
  if (c) {
    c->bodySearchChanges = bodyChanges_;
    c->bodySearchHierarchy = hierarchy;
    c->bodySearchFound = found;
  }
  return found;
}

void PhysicsWorld::BuildShape(ColliderBinding& c) {
  const Collider& owner = *c.owner;
  const ColliderShape desc = owner.Shape();
  const glm::vec3 scale = owner.transform()->lossyScale();
  const bool convexOnly = c.body != nullptr;
  if (c.built.shape && desc == c.desc && scale == c.scale && owner.center == c.center &&
      convexOnly == c.convexOnly) {
    return;
  }
  c.desc = desc;
  c.scale = scale;
  c.center = owner.center;
  c.convexOnly = convexOnly;
  c.built = ShapeBuilder::Build(desc, scale, convexOnly, owner.gameObject()->Path());
}

void PhysicsWorld::Place(ColliderBinding& c) {
  ++queryVersion_;
  c.isTrigger = c.owner->isTrigger;
  c.body = NearestBody(*c.owner);
  BuildShape(c);
  if (c.body && !c.isTrigger) {
    c.body->solids.push_back(&c);
    RebuildBody(*c.body);
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.built.shape.get());
  object->setUserIndex(kOwnCollider);
  object->setUserPointer(&c);
  object->setFriction(kFriction);
  int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  int group = c.isTrigger ? kStaticTrigger : kStatic;
  if (c.body) {
    // A trigger moving with a body: kinematic in Bullet's eyes, never paired with its own body.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    group = kBodyTrigger;
    object->setIgnoreCollisionCheck(c.body->body.get(), true);
    c.body->triggers.push_back(&c);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  object->setCollisionFlags(flags);
  c.object = std::move(object);
  PlaceObject(c, true);
  bullet_->world.addCollisionObject(c.object.get(), group, MaskOf(group));
  // Moving triggers stay awake so Bullet refreshes their bounds; static objects sleep, so only
  // SyncTransforms moves their bounds.
  c.object->forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::Unplace(ColliderBinding& c, bool rebuildBody) {
  ++queryVersion_;
  if (c.object) {
    bullet_->world.removeCollisionObject(c.object.get());
    c.object.reset();
    if (c.body) std::erase(c.body->triggers, &c);
  } else if (c.body) {
    std::erase(c.body->solids, &c);
    if (rebuildBody) RebuildBody(*c.body);
  }
  c.body = nullptr;
}

void PhysicsWorld::Rehome(ColliderBinding& c) {
  const bool placed = c.object || c.body;
  if (placed && NearestBody(*c.owner) == c.body && c.owner->isTrigger == c.isTrigger) return;
  Unplace(c, true);
  Place(c);
}

void PhysicsWorld::PlaceObject(ColliderBinding& c, bool force, bool sizeBounds) {
  const Transform* t = c.owner->transform();
  const glm::vec3 p = t->position();
  const glm::quat q = t->rotation();
  if (!force && p == c.syncedPosition && q == c.syncedRotation) return;
  ++queryVersion_;
  c.syncedPosition = p;
  c.syncedRotation = q;
  const btTransform pose(Bt(q), Bt(p + q * (c.center * c.scale)));
  c.object->setWorldTransform(pose);
  c.object->setInterpolationWorldTransform(pose);
  if (sizeBounds && c.object->getBroadphaseHandle()) {
    bullet_->world.updateSingleAabb(c.object.get());
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Bodies: shape, mass, settings, pose

void PhysicsWorld::RebuildBody(BodyBinding& b) {
  ++queryVersion_;
  const bool wasInWorld = b.inWorld;
  if (wasInWorld) RemoveFromWorld(b);
  const Transform* root = b.owner->transform();

  float totalVolume = 0.0f;
  glm::vec3 weighted(0.0f);
  for (ColliderBinding* c : b.solids) {
    RelativePose(c->owner->transform(), root, c->center, c->syncedPosition, c->syncedRotation);
    const float v = std::max(c->built.volume, 1e-9f);
    weighted += c->syncedPosition * v;
    totalVolume += v;
  }
  if (b.solids.size() == 1 && IsIdentity(b.solids.front()->syncedRotation)) {
    // One collider, not turned: its own shape, with the centre of mass at its centre.
    b.centerOfMass = b.solids.front()->syncedPosition;
    b.body->setCollisionShape(b.solids.front()->built.shape.get());
    b.compound.reset();
  } else {
    b.centerOfMass = totalVolume > 0.0f ? weighted / totalVolume : glm::vec3(0.0f);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (ColliderBinding* c : b.solids) {
      compound->addChildShape(
          btTransform(Bt(c->syncedRotation), Bt(c->syncedPosition - b.centerOfMass)),
          c->built.shape.get());
    }
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);  // the old one goes only now the body no longer uses it
  }
  ApplyMass(b);
  b.syncedPosition = root->position();
  b.syncedRotation = root->rotation();
  SetBodyPose(b, b.syncedPosition, b.syncedRotation, true);
  if (wasInWorld) AddToWorld(b);
}

void PhysicsWorld::ApplyMass(BodyBinding& b) {
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags();
  if (b.isKinematic) {
    body.setMassProps(0.0, btVector3(0, 0, 0));
    // setMassProps marks a massless body static; a kinematic one must not be.
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = body.getCollisionShape();
    const bool empty = shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
                       (shape->isCompound() &&
                        static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 0);
    if (empty) {
      // No collider: spin like a solid ball of 0.5 m radius.
      inertia = btVector3(1, 1, 1) * (0.1 * b.mass);
    } else {
      shape->calculateLocalInertia(b.mass, inertia);
    }
    body.setMassProps(b.mass, inertia);
    flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
}

void PhysicsWorld::ApplySettings(BodyBinding& b) {
  const Rigidbody& rb = *b.owner;
  btRigidBody& body = *b.body;
  const float mass = std::max(rb.mass, kMinMass);
  if (rb.isKinematic != b.isKinematic) {
    // Kinematic bodies sit in another filter group: out of the world and back.
    const bool wasInWorld = b.inWorld;
    if (wasInWorld) RemoveFromWorld(b);
    b.isKinematic = rb.isKinematic;
    b.mass = mass;
    ApplyMass(b);
    if (wasInWorld) AddToWorld(b);
  } else if (mass != b.mass) {
    b.mass = mass;
    ApplyMass(b);
  }
  if (rb.useGravity != b.useGravity ||
      body.getGravity() != (b.useGravity ? Bt(gravity_) : btVector3(0, 0, 0))) {
    b.useGravity = rb.useGravity;
    if (b.useGravity) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(Bt(gravity_));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    using C = RigidbodyConstraints;
    auto free = [&](C flag) { return HasAll(b.constraints, flag) ? 0.0 : 1.0; };
    const btVector3 linear(free(C::FreezePositionX), free(C::FreezePositionY),
                           free(C::FreezePositionZ));
    const btVector3 angular(free(C::FreezeRotationX), free(C::FreezeRotationY),
                            free(C::FreezeRotationZ));
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    // Bullet keeps (1 - damping)^t of the velocity after t seconds.
    body.setDamping(1.0 - std::exp(-std::max(0.0, static_cast<double>(b.drag))),
                    1.0 - std::exp(-std::max(0.0, static_cast<double>(b.angularDrag))));
  }
}

void PhysicsWorld::AddToWorld(BodyBinding& b) {
  if (b.inWorld) return;
  ++queryVersion_;
  const int group = b.isKinematic ? kKinematic : kBody;
  bullet_->world.addRigidBody(b.body.get(), group, MaskOf(group));
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  if (!b.useGravity) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(BodyBinding& b) {
  if (!b.inWorld) return;
  ++queryVersion_;
  bullet_->world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::SetBodyPose(BodyBinding& b, const glm::vec3& position, const glm::quat& rotation,
                               bool teleport) {
  ++queryVersion_;
  const btTransform pose(Bt(rotation), Bt(position + rotation * b.centerOfMass));
  b.body->setWorldTransform(pose);
  // A kinematic body's velocity comes from the step between its last and its new pose; a
  // teleport leaves no such step.
  if (teleport) b.body->setInterpolationWorldTransform(pose);
  if (!b.inWorld) return;
  bullet_->world.updateSingleAabb(b.body.get());
  if (teleport) {
    // Contacts cached at the old place would pull the body back towards it on the next step.
    bullet_->world.getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                       &bullet_->dispatcher);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Fixed step: sync, step, write back

void PhysicsWorld::FixedStep(World& world, double dt) {
  SyncTransforms(!btFuzzyZero(dt));      // Bullet skips a step of (next to) no time
  bullet_->world.stepSimulation(dt, 0);  // no substeps: one step of exactly dt
  NoteStepMoves();
  WriteBack();
  DetectTriggers();
}

void PhysicsWorld::SyncTransforms() {
  SyncTransforms(false);
}

void PhysicsWorld::SyncTransforms(bool stepFollows) {
  // Colliders: the trigger flag, the rigidbody they belong to, the shape.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderBinding& c = *colliders_[i];
    const Collider& owner = *c.owner;
    const bool unplaced = !c.object && !c.body;
    if (unplaced || owner.isTrigger != c.isTrigger || NearestBody(owner) != c.body ||
        owner.Shape() != c.desc || owner.center != c.center ||
        owner.transform()->lossyScale() != c.scale) {
      Unplace(c, true);
      Place(c);
    } else if (c.body && !c.object) {
      glm::vec3 p;
      glm::quat q;
      RelativePose(owner.transform(), c.body->owner->transform(), c.center, p, q);
      if (p != c.syncedPosition || q != c.syncedRotation) RebuildBody(*c.body);
    }
  }
  // Bodies: fields, pending moves, poses set by hand.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyBinding& b = *bodies_[i];
    Rigidbody& rb = *b.owner;
    ApplySettings(b);
    Transform* t = rb.transform();
    if (rb.movePosition_ || rb.moveRotation_) {
      t->SetPositionAndRotation(rb.movePosition_.value_or(t->position()),
                                rb.moveRotation_.value_or(t->rotation()));
      rb.movePosition_.reset();
      rb.moveRotation_.reset();
    }
    const glm::vec3 p = t->position();
    const glm::quat q = t->rotation();
    if (p != b.syncedPosition || q != b.syncedRotation) {
      b.syncedPosition = p;
      b.syncedRotation = q;
      SetBodyPose(b, p, q, !b.isKinematic);
    }
  }
  // Colliders of their own: static ones moved by hand, triggers that follow a body. A step sizes
  // the bounds of the triggers itself, first thing (they never sleep), so they are left to it.
  for (auto& c : colliders_) {
    if (c->object) PlaceObject(*c, false, !(stepFollows && c->body));
  }
}

void PhysicsWorld::WriteBack() {
  for (auto& owned : bodies_) {
    BodyBinding& b = *owned;
    if (b.isKinematic || !b.inWorld) continue;
    const btTransform& pose = b.body->getWorldTransform();
    const glm::quat q = Glm(pose.getRotation());
    Transform* t = b.owner->transform();
    t->SetPositionAndRotation(Glm(pose.getOrigin()) - q * b.centerOfMass, q);
    // Read back, so rounding never looks like a move by hand at the next step.
    b.syncedPosition = t->position();
    b.syncedRotation = t->rotation();
  }
  for (auto& c : colliders_) {
    if (c->object && c->body) PlaceObject(*c, false);
  }
  // Bullet sizes moving bounds before it integrates; queries until the next step want them
  // around the new poses. Only dynamic bodies moved in the step: the triggers that follow them
  // were sized as they were placed, and nothing else moves. (In the world's order, as Bullet's
  // own pass over every awake object would.)
  const btCollisionObjectArray& objects = bullet_->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    if (o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject()) {
      bullet_->world.updateSingleAabb(o);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Triggers

void PhysicsWorld::CurrentOverlaps(std::vector<Pair>& out) const {
  out.clear();
  const btCollisionDispatcher& dispatcher = bullet_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > 0) continue;
      // On a body of several colliders, the contact's index names the child shape.
      ColliderBinding* a = Resolve(o0, pt.m_index0);
      ColliderBinding* b = Resolve(o1, pt.m_index1);
      if (!a || !b || a == b || (a->body && a->body == b->body)) continue;
      if (a->serial > b->serial) std::swap(a, b);
      out.push_back(Pair{a, b, a->serial, b->serial, false});
    }
  }
  auto key = [](const Pair& p) { return std::pair(p.serialA, p.serialB); };
  std::sort(out.begin(), out.end(), [&](const Pair& x, const Pair& y) { return key(x) < key(y); });
  out.erase(std::unique(out.begin(), out.end(),
                        [&](const Pair& x, const Pair& y) { return key(x) == key(y); }),
            out.end());
}

void PhysicsWorld::DetectTriggers() {
  // The lists keep their storage from step to step (moved out while in use, so a step run from
  // a callback gets lists of its own).
  std::vector<Pair> now = std::move(overlapScratch_);
  CurrentOverlaps(now);
  std::vector<TriggerEvent> exits = std::move(exitScratch_);
  std::vector<TriggerEvent> enters = std::move(enterScratch_);
  exits.clear();
  enters.clear();
  auto key = [](const Pair& p) { return std::pair(p.serialA, p.serialB); };
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < now.size()) {
    if (j == now.size() || (i < pairs_.size() && key(pairs_[i]) < key(now[j]))) {
      const Pair& p = pairs_[i++];
      if (p.announced) exits.push_back({p.a->owner, p.b->owner, p.serialA, p.serialB});
    } else if (i == pairs_.size() || key(now[j]) < key(pairs_[i])) {
      const Pair& p = now[j++];
      enters.push_back({p.a->owner, p.b->owner, p.serialA, p.serialB});
    } else {
      now[j].announced = pairs_[i].announced;
      if (!now[j].announced) {
        enters.push_back({now[j].a->owner, now[j].b->owner, now[j].serialA, now[j].serialB});
      }
      ++i;
      ++j;
    }
  }
  std::swap(pairs_, now);
  overlapScratch_ = std::move(now);

  // Callbacks may change anything, pairs_ included: every event is looked up again.
  auto find = [this](const TriggerEvent& e) -> Pair* {
    for (Pair& p : pairs_) {
      if (p.serialA == e.serialA && p.serialB == e.serialB) return &p;
    }
    return nullptr;
  };
  for (const TriggerEvent& e : exits) {
    if (e.a && e.b) Notify(*e.a, *e.b, false);
    if (e.a && e.b) Notify(*e.b, *e.a, false);
  }
  for (const TriggerEvent& e : enters) {
    Pair* p = find(e);
    if (!p || p->announced || !e.a || !e.b) continue;
    p->announced = true;
    Notify(*e.a, *e.b, true);
    if (find(e) && e.a && e.b) Notify(*e.b, *e.a, true);
  }
  exitScratch_ = std::move(exits);
  enterScratch_ = std::move(enters);
}

void PhysicsWorld::EndPairsOf(ColliderBinding& c, bool quiet) {
  std::vector<Ref<Collider>> others;
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.a != &c && p.b != &c) return false;
    if (p.announced) others.emplace_back((p.a == &c ? p.b : p.a)->owner);
    return true;
  });
  if (quiet) return;
  const Ref<Collider> self(c.owner);
  for (const Ref<Collider>& other : others) {
    if (self && other) Notify(*other, *self, false);
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Queries

namespace {

// Walks the broadphase along a ray, as Bullet's own ray test does, and tests each object the
// ray may hit: boxes and spheres in closed form, every other shape (capsules, hulls, triangle
// meshes, bodies of several colliders) by Bullet's test.
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(const btVector3& from, const btVector3& to, NearestHit& result)
      : from(from),
        to(to),
        fromPose(btQuaternion::getIdentity(), from),
        toPose(btQuaternion::getIdentity(), to),
        result(result) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1 : 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == btScalar(0)) return false;  // nothing can come nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    btScalar fraction = 0;
    btVector3 normal;
    switch (PrimitiveRaycast::Cast(*shape, object->getWorldTransform(), from, to,
                                   result.m_closestHitFraction, fraction, normal)) {
      case PrimitiveRaycast::Result::kHit: {
        btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
        result.addSingleResult(hit, true);
        break;
      }
      case PrimitiveRaycast::Result::kMiss:
        break;
      case PrimitiveRaycast::Result::kNotHandled:
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape,
                                        object->getWorldTransform(), result);
        break;
    }
    return true;
  }

  btVector3 from, to;
  btTransform fromPose, toPose;
  NearestHit& result;
};

}  // namespace

void PhysicsWorld::NoteStepMoves() {
  // Bullet's step moves the dynamic bodies; any that moved changes what rays see.
  if (!rayMemo_) return;  // no ray cast yet
  std::vector<btTransform>& poses = rayMemo_->stepPoses;
  if (poses.size() != bodies_.size()) {
    poses.resize(bodies_.size());
    ++queryVersion_;
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    const btTransform& now = bodies_[i]->body->getWorldTransform();
    if (!(now == poses[i])) {
      poses[i] = now;
      ++queryVersion_;
    }
  }
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction q, RaycastHit* hit) const {
  const double length = glm::length(glm::dvec3(ray.direction));
  if (!(length > 0.0) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
  const double distance = std::min<double>(maxDistance, kMaxRayDistance);
  const glm::dvec3 dir = glm::dvec3(ray.direction) / length;
  const btVector3 from = Bt(ray.origin);
  const btVector3 to = from + btVector3(dir.x, dir.y, dir.z) * distance;
  const bool triggers = q == QueryTriggerInteraction::Collide ||
                        (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
  if (!rayMemo_) rayMemo_ = std::make_unique<RayMemo>();
  RayMemo& memo = *rayMemo_;
  for (const RayMemo::Entry& e : memo.entries) {
    if (e.version == queryVersion_ && e.origin == ray.origin && e.direction == ray.direction &&
        e.maxDistance == maxDistance && e.mask == mask.bits && e.triggers == triggers &&
        e.read.Unchanged()) {
      if (e.found && hit) *hit = e.hit;
      return e.found;
    }
  }
  // The answer is worked out into the entry it replaces, which holds only once it is complete.
  RayMemo::Entry& e = memo.entries[memo.next];
  memo.next = (memo.next + 1) % RayMemo::kEntries;
  e.version = 0;
  e.read.count = 0;
  e.read.overflow = false;
  NearestHit result(mask, triggers);
  result.read = &e.read;
  RayWalk walk(from, to, result);
  bullet_->broadphase.rayTest(from, to, walk);
  e.found = result.collider != nullptr;
  if (e.found) {
    const btScalar f = result.m_closestHitFraction;
    e.hit.point = Glm(from.lerp(to, f));
    e.hit.normal = Glm(result.normal.fuzzyZero() ? -btVector3(dir.x, dir.y, dir.z)
                                                 : result.normal.normalized());
    e.hit.distance = static_cast<float>(f * distance);
    e.hit.collider = result.collider->owner;
    if (hit) *hit = e.hit;
  }
  if (!e.read.overflow) {
    e.version = queryVersion_;
    e.origin = ray.origin;
    e.direction = ray.direction;
    e.maxDistance = maxDistance;
    e.mask = mask.bits;
    e.triggers = triggers;
  }
  return result.collider != nullptr;
}

}  // namespace zv

ZV_REGISTER_SYSTEM(zv::PhysicsWorld, kPhysics);
