#pragma once
// A routine that hands back a value: the target writes what it has to say into `result` as it
// goes, and a caller waits for `coroutine` and then reads the last value written.
//
//   RoutineWithData<bool> picture(*this, [this](bool& out) { return LoadPicture(0, out); });
//   co_await zv::WaitFor(picture.coroutine);
//   if (picture.result()) ...

#include <functional>
#include <memory>

#include "platform/engine/Behaviour.h"

namespace game {

template <class T>
class RoutineWithData {
 public:
  // Starts `target` on `owner` at once; its body runs up to its first wait.
  RoutineWithData(zv::Behaviour& owner, const std::function<zv::Routine(T&)>& target)
      : result_(std::make_shared<T>()) {
    coroutine = owner.StartRoutine(Run(result_, target));
  }

  zv::RoutineHandle coroutine;
  [[nodiscard]] const T& result() const { return *result_; }

 private:
  // Keeps the value alive for as long as the target may write it, even past this object.
  static zv::Routine Run(std::shared_ptr<T> out, std::function<zv::Routine(T&)> target) {
    co_await target(*out);
  }

  std::shared_ptr<T> result_;
};

}  // namespace game
