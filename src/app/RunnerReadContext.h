#pragma once
// Reading values that come from a runner script. While the script is parsed nothing is loaded
// yet: values are only checked, references are accepted unresolved. At run time references are
// resolved at once across the loaded scenes (see ObjectLookup), and assets and prefabs come from
// the scene manager's content.

#include <string>
#include <vector>

#include "platform/reflect/ReadContext.h"

namespace zv {
class SceneManager;
class World;
}  // namespace zv

namespace app {

class RunnerReadContext : public zv::ReadContext {
 public:
  // Checking only: for parsing a script before anything is loaded.
  explicit RunnerReadContext(const zv::ProjectSettings& project);
  // Resolving: for steps that run.
  RunnerReadContext(zv::World& world, zv::SceneManager& scenes);

  void Error(const std::string& path, const std::string& message) override;
  void ResolveRef(const std::string& path, const std::string& refPath, const std::string& component,
                  zv::RefPicker pick, std::function<void(zv::Object*)> assign) override;
  std::shared_ptr<const zv::Asset> LoadAsset(const std::string& path,
                                             const std::string& assetPath) override;
  bool CheckPrefab(const std::string& path, const std::string& name) override;
  [[nodiscard]] const zv::ProjectSettings& Project() const override { return project_; }

  // "path: message" for every value that did not fit.
  [[nodiscard]] const std::vector<std::string>& errors() const { return errors_; }
  // "path: ..." for every reference that named no object or not the wanted component (run time).
  [[nodiscard]] const std::vector<std::string>& missing() const { return missing_; }

 private:
  const zv::ProjectSettings& project_;
  zv::World* world_ = nullptr;
  zv::SceneManager* scenes_ = nullptr;
  std::vector<std::string> errors_;
  std::vector<std::string> missing_;
};

}  // namespace app
