#pragma once
// Owns every running routine of a world and resumes the due ones once per frame.

#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace zv {

class Component;

struct RoutineState {
  uint64_t id = 0;
  Routine::Handle handle;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;  // identity for StopAll, valid while owner lives
  WaitKind wait = WaitKind::Frame;
  uint64_t waitFrame = 0;  // frame in which the wait began
  double target = 0;       // game or real time at which a timed wait ends
  std::function<bool()> condition;
  uint64_t waitOn = 0;
  bool running = false;
  bool stopped = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Adopts the routine and runs it to its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  [[nodiscard]] bool IsRunning(uint64_t id) const;
  [[nodiscard]] size_t Count() const;

  // Resumes every routine whose wait is over. Routines started during the pass wait for a later
  // frame.
  void Tick();

  [[nodiscard]] RoutineState* Find(uint64_t id) const;

 private:
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  void Compact();

  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<RoutineState>> states_;
  bool ticking_ = false;
};

}  // namespace zv
