#pragma once
// TestWorld: a headless world for unit tests. Log lines go to sinks only (LogCapture), frames are
// stepped with the fixed headless delta, and scenes are built from JSON fragments through the real
// scene loader over a temporary content folder made on first use.
//
//   TestWorld tw;
//   zv::Scene* s = tw.Load(R"([{ "name": "Door", "components": [{ "type": "TestRecorder" }]
//   }])"_json); tw.Frames(2); tw.Seconds(1.5);

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/scene/ContentError.h"
#include "support/TempContent.h"

namespace zv {
class SceneManager;
}

namespace zvtest {

class TestWorld {
 public:
  static constexpr double kDt = 1.0 / 60.0;

  TestWorld();
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  [[nodiscard]] zv::World& world() { return *world_; }
  zv::World* operator->() { return world_.get(); }

  // Ends this world and starts a fresh one in its place, as the game's next start would (one
  // world exists at a time); the content folder stays.
  void Restart();

  // Runs `n` frames of kDt real seconds each.
  void Frames(int n = 1);
  // Runs as many frames as `seconds` of real time take (rounded to the nearest frame).
  void Seconds(double seconds);
  // Runs frames until `done` holds, at most `maxFrames`; returns whether it held.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 600);

  // The content folder (made on first use) and a scene manager over it, with project.json read.
  TempContent& content();
  zv::SceneManager& scenes();

  // Builds `objects` as the scene `name` without activating it; nullptr when it had errors.
  zv::Scene* Build(const nlohmann::json& objects, zv::ContentErrors& errors,
                   const std::string& name = "Test");
  // Builds and activates; a build error fails the test.
  zv::Scene* Load(const nlohmann::json& objects, const std::string& name = "Test");
  // The object at "Path/To/Object" in any loaded scene (kept objects last), or nullptr.
  [[nodiscard]] zv::GameObject* Find(const std::string& path) const;
  // A component on the object at `path`, or nullptr.
  template <class T>
  [[nodiscard]] T* Get(const std::string& path) const {
    zv::GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  std::unique_ptr<TempContent> content_;  // outlives the world: async loads may still read it
  std::unique_ptr<zv::World> world_;
  zv::SceneManager* scenes_ = nullptr;
};

// Every error on its own line, as ContentError::ToString writes it.
[[nodiscard]] std::string Describe(const zv::ContentErrors& errors);

}  // namespace zvtest
