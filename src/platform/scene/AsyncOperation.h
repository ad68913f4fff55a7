#pragma once
// AsyncOperation: the state of an asynchronous scene load, shared between the scene manager and
// whoever asked for the load (a loading bar reads its progress); the reading and parsing is its
// SceneReadJob.

#include <atomic>
#include <memory>
#include <string>

#include "platform/scene/SceneReadJob.h"

namespace zv {

enum class LoadSceneMode { Single, Additive };

// The state of an asynchronous scene load, shared with whoever asked for it.
class AsyncOperation {
 public:
  // 0..1: 0.45 once read, 0.9 once parsed, 1 when the scene is active.
  [[nodiscard]] float progress() const { return progress_.load(); }
  [[nodiscard]] bool isDone() const { return done_.load(); }
  // Done, but the scene did not load (its errors are in SceneManager::errors()).
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  std::atomic<float> progress_{0};
  std::atomic<bool> done_{false};
  bool failed_ = false;
  int shownStage_ = 0;  // stages the main thread has reported: 1 read, 2 parsed
  std::shared_ptr<SceneReadJob> job_;
};

}  // namespace zv
