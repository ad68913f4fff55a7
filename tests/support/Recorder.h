#pragma once
// Recorder ("TestRecorder" in scene data): a behaviour that writes every lifecycle callback it gets
// to the Journal as "<who>.<Callback>", where <who> is its object's name, or "name:Label" when its
// Label field is set (to tell two recorders on one object apart). Per-frame ticks are counted, and
// journaled too when journalTicks (journalFixed for FixedUpdate) is set. Tests hook extra behaviour
// into any callback.
//
// Its fields cover the value kinds scene data can hold, and its operations the argument kinds a
// scene event can pass; each operation journals "<who>.<Operation>(<arg>)".

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/events/SceneEvent.h"

namespace zvtest {

enum class RecorderMode { Quiet = 0, Loud = 1 };

class Recorder : public zv::Behaviour {
 public:
  // --- Fields ---
  int Count = 0;
  float Speed = 1.0f;
  std::string Label;
  bool Flag = false;
  glm::vec3 Offset{0.0f};
  RecorderMode Mode = RecorderMode::Quiet;
  std::vector<int> Numbers;
  zv::Ref<zv::GameObject> Target;
  zv::Ref<Recorder> Peer;
  zv::SceneEvent OnFire;

  // --- Test controls ---
  bool journalTicks = false;  // Update and LateUpdate
  bool journalFixed = false;  // FixedUpdate
  int updates = 0;
  int lateUpdates = 0;
  int fixedUpdates = 0;
  std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onFixedUpdate,
      onDisable, onDestroy;

  // "Door" or "Door:Label".
  [[nodiscard]] std::string who() const;

  // --- Operations ---
  void Ping();
  void SetCount(int v);
  void SetSpeed(float v);
  void SetLabel(std::string v);
  void SetFlag(bool v);
  void SetTarget(zv::GameObject* o);
  void Fire() { OnFire.Invoke(); }
  // A routine startable by name: journals "<who>.Blink" now and "<who>.Blinked" a frame later.
  zv::Routine Blink();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Note(const std::string& what) const;
};

// Adds a Recorder to `object`, letting `setup` set its fields and hooks before it is attached (an
// active object's new component gets Awake at once).
Recorder* AttachRecorder(zv::GameObject* object,
                         const std::function<void(Recorder&)>& setup = nullptr);

}  // namespace zvtest
