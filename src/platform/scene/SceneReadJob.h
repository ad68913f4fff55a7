#pragma once
// SceneReadJob: reading and parsing one scene file for an asynchronous load. A worker thread is
// started for it, but each of the two stages (reading the file, parsing it) is done by whichever
// thread comes to it first: when the main thread needs a stage the worker has not begun (a busy
// machine may leave a new thread waiting for a core for many milliseconds), the main thread does
// that stage itself instead of sleeping until the worker is scheduled, and leaves the next stage
// to the worker. A text parsed before in this process (ParsedFileCache) is read and done in one
// go. The result is the same either way.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/scene/ContentError.h"

namespace zv {

class SceneReadJob {
 public:
  // The stages a job goes through.
  static constexpr int kRead = 1;
  static constexpr int kParsed = 2;

  using Result = std::pair<std::shared_ptr<const nlohmann::json>, ContentErrors>;

  SceneReadJob(std::filesystem::path root, std::string name);

  // A job for scene `name` of the content folder at `root`, offered to a new worker thread.
  [[nodiscard]] static std::shared_ptr<SceneReadJob> Start(std::filesystem::path root,
                                                           std::string name);

  // Returns once the job has reached `stage`, doing the work on this thread if nobody has begun.
  void WaitFor(int stage);
  // The parsed document (nullptr on errors) and the errors; call once, after WaitFor(kParsed).
  [[nodiscard]] Result Take();
  // Makes sure no thread touches the content any more: stages nobody has begun are dropped, one
  // under way is waited for.
  void Settle();

 private:
  // Whether this thread takes the stage (only the first caller does).
  bool Claim(int stage) { return !claimed_[stage - 1].exchange(true); }
  // Does `stage` if no other thread has taken it; then waits until it is done.
  void Advance(int stage);
  void Read();
  void Parse();
  void Reached(int stage);
  void WaitUntil(int stage);

  std::filesystem::path root_;
  std::string name_;
  std::atomic<bool> claimed_[2] = {false, false};
  std::mutex mutex_;  // guards stage_; text_ and result_ belong to the thread doing the stage
  std::condition_variable stageChanged_;
  int stage_ = 0;
  std::optional<std::string> text_;
  Result result_;
};

}  // namespace zv
