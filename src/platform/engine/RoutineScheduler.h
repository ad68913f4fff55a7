#pragma once
// RoutineScheduler: owns every running routine of a world and every call scheduled by name
// (Behaviour::Invoke), and once per frame resumes the routines whose wait is over, then makes the
// calls that are due.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace zv {

class Component;

// One running routine: its coroutine, its owner and what it waits for.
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
  // Ends the routine; its frame goes at once unless it is the one running.
  void Stop(RoutineHandle handle);
  // Ends every routine of `owner` (of every owner when nullptr).
  void StopAll(const Component* owner);
  // Whether the routine with this id has not ended.
  [[nodiscard]] bool IsRunning(uint64_t id) const;
  // Number of routines that have not ended.
  [[nodiscard]] size_t Count() const;

  // Calls `owner`'s operation `name` (one without argument) at game time `due`, then every
  // `repeat` seconds while repeat > 0. The name is looked up in the registry when the call is due.
  void ScheduleCall(Component* owner, std::string name, double due, double repeat);
  // Cancels `owner`'s scheduled calls of `name`, or all of them when the name is empty.
  void CancelCalls(const Component* owner, std::string_view name);
  [[nodiscard]] bool IsCalling(const Component* owner, std::string_view name) const;

  // Resumes every routine whose wait is over, then makes the calls that are due. Routines started
  // and calls scheduled during the pass wait for a later frame.
  void Tick();

  // The routine with this id, ended or not, while the scheduler keeps it; nullptr otherwise.
  [[nodiscard]] RoutineState* Find(uint64_t id) const;

 private:
  struct ScheduledCall {
    Ref<Component> owner;
    const Component* key;  // identity for cancelling, valid while owner lives
    std::string name;
    double due;
    double repeat;
    bool cancelled = false;
  };

  void ResumeDue();
  void MakeDueCalls(double gameTime);
  void Resume(RoutineState& s);
  void Finish(RoutineState& s);
  void Compact();

  uint64_t nextId_ = 1;
  std::vector<std::unique_ptr<RoutineState>> states_;
  std::vector<ScheduledCall> calls_;
  bool ticking_ = false;
  bool finished_ = false;  // a routine ended since the last Compact (else there is nothing to drop)
};

}  // namespace zv
