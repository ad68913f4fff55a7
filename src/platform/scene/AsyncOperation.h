#pragma once
// AsyncOperation: the state of an asynchronous scene load, shared between the scene manager, its
// worker thread and whoever asked for the load (a loading bar reads its progress).

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/scene/ContentError.h"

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
  std::mutex mutex_;    // guards workerStage_ between the worker and the main thread
  std::condition_variable stageChanged_;
  int workerStage_ = 0;
  std::future<std::pair<std::shared_ptr<const nlohmann::json>, ContentErrors>> parsed_;
};

}  // namespace zv
