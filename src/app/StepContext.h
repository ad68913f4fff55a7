#pragma once
// What a runner step sees while it runs: the world, its scene manager and settings store, and
// the ways a step reports back (a runner warning, a script problem that ends the run, quit).

#include <string>
#include <string_view>
#include <vector>

namespace zv {
class DesktopHost;
class GameObject;
class SceneManager;
class SettingsStore;
class World;
}  // namespace zv

namespace app {

class StepContext {
 public:
  StepContext(zv::World& world, zv::SceneManager& scenes, zv::SettingsStore& settings)
      : world_(world), scenes_(scenes), settings_(settings) {}

  [[nodiscard]] zv::World& world() const { return world_; }
  [[nodiscard]] zv::SceneManager& scenes() const { return scenes_; }
  [[nodiscard]] zv::SettingsStore& settings() const { return settings_; }
  // The desktop window the run plays in, or nullptr when headless.
  [[nodiscard]] zv::DesktopHost* desktop() const { return desktop_; }
  void SetDesktop(zv::DesktopHost* desktop) { desktop_ = desktop; }

  // The step about to run; warnings and failures name it.
  void Begin(int stepIndex) { step_ = stepIndex; }
  [[nodiscard]] int step() const { return step_; }

  // The object a ref names; nullptr after a runner warning naming the step.
  [[nodiscard]] zv::GameObject* Find(const std::string& ref);
  // A runner line "step N: text"; the run goes on.
  void Warn(std::string_view text);
  // A script problem only found at run time: the run ends with exit code 2.
  void Fail(std::string_view text);
  // Ends the run after this step.
  void Quit() { quit_ = true; }

  [[nodiscard]] bool quitRequested() const { return quit_; }
  [[nodiscard]] const std::vector<std::string>& failures() const { return failures_; }

 private:
  [[nodiscard]] std::string StepName() const { return "step " + std::to_string(step_); }

  zv::World& world_;
  zv::SceneManager& scenes_;
  zv::SettingsStore& settings_;
  zv::DesktopHost* desktop_ = nullptr;
  int step_ = -1;
  bool quit_ = false;
  std::vector<std::string> failures_;
};

}  // namespace app
