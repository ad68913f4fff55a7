#pragma once
// Routines: C++20 coroutines that keep timed behaviour as straight-line code.
//
//   zv::Routine Fade(float wait) {
//     co_await zv::Seconds(wait);        // game time: frozen while the time scale is 0
//     co_await zv::RealSeconds(2);       // real time: runs on while paused
//     co_await zv::NextFrame();
//     co_await zv::Until([&] { return done; });
//     co_await OtherRoutine();           // runs it on the same owner and waits for its end
//   }
//
// Start one with Behaviour::StartRoutine: its body runs at once up to the first wait. Every wait
// resumes in the routines phase of a later frame, never in the frame it began (so Seconds(0) waits
// exactly one frame); Until resumes at once when its condition already holds.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace zv {

struct RoutineState;

// Identifies a started routine; stays valid (and reads as finished) after it ends.
struct RoutineHandle {
  uint64_t id = 0;
  [[nodiscard]] bool operator==(const RoutineHandle&) const = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame over to the scheduler.
  Handle Release() { return std::exchange(handle_, nullptr); }

  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle handle_;
};

// What a suspended routine waits for.
enum class WaitKind { Frame, GameSeconds, RealSeconds, Condition, Routine };

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds = 0,
             std::function<bool()> condition = {}, uint64_t routine = 0);
bool RoutineRunning(uint64_t id);
uint64_t StartChild(Routine::Handle parent, Routine child);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SetWait(h, WaitKind::Frame); }
  void await_resume() const noexcept {}
};

// Seconds of scaled game time.
struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h, WaitKind::GameSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

// Seconds of real time, unaffected by the time scale.
struct RealSeconds {
  double seconds;
  explicit RealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h, WaitKind::RealSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

// Until the condition holds; checked once per frame in the routines phase.
struct Until {
  std::function<bool()> condition;
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h, WaitKind::Condition, 0, condition);
  }
  void await_resume() const noexcept {}
};

// Until another routine has ended.
struct WaitFor {
  RoutineHandle routine;
  explicit WaitFor(RoutineHandle r) : routine(r) {}
  bool await_ready() const { return !detail::RoutineRunning(routine.id); }
  void await_suspend(Routine::Handle h) const {
    detail::SetWait(h, WaitKind::Routine, 0, {}, routine.id);
  }
  void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
  Routine child;
  uint64_t id = 0;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle parent) {
    id = detail::StartChild(parent, std::move(child));
    if (!detail::RoutineRunning(id)) return false;  // finished at once: carry on
    detail::SetWait(parent, WaitKind::Routine, 0, {}, id);
    return true;
  }
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

}  // namespace zv
