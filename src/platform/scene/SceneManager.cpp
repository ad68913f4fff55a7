/*
 * Turns requests for scenes into built, active scenes of the world. Requests come by three routes:
 * a queue emptied in EndOfFrame, a direct load, and read jobs that ActivateScenes moves on frame
 * by frame. All loads meet in Finish, which builds the new scene before it unloads old ones, so a
 * failed load leaves the world's loaded scenes in place. Load failures are logged and also
 * gathered in errors_.
 */
#include "platform/scene/SceneManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/PrefabRef.h"

namespace zv {

// loader_ keeps references to content_ and assets_, so both must stay declared before it. The
// parameter is moved from; the later initialisers use the member.
SceneManager::SceneManager(World& world, ContentFolder content)
    : world_(world),
      content_(std::move(content)),
      assets_(content_),
      loader_(world, content_, assets_) {}

SceneManager::~SceneManager() {
  // A worker may still be reading: let it finish, so nothing reads content after the manager.
  for (auto& op : pending_) op->job_->Settle();
}

SceneManager* SceneManager::Get() {
  World* w = World::TryCurrent();
  return w ? w->GetSystem<SceneManager>() : nullptr;
}

bool SceneManager::LoadProject(ContentErrors& errors) {
  return content_.LoadProject(world_.project(), errors);
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  queued_.push_back({name, mode, false});
}

void SceneManager::UnloadScene(const std::string& name) {
  queued_.push_back({name, {}, true});
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
  ContentErrors parseErrors;
  std::shared_ptr<const nlohmann::json> doc;
  // A refused name leaves doc null, and Finish then reports the error without building.
  if (ContentFolder::IsSafeRelativePath(name)) {
    doc = content_.ReadDocument(ContentFolder::SceneFile(name), parseErrors);
  } else {
    parseErrors.push_back({ContentFolder::SceneFile(name), "", "not a scene name"});
  }
  return Finish(name, mode, doc, std::move(parseErrors));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->name_ = name;
  op->mode_ = mode;
  op->job_ = SceneReadJob::Start(content_.root(), name);
  pending_.push_back(op);
  return op;
}

GameObject* SceneManager::Instantiate(const PrefabRef& prefab, Transform* parent) {
  if (prefab.empty()) return nullptr;
  ContentErrors errors;
  GameObject* o = loader_.Instantiate(prefab.name, parent, nullptr, errors);
  LogWarnings();
  for (const auto& e : errors) log::Error(e.ToString());
  errors_.insert(errors_.end(), errors.begin(), errors.end());
  return o;
}

Scene* SceneManager::Finish(const std::string& name, LoadSceneMode mode,
                            const std::shared_ptr<const nlohmann::json>& doc,
                            ContentErrors parseErrors) {
  ContentErrors errors = std::move(parseErrors);
  Scene* scene = doc ? loader_.BuildScene(name, *doc, errors) : nullptr;
  LogWarnings();
  if (!scene) {
    log::Error("Scene '" + name + "' could not be loaded: " +
               (errors.empty() ? std::string("unknown error") : errors.front().ToString()));
    errors_.insert(errors_.end(), errors.begin(), errors.end());
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    for (const auto& s : world_.scenes()) {
      if (s.get() != scene) old.push_back(s.get());
    }
    // Goes over a copied list, since unloading may change world_.scenes(); the scene last in the
    // list goes first.
    for (auto it = old.rbegin(); it != old.rend(); ++it) world_.UnloadScene(*it);
  }
  world_.ActivateScene(scene);
  // Runs on a copy, so a listener may add or remove listeners.
  for (auto& fn : std::vector(onSceneLoaded)) fn(*scene, mode);
  return scene;
}

void SceneManager::LogWarnings() {
  for (const ContentError& w : loader_.TakeWarnings()) log::Warning(w.ToString());
}

void SceneManager::ActivateScenes(World&) {
  // One stage a frame, and loads finish in the order they were asked for.
  if (pending_.empty()) return;
  // Only the front operation advances: two loads requested together finish on the third and sixth
  // calls.
  std::shared_ptr<AsyncOperation> op = pending_.front();
  if (op->shownStage_ < 2) {
    const int stage = ++op->shownStage_;
    op->job_->WaitFor(stage);
    op->progress_ = stage == 1 ? 0.45f : 0.9f;
    return;
  }
  // Removed before Finish, whose listeners may call LoadSceneAsync and so grow pending_; the local
  // op keeps the operation alive.
  pending_.erase(pending_.begin());
  auto [doc, errors] = op->job_->Take();
  Scene* scene = Finish(op->name_, op->mode_, doc, std::move(errors));
  op->failed_ = scene == nullptr;
  op->progress_ = 1.0f;
  op->done_ = true;
}

void SceneManager::EndOfFrame(World&) {
  std::vector<Queued> batch;
  // Requests made while the batch runs land in the emptied queue and wait for the next call.
  batch.swap(queued_);
  for (const Queued& q : batch) {
    if (q.unload) {
      // Looked up only now, so a scene loaded earlier in this batch is found; an unknown name is
      // ignored.
      if (Scene* s = world_.FindScene(q.name); s && !s->isPersistent()) world_.UnloadScene(s);
    } else {
      LoadSceneNow(q.name, q.mode);
    }
  }
}

}  // namespace zv

ZV_PLACE_SYSTEM(zv::SceneManager, kScenes);
