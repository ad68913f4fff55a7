#include "platform/engine/World.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/reflect/Registry.h"

namespace zv {
namespace {
World* gCurrent = nullptr;
// Catch-up cap: a long frame runs at most this many fixed steps and drops the rest, so a stall
// never turns into a spiral of ever longer frames.
constexpr int kMaxFixedStepsPerFrame = 8;
// Systems without a slot run after every slotted one.
constexpr int kUnslotted = std::numeric_limits<int>::max();

struct SystemEntry {
  std::type_index type;
  SystemSlot slot;
  World::SystemFactory make;
};

// Filled by ZV_REGISTER_SYSTEM at start-up, before any world exists.
std::vector<SystemEntry>& SystemTable() {
  static std::vector<SystemEntry> table;
  return table;
}

int OrderOf(std::type_index type) {
  for (const SystemEntry& e : SystemTable()) {
    if (e.type == type) return static_cast<int>(e.slot);
  }
  return kUnslotted;
}
}  // namespace

World::World() {
  ZV_ASSERT(gCurrent == nullptr);
  gCurrent = this;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", 0);
  persistent_->loaded_ = true;
  persistent_->persistent_ = true;
  log::SetClock([this] { return time_.realTime; });
  std::vector<SystemEntry> entries = SystemTable();
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SystemEntry& a, const SystemEntry& b) { return a.slot < b.slot; });
  for (const SystemEntry& e : entries) {
    if (e.make) PlaceSystem(e.type, e.make());
  }
}

World::~World() {
  tearingDown_ = true;
  // Scenes go in reverse load order, so later scenes never see earlier ones half gone.
  while (!scenes_.empty()) UnloadScene(scenes_.back().get());
  while (!persistent_->roots_.empty()) DestroyObjectNow(persistent_->roots_.back());
  routines_.StopAll(nullptr);
  // Reverse order: a later system may lean on an earlier one (the desktop player on audio).
  while (!systems_.empty()) {
    systemsByType_.erase(systems_.back().type);
    systems_.pop_back();
  }
  services_.clear();
  log::SetClock(nullptr);
  gCurrent = nullptr;
}

World& World::Current() {
  ZV_ASSERT(gCurrent != nullptr);
  return *gCurrent;
}

World* World::TryCurrent() {
  return gCurrent;
}

// ---------------------------------------------------------------------------------------------
// Systems

bool World::RegisterSystem(std::type_index type, SystemSlot slot, SystemFactory make) {
  // One type per slot, one slot per type.
  [[maybe_unused]] const bool fresh =
      std::none_of(SystemTable().begin(), SystemTable().end(),
                   [&](const SystemEntry& e) { return e.type == type || e.slot == slot; });
  ZV_ASSERT(fresh);
  SystemTable().push_back({type, slot, make});
  return true;
}

WorldSystem& World::PlaceSystem(std::type_index type, std::unique_ptr<WorldSystem> system) {
  const int order = OrderOf(type);
  auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                             [](int o, const PlacedSystem& p) { return o < p.order; });
  const auto index = static_cast<size_t>(at - systems_.begin());
  // Added during a phase ahead of the system whose turn it is: that turn moves with it, so no
  // system runs twice; the new one joins from the next phase.
  if (systemTurn_ != kNoSystemTurn && index <= systemTurn_) ++systemTurn_;
  WorldSystem& ref = *system;
  systemsByType_[type] = &ref;
  systems_.insert(at, PlacedSystem{order, type, std::move(system)});
  return ref;
}

std::vector<WorldSystem*> World::systems() const {
  std::vector<WorldSystem*> order;
  order.reserve(systems_.size());
  for (const PlacedSystem& p : systems_) order.push_back(p.system.get());
  return order;
}

template <class Fn>
void World::RunSystems(Fn&& phase) {
  // By index: a phase may add a system (see PlaceSystem), and a vector that grows moves.
  for (systemTurn_ = 0; systemTurn_ < systems_.size(); ++systemTurn_) {
    phase(*systems_[systemTurn_].system);
  }
  systemTurn_ = kNoSystemTurn;
}

// ---------------------------------------------------------------------------------------------
// Frame

void World::Step(double realDelta) {
  auto systems = [this](void (WorldSystem::*phase)(World&)) {
    RunSystems([this, phase](WorldSystem& s) { (s.*phase)(*this); });
  };
  AdvanceClocks(realDelta);
  systems(&WorldSystem::ActivateScenes);
  RunStarts();
  RunFixedSteps();
  systems(&WorldSystem::SampleInput);
  RunUpdates();
  RunRoutines();
  systems(&WorldSystem::Animate);
  RunLateUpdates();
  systems(&WorldSystem::CameraBrain);
  systems(&WorldSystem::Render);
  FlushDestroys();
  systems(&WorldSystem::EndOfFrame);
}

void World::AdvanceClocks(double realDelta) {
  ++time_.frame;
  time_.unscaledDelta = realDelta;
  time_.delta = realDelta * time_.timeScale;
  time_.realTime += realDelta;
  time_.gameTime += time_.delta;
  time_.fixedAccumulator += time_.delta;
}

void World::RunStarts() {
  // Starts may enable further components; those start in this same pass.
  while (!pendingStarts_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    for (const Ref<Component>& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->enabledActive_) continue;
      c->started_ = true;
      const Ref<Component> self(c);
      c->Start();
      if (self && c->enabledActive_) {
        if (!(c->noTick_ & Component::kTickUpdate)) updates_.Add(c);
        if (!(c->noTick_ & Component::kTickFixed)) fixedUpdates_.Add(c);
        if (!(c->noTick_ & Component::kTickLate)) lateUpdates_.Add(c);
      }
    }
  }
}

void World::RunFixedSteps() {
  int steps = 0;
  // A small tolerance keeps 0.02 s steps exact against accumulated rounding of 1/60 s frames.
  while (Reached(time_.fixedAccumulator, time_.fixedDelta) && time_.fixedDelta > 0) {
    if (++steps > kMaxFixedStepsPerFrame) {
      time_.fixedAccumulator = 0;
      break;
    }
    time_.fixedAccumulator -= time_.fixedDelta;
    time_.inFixedStep = true;
    fixedUpdates_.ForEach([this](Component* c) {
      const Ref<Component> self(c);  // the callback may destroy its own object at once
      c->FixedUpdate();
      if (self && (c->noTick_ & Component::kTickFixed)) fixedUpdates_.Remove(c);
    });
    RunSystems([this](WorldSystem& s) { s.FixedStep(*this, time_.fixedDelta); });
    time_.inFixedStep = false;
  }
}

void World::RunUpdates() {
  updates_.ForEach([this](Component* c) {
    const Ref<Component> self(c);  // the callback may destroy its own object at once
    c->Update();
    if (self && (c->noTick_ & Component::kTickUpdate)) updates_.Remove(c);
  });
}

void World::RunRoutines() {
  routines_.Tick();
}

void World::RunLateUpdates() {
  lateUpdates_.ForEach([this](Component* c) {
    const Ref<Component> self(c);  // the callback may destroy its own object at once
    c->LateUpdate();
    if (self && (c->noTick_ & Component::kTickLate)) lateUpdates_.Remove(c);
  });
}

void World::FlushDestroys() {
  // Destruction is deferred to this one point so that nothing a callback still holds this frame
  // goes away under it.
  while (!pendingDestroys_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(pendingDestroys_);
    for (const Ref<Object>& ref : batch) {
      if (Object* o = ref.Get()) DestroyImmediate(o);
    }
  }
}

void World::SetFocus(bool hasFocus) {
  focus_ = hasFocus;
  std::vector<Ref<Component>> targets;
  ForEachScene([&](const Scene& s) {
    for (GameObject* root : s.roots()) {
      for (Component* c : root->GetComponentsInChildren<Component>()) {
        if (c->isActiveAndEnabled()) targets.emplace_back(c);
      }
    }
  });
  for (const auto& ref : targets) {
    if (Component* c = ref.Get()) c->OnApplicationFocus(hasFocus);
  }
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
  if (!scene) scene = ActiveScene();
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = object.get();
  raw->scene_ = scene;
  raw->worldSlot_ = objects_.size();
  scene->roots_.push_back(raw);
  objects_.push_back(std::move(object));
  HierarchyChanged();
  return raw;
}

void World::Destroy(Object* target) {
  if (!target) return;
  if (auto* o = dynamic_cast<GameObject*>(target)) {
    if (o->destroyQueued_) return;
    o->destroyQueued_ = true;
  }
  pendingDestroys_.emplace_back(target);
}

void World::DestroyImmediate(Object* target) {
  if (!target) return;
  if (auto* o = dynamic_cast<GameObject*>(target)) {
    DestroyObjectNow(o);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    ZV_ASSERT(dynamic_cast<Transform*>(c) == nullptr);  // a transform goes with its object
    DestroyComponentNow(c);
  }
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform();
  while (root->parent()) root = root->parent();
  GameObject* top = root->gameObject();
  if (top->scene_ == persistent_.get()) return;
  std::erase(top->scene_->roots_, top);
  persistent_->roots_.push_back(top);
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()->scene_ = persistent_.get();
    t->gameObject()->persistent_ = true;
    for (Transform* c : t->children()) stack.push_back(c);
  }
  HierarchyChanged();
}

namespace {
// Removes `item` from `list`, searching from the end: objects mostly go last first (a scene comes
// apart from its last root, an object from its last child), which makes that constant time
// instead of a walk through every sibling.
template <class T>
void EraseFromBack(std::vector<T*>& list, T* item) {
  const auto it = std::find(list.rbegin(), list.rend(), item);
  if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

void World::DetachFromParentOrScene(GameObject* object) {
  Transform* t = object->transform();
  if (t->parent_) {
    EraseFromBack(t->parent_->children_, t);
    t->parent_ = nullptr;
  } else if (object->scene_) {
    EraseFromBack(object->scene_->roots_, object);
  }
  HierarchyChanged();
}

void World::DestroyObjectNow(GameObject* object) {
  // Callbacks may destroy things themselves; a handle tells whether the object outlived them.
  Ref<GameObject> self(object);
  if (object->activeSelf_ && object->activeInHierarchy()) {
    object->activeSelf_ = false;
    HierarchyChanged();
    SyncActivation(object);
    if (!self) return;
  }
  // Children first, as they were created after their parent.
  while (!object->transform()->children_.empty()) {
    DestroyObjectNow(object->transform()->children_.back()->gameObject());
  }
  for (auto it = object->components_.rbegin(); it != object->components_.rend(); ++it) {
    Component* c = it->get();
    if (c->destroying_) continue;
    c->destroying_ = true;
    routines_.StopAll(c);
    routines_.CancelCalls(c, "");
    if (c->awoken_) c->OnDestroy();
  }
  DetachFromParentOrScene(object);
  const size_t slot = object->worldSlot_;
  ZV_ASSERT(slot < objects_.size() && objects_[slot].get() == object);
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->worldSlot_ = slot;
  }
  objects_.pop_back();
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  Ref<Component> self(c);
  SetEnabledActive(c, false);
  if (!self) return;
  c->destroying_ = true;
  routines_.StopAll(c);
  routines_.CancelCalls(c, "");
  if (c->awoken_) c->OnDestroy();
  auto& list = c->owner_->components_;
  auto pos = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (pos != list.end()) list.erase(pos);
  HierarchyChanged();
}

// ---------------------------------------------------------------------------------------------
// Activation

void World::SyncActivation(GameObject* object) {
  if (!object->scene_ || !object->scene_->loaded_) return;  // the loader activates it later
  Ref<GameObject> self(object);
  // Index loops: callbacks may add components or children while we walk. One that takes away the
  // entry being visited (destroyed or moved at once) leaves its place to the next, which is not
  // skipped.
  auto& components = object->components_;
  for (size_t i = 0; i < components.size();) {
    Component* c = components[i].get();
    SyncComponent(c);
    if (!self) return;
    if (i < components.size() && components[i].get() == c) ++i;
  }
  auto& children = object->transform()->children_;
  for (size_t i = 0; i < children.size();) {
    Transform* child = children[i];
    SyncActivation(child->gameObject());
    if (!self) return;
    if (i < children.size() && children[i] == child) ++i;
  }
}

void World::SyncComponent(Component* c) {
  GameObject* o = c->owner_;
  if (c->destroying_ || !o->scene_ || !o->scene_->loaded_) return;
  // Awake and OnEnable may destroy the component or its object at once; the handle tells.
  const Ref<Component> self(c);
  if (o->activeInHierarchy() && !c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (!self) return;
  }
  SetEnabledActive(c, o->activeInHierarchy() && c->enabled_);
  if (self && !o->activeInHierarchy()) {
    // Routines belong to an active object: deactivation ends them.
    routines_.StopAll(c);
  }
}

void World::SetEnabledActive(Component* c, bool value) {
  if (c->enabledActive_ == value) return;
  c->enabledActive_ = value;
  if (value) {
    if (c->started_) {
      if (!(c->noTick_ & Component::kTickUpdate)) updates_.Add(c);
      if (!(c->noTick_ & Component::kTickFixed)) fixedUpdates_.Add(c);
      if (!(c->noTick_ & Component::kTickLate)) lateUpdates_.Add(c);
    } else if (!c->startQueued_) {
      c->startQueued_ = true;
      pendingStarts_.emplace_back(c);
    }
    c->OnEnable();
  } else {
    updates_.Remove(c);
    fixedUpdates_.Remove(c);
    lateUpdates_.Remove(c);
    c->OnDisable();
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene* World::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name), nextSceneHandle_++));
  return scenes_.back().get();
}

void World::ActivateScene(Scene* scene) {
  if (scene->loaded_) return;
  scene->loaded_ = true;
  HierarchyChanged();
  // As in SyncActivation: a root that goes away during its own Awake leaves its place to the next.
  auto& roots = scene->roots_;
  for (size_t i = 0; i < roots.size();) {
    GameObject* root = roots[i];
    SyncActivation(root);
    if (i < roots.size() && roots[i] == root) ++i;
  }
}

void World::UnloadScene(Scene* scene) {
  if (!scene || scene->persistent_) return;
  scene->unloading_ = true;
  HierarchyChanged();
  // Reverse order, children before parents, matching how a scene comes apart.
  while (!scene->roots_.empty()) DestroyObjectNow(scene->roots_.back());
  std::erase_if(scenes_, [scene](const auto& s) { return s.get() == scene; });
}

Scene* World::ActiveScene() const {
  for (const auto& s : scenes_) {
    if (!s->unloading_) return s.get();
  }
  // Objects made before any scene was loaded live in an untitled scene.
  auto* self = const_cast<World*>(this);
  Scene* untitled = self->CreateScene("Untitled");
  untitled->loaded_ = true;
  return untitled;
}

Scene* World::FindScene(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (s->name() == name && !s->unloading_) return s.get();
  }
  return name == persistent_->name() ? persistent_.get() : nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachScene([&](const Scene& s) {
    for (GameObject* root : s.roots()) {
      if (found) return;
      std::vector<GameObject*> stack{root};
      while (!stack.empty() && !found) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf()) continue;
        if (o->CompareTag(tag)) found = o;
        const auto& ch = o->transform()->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
      }
    }
  });
  return found;
}

}  // namespace zv
