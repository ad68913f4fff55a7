#pragma once
// Checks a whole content folder the way the game would load it: project.json, every scene in
// scenes/ (built into the world, never woken, then unloaded), every prefab in prefabs/ and every
// file under assets/. Problems are collected, never fatal; each is reported once.

#include <filesystem>
#include <optional>

#include "platform/scene/ContentError.h"

namespace zv {

class SceneManager;

class ContentChecker {
 public:
  struct Report {
    int scenes = 0;
    int prefabs = 0;
    int assets = 0;
    ContentErrors errors;  // in the order they were found, without repeats
    // Content that loads but may not work as meant (an object that will never wake, ...); they
    // do not fail the check. In the order found, without repeats.
    ContentErrors warnings;
  };

  // Checks the scene manager's content folder, loading into its world.
  explicit ContentChecker(SceneManager& scenes) : scenes_(scenes) {}

  [[nodiscard]] Report Run();
  // Checks this service settings file instead of the content folder's platform.json.
  void SetPlatformFile(std::filesystem::path file) { platformFile_ = std::move(file); }

 private:
  void CheckScenes(Report& report);
  void CheckPrefabs(Report& report);
  void CheckAssets(Report& report);

  void CheckPlatform(Report& report);

  SceneManager& scenes_;
  std::optional<std::filesystem::path> platformFile_;
};

}  // namespace zv
