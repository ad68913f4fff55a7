#pragma once
// World: the objects, scenes, clocks, tick lists, routines and services of one running game.
// One world is current at a time (Time, Random and the services reach it through World::Current).
//
// Frame order (Step), one function per phase:
//   1 AdvanceClocks     real delta, game delta = real delta x time scale
//   2 ActivateScenes    pending scene activations (systems)
//   3 RunStarts         Start for newly enabled components
//   4 RunFixedSteps     FixedUpdate, physics step and trigger callbacks, while the accumulator
//                       allows
//   5 SampleInput       (systems)
//   6 RunUpdates        Update
//   7 RunRoutines       routines and scheduled calls that are due
//   8 Animate           animation and cut-scene evaluation, OnAnimatorMove (systems)
//   9 RunLateUpdates    LateUpdate
//  10 CameraBrain       (systems)
//  11 Render            desktop only (systems)
//  12 EndOfFrame        deferred destroys, then scene unloads and loads (systems)
// Where a phase says "(systems)", every system of the world takes its turn in SystemSlot order.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Random.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TickList.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeSearchCache.h"
#include "platform/engine/WorldSystem.h"

namespace zv {

class Behaviour;

// The world's systems, in the order they take their turn inside every phase of Step. The order is
// fixed when the world is built, never by which content comes first: the world's constructor makes
// every system registered with ZV_REGISTER_SYSTEM (at the end of the system's .cpp), and a system
// the app builds with arguments (AddSystem) goes to its registered slot whenever it is added.
// Systems without a slot (a test's probe) come after all of these, in the order they were added.
// Adding a system: one line here, at its place in the order, and its ZV_REGISTER_SYSTEM line.
enum class SystemSlot : int {
  kScenes,     // SceneManager (built by the app): activations; unloads and loads at end of frame
  kInput,      // InputState: the touch controls, sampled once per frame
  kPhysics,    // PhysicsWorld: the physics step and trigger callbacks, after FixedUpdate
  kNavMesh,    // NavigationSystem: mesh builds; the agents step after the physics step
  kSequencer,  // SequencerSystem: playing cut-scenes advance and evaluate, before the animators
  kAnimation,  // AnimationSystem: animators advance, then hand over root motion
  kCamera,     // CameraSystem: the brains (after the physics step, and at the camera phase)
  kAudio,      // AudioService: the global volume and pause, the backend and the voice ids
  kHttp,       // HttpClient (built when first asked for): answers reach the game at activation
  kNotifications,  // LocalNotifications (built when first asked for): due ones are delivered
  kDebugLines,     // DebugLines: the frame's debug lines, cleared at the end of the frame
  kDesktop,        // DesktopPlayer (built by the app in play mode): draws the frame
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; asserts that one exists.
  [[nodiscard]] static World& Current();
  [[nodiscard]] static World* TryCurrent();
  // True while the destructor takes the scenes apart: what objects ask for then will never run.
  [[nodiscard]] bool tearingDown() const { return tearingDown_; }

  // --- Frame ---
  // Runs one frame of `realDelta` real seconds.
  void Step(double realDelta);
  [[nodiscard]] TimeState& time() { return time_; }
  [[nodiscard]] const TimeState& time() const { return time_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] ProjectSettings& project() { return project_; }
  [[nodiscard]] RoutineScheduler& routines() { return routines_; }
  // The app gains or loses focus: OnApplicationFocus on every active component.
  void SetFocus(bool hasFocus);
  [[nodiscard]] bool hasFocus() const { return focus_; }
  // Set when the game asked to quit.
  void Quit() { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  // --- Objects ---
  // A new active object at the root of `scene` (the active scene when nullptr).
  GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
  // Queues the object (and its children) or component for destruction at the end of the frame.
  void Destroy(Object* target);
  void DestroyImmediate(Object* target);
  // Moves a root object to the scene kept across scene loads.
  void DontDestroyOnLoad(GameObject* object);

  // --- Scenes ---
  Scene* CreateScene(std::string name);
  // Marks a scene built and runs Awake/OnEnable for its active objects, in file order.
  void ActivateScene(Scene* scene);
  // Destroys every object of the scene and forgets it.
  void UnloadScene(Scene* scene);
  [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  [[nodiscard]] Scene* PersistentScene() const { return persistent_.get(); }
  [[nodiscard]] Scene* ActiveScene() const;
  [[nodiscard]] Scene* FindScene(std::string_view name) const;
  // Loaded scenes in load order, then the persistent one.
  template <class Fn>
  void ForEachScene(Fn&& fn) const;

  // The first component of type T on an object active in the hierarchy, searching the loaded
  // scenes in load order, depth first. Disabled components count, as they still exist.
  template <class T>
  [[nodiscard]] T* FindObjectOfType() const;
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType() const;
  // The same into `out` (cleared first), which keeps its storage: for code that looks every frame.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const;
  // The first active object with this tag.
  [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;

  // --- Systems and services ---
  // Adds a system the app builds with arguments, at its SystemSlot (after all slots when it has
  // none). A second one of a type takes its turn too, and GetSystem answers with the newest.
  // Systems are destroyed in reverse order, after every object.
  template <class S, class... Args>
  S& AddSystem(Args&&... args);
  using SystemFactory = std::unique_ptr<WorldSystem> (*)();
  // Gives a system type its slot; with a factory, every world builds one when it is made.
  static bool RegisterSystem(std::type_index type, SystemSlot slot, SystemFactory make);
  template <class S>
  [[nodiscard]] S* GetSystem() const;
  // The systems in the order they take their turns.
  [[nodiscard]] std::vector<WorldSystem*> systems() const;
  template <class S>
  void SetService(std::unique_ptr<S> service);
  template <class S>
  [[nodiscard]] S* GetService() const;

  // --- Used by components and game objects ---
  void SyncActivation(GameObject* object);
  void SyncComponent(Component* c);
  // An object or component came or went, turned active or inactive, or moved in the hierarchy:
  // the remembered FindObjectsOfType answers are out of date.
  void HierarchyChanged() { typeSearches_.Invalidate(); }
  // Moves on at every HierarchyChanged: what a component found by walking the hierarchy holds
  // while this stays the same.
  [[nodiscard]] uint64_t hierarchyVersion() const { return typeSearches_.version(); }

 private:
  struct PlacedSystem {
    int order;
    std::type_index type;
    std::unique_ptr<WorldSystem> system;
  };

  void AdvanceClocks(double realDelta);
  void RunStarts();
  void RunFixedSteps();
  void RunUpdates();
  void RunRoutines();
  void RunLateUpdates();
  void FlushDestroys();

  void SetEnabledActive(Component* c, bool value);
  void DestroyObjectNow(GameObject* object);
  void DestroyComponentNow(Component* c);
  void DetachFromParentOrScene(GameObject* object);

  // Walks the active objects below `o` depth first, handing every T to `take`, which returns
  // true to stop the walk.
  template <class T, class Take>
  static bool Collect(GameObject* o, Take& take);
  // Every T in the loaded scenes, remembered until the hierarchy changes.
  template <class T>
  const std::vector<void*>& AllOfType() const;
  template <class Fn>
  void RunSystems(Fn&& phase);
  WorldSystem& PlaceSystem(std::type_index type, std::unique_ptr<WorldSystem> system);

  TimeState time_;
  Random random_;
  ProjectSettings project_;
  RoutineScheduler routines_{time_};
  TickList updates_{0};
  TickList fixedUpdates_{1};
  TickList lateUpdates_{2};
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Object>> pendingDestroys_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  int nextSceneHandle_ = 1;
  bool focus_ = true;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
  std::vector<PlacedSystem> systems_;  // in SystemSlot order
  static constexpr size_t kNoSystemTurn = SIZE_MAX;
  size_t systemTurn_ = kNoSystemTurn;  // the system whose turn it is while RunSystems runs
  std::unordered_map<std::type_index, WorldSystem*> systemsByType_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  mutable TypeSearchCache typeSearches_;
};

template <class Fn>
void World::ForEachScene(Fn&& fn) const {
  for (const auto& s : scenes_) {
    if (s->isLoaded() && !s->unloading_) fn(*s);
  }
  fn(*persistent_);
}

template <class T, class Take>
bool World::Collect(GameObject* o, Take& take) {
  if (!o->activeSelf()) return false;
  for (const auto& c : o->components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && take(t)) return true;
  }
  for (Transform* child : o->transform()->children()) {
    if (Collect<T>(child->gameObject(), take)) return true;
  }
  return false;
}

template <class T>
const std::vector<void*>& World::AllOfType() const {
  TypeSearchCache::Answer& answer = typeSearches_.AnswerFor(typeid(T));
  if (typeSearches_.IsCurrent(answer)) return answer.found;
  answer.found.clear();
  auto take = [&answer](T* t) {
    answer.found.push_back(t);
    return false;
  };
  ForEachScene([&](const Scene& s) {
    for (GameObject* root : s.roots()) Collect<T>(root, take);
  });
  typeSearches_.MarkCurrent(answer);
  return answer.found;
}

template <class T>
T* World::FindObjectOfType() const {
  if (const TypeSearchCache::Answer* known = typeSearches_.CurrentAnswer(typeid(T))) {
    return known->found.empty() ? nullptr : static_cast<T*>(known->found.front());
  }
  // Not remembered: a walk that stops at the first one is quicker than the whole answer.
  T* found = nullptr;
  auto take = [&found](T* t) {
    found = t;
    return true;
  };
  ForEachScene([&](const Scene& s) {
    for (GameObject* root : s.roots()) {
      if (!found) Collect<T>(root, take);
    }
  });
  return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
  std::vector<T*> all;
  FindObjectsOfType(all);
  return all;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
  const std::vector<void*>& found = AllOfType<T>();
  out.clear();
  out.reserve(found.size());
  for (void* t : found) out.push_back(static_cast<T*>(t));
}

template <class S, class... Args>
S& World::AddSystem(Args&&... args) {
  return static_cast<S&>(PlaceSystem(typeid(S), std::make_unique<S>(std::forward<Args>(args)...)));
}

template <class S>
S* World::GetSystem() const {
  auto it = systemsByType_.find(typeid(S));
  return it == systemsByType_.end() ? nullptr : static_cast<S*>(it->second);
}

template <class S>
void World::SetService(std::unique_ptr<S> service) {
  services_[typeid(S)] = std::shared_ptr<void>(std::move(service));
}

template <class S>
S* World::GetService() const {
  auto it = services_.find(typeid(S));
  return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
}

}  // namespace zv

// Gives a system its place in the world (at the end of its .cpp; Slot names a SystemSlot). Every
// world then builds one, default-constructed, when it is made.
#define ZV_REGISTER_SYSTEM(Type, Slot)                                                          \
  [[maybe_unused]] static const bool ZV_SYSTEM_REGISTERED_##Slot = ::zv::World::RegisterSystem( \
      typeid(Type), ::zv::SystemSlot::Slot,                                                     \
      []() -> std::unique_ptr<::zv::WorldSystem> { return std::make_unique<Type>(); })
// Gives a system the app builds with arguments (AddSystem) its place, without building one.
#define ZV_PLACE_SYSTEM(Type, Slot)                            \
  [[maybe_unused]] static const bool ZV_SYSTEM_PLACED_##Slot = \
      ::zv::World::RegisterSystem(typeid(Type), ::zv::SystemSlot::Slot, nullptr)
