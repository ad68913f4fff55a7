#pragma once
// Singleton<T>: a component base whose Instance is found in the loaded scenes or, when there is
// none, created on an object of its own that survives scene loads. Once any T has been destroyed
// (the app is closing, or the scene holding it unloaded) it is never created again.

#include <mutex>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Codec.h"

namespace game {

template <class T>
class Singleton : public zv::Behaviour {
 public:
  [[nodiscard]] static zv::Ref<T> Instance();

  // Starts a fresh run of the game (tests, or a world made anew): forgets that T was destroyed.
  static void ResetForNewRun() {
    std::lock_guard guard(_lock);
    applicationIsQuitting = false;
    _instance = nullptr;
  }

 protected:
  void OnDestroy() override { applicationIsQuitting = true; }

 private:
  static inline zv::Ref<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;
};

template <class T>
zv::Ref<T> Singleton<T>::Instance() {
  const std::string typeName = zv::TypeName<T>::Get();
  if (applicationIsQuitting) {
    zv::log::Warning("[Singleton] Instance '" + typeName +
                     "' already destroyed on application quit. Won't create again - returning "
                     "null.");
    return nullptr;
  }
  std::lock_guard guard(_lock);
  if (!_instance) {
    zv::World& world = zv::World::Current();
    const std::vector<T*> found = world.FindObjectsOfType<T>();
    _instance = found.empty() ? nullptr : found.front();
    if (found.size() > 1) {
      zv::log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 "
          "singleton! Reopenning the scene might fix it.");
      return _instance;
    }
    if (found.empty()) {
      zv::GameObject* holder = world.CreateGameObject("~" + typeName);
      _instance = holder->AddComponent<T>();
      world.DontDestroyOnLoad(holder);
      zv::log::Info("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                    holder->name + " (GameObject)' was created to survive scene changes.");
    } else {
      zv::log::Info("[Singleton] Using instance already created: " +
                    found.front()->gameObject()->name);
    }
  }
  return _instance;
}

}  // namespace game
