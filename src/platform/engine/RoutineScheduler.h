#pragma once
// RoutineScheduler: owns every running routine of a world and every call scheduled by name
// (Behaviour::Invoke), and once per frame resumes the routines whose wait is over, then makes the
// calls that are due.
//
// The routines sit in two side-by-side arrays in the order they were started: the entries (the
// coroutine, its owner's handle, whether it ended) and their waits, which the awaiters write
// directly. A frame's pass reads both front to back and touches a coroutine frame only to resume
// it. A coroutine knows its place by index; places move only when ended routines are dropped,
// after a pass.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace zv {

class Component;

class RoutineScheduler {
 public:
  // Reads the frame count and clocks from `time` (the world's).
  explicit RoutineScheduler(const TimeState& time) : table_{nullptr, &time} {}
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

  // The owner of the routine in `slot`, for a routine it awaits.
  [[nodiscard]] Component* OwnerOf(uint32_t slot) const { return entries_[slot].owner.Get(); }

 private:
  // One started routine: its coroutine and its owner (its wait is beside it, in waits_).
  struct Entry {
    uint64_t id = 0;
    Routine::Handle handle;  // null once its frame is gone
    Ref<Component> owner;
    bool running = false;  // inside its own resume
    bool stopped = false;
  };

  struct ScheduledCall {
    Ref<Component> owner;
    const Component* key;  // identity for cancelling, valid while owner lives
    std::string name;
    double due;
    double repeat;
    bool cancelled = false;
  };

  // Nested resumes, passes and stop loops hold the table still while they walk it by index.
  struct Hold;

  void ResumeDue();
  [[nodiscard]] bool Due(const detail::Wait& w) const;
  void MakeDueCalls(double gameTime);
  void Resume(size_t at);
  void Finish(size_t at);
  void Compact();
  // The entry index of the routine with this id while the table keeps it; npos otherwise.
  [[nodiscard]] size_t IndexOf(uint64_t id) const;
  static constexpr size_t npos = static_cast<size_t>(-1);

  uint64_t nextId_ = 1;
  std::vector<Entry> entries_;
  std::vector<detail::Wait> waits_;  // waits_[i] is entries_[i]'s
  detail::WaitTable table_;          // the awaiters' view of waits_
  std::vector<ScheduledCall> calls_;
  int holds_ = 0;                // walks by index under way: entries must not move
  bool finished_ = false;        // a routine ended since the last Compact (else nothing to drop)
  bool callsCancelled_ = false;  // a scheduled call is done with or cancelled: drop it
};

}  // namespace zv
