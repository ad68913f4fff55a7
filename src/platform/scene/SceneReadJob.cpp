#include "platform/scene/SceneReadJob.h"

#include <thread>

#include "platform/scene/ContentFolder.h"

namespace zv {

SceneReadJob::SceneReadJob(std::filesystem::path root, std::string name)
    : root_(std::move(root)), name_(std::move(name)) {}

std::shared_ptr<SceneReadJob> SceneReadJob::Start(std::filesystem::path root, std::string name) {
  auto job = std::make_shared<SceneReadJob>(std::move(root), std::move(name));
  // The thread holds the job, so it never outlives what it touches; once the stages are taken
  // elsewhere the thread has nothing left to do.
  std::thread([job] {
    job->Advance(kRead);
    job->Advance(kParsed);
  }).detach();
  return job;
}

void SceneReadJob::Reached(int stage) {
  const std::lock_guard lock(mutex_);
  stage_ = stage;
  stageChanged_.notify_all();
}

void SceneReadJob::WaitUntil(int stage) {
  std::unique_lock lock(mutex_);
  stageChanged_.wait(lock, [&] { return stage_ >= stage; });
}

void SceneReadJob::Advance(int stage) {
  if (Claim(stage)) {
    if (stage == kRead) {
      Read();
    } else {
      WaitUntil(kRead);  // the text, whichever thread read it
      Parse();
    }
  }
  WaitUntil(stage);
}

void SceneReadJob::Read() {
  const std::string file = ContentFolder::SceneFile(name_);
  if (!ContentFolder::IsSafeRelativePath(name_)) {
    result_.second.push_back({file, "", "not a scene name"});
  } else {
    const ContentFolder content(root_);
    text_ = content.ReadText(file, result_.second);
    // A text parsed before is no work: the parse stage is done at once, by whoever read it, so
    // it never waits for a worker to be scheduled. Nobody can have taken that stage yet: it is
    // only taken once the read is done.
    if (text_) result_.first = content.KeptDocument(*text_, file);
    if (result_.first && Claim(kParsed)) {
      text_.reset();
      Reached(kParsed);
      return;
    }
  }
  Reached(kRead);
}

void SceneReadJob::Parse() {
  if (text_) {
    const std::string file = ContentFolder::SceneFile(name_);
    result_.first = ContentFolder(root_).ParseDocument(std::move(*text_), file, result_.second);
    text_.reset();
  }
  Reached(kParsed);
}

void SceneReadJob::WaitFor(int stage) {
  for (int s = kRead; s <= stage; ++s) Advance(s);
}

SceneReadJob::Result SceneReadJob::Take() {
  WaitFor(kParsed);
  return std::move(result_);
}

void SceneReadJob::Settle() {
  // A stage nobody began is marked done without doing it, so the worker starts nothing more
  // (and stops waiting, if it waits for it).
  for (int s = kRead; s <= kParsed; ++s) {
    if (Claim(s)) {
      Reached(s);
    } else {
      WaitUntil(s);
    }
  }
}

}  // namespace zv
