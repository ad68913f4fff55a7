#pragma once
// A routine that hands back a value: the target writes what it has to say into `result` as it
// goes, and the caller runs it as a child routine and then reads the last value written.
//
//   RoutineWithData<bool> picture([this](bool& out) { return LoadPicture(0, out); });
//   co_await picture.Run();
//   if (picture.result()) ...

#include <functional>
#include <memory>

#include "platform/engine/Routine.h"

namespace game {

template <class T>
class RoutineWithData {
 public:
  explicit RoutineWithData(std::function<zv::Routine(T&)> target)
      : result_(std::make_shared<T>()), target_(std::move(target)) {}

  // The target as a routine; await it on the owner (co_await picture.Run()).
  [[nodiscard]] zv::Routine Run() const { return Advance(result_, target_); }
  [[nodiscard]] const T& result() const { return *result_; }

 private:
  // Keeps the value alive for as long as the target may write it, even past this object.
  static zv::Routine Advance(std::shared_ptr<T> out, std::function<zv::Routine(T&)> target) {
    co_await target(*out);
  }

  std::shared_ptr<T> result_;
  std::function<zv::Routine(T&)> target_;
};

}  // namespace game
