#pragma once
// NestedReadContext: reads fields that sit inside an asset (an animator's state behaviours, a
// timeline's clips) through the context reading the asset. It counts the errors it passes on,
// keeps every asset the fields name (so the fields can be read again later without the asset
// database) and refuses scene references, since an asset belongs to no scene; a reader that keeps
// references for later (a timeline, resolved in its player's scene) overrides ResolveRef.

#include <map>
#include <memory>
#include <string>

#include "platform/reflect/ReadContext.h"

namespace zv {

class NestedReadContext : public ReadContext {
 public:
  explicit NestedReadContext(ReadContext& outer) : outer_(outer) {}

  void Error(const std::string& path, const std::string& message) override;
  void ResolveRef(const std::string& path, const std::string& refPath, const std::string& component,
                  RefPicker pick, std::function<void(Object*)> assign) override;
  std::shared_ptr<const Asset> LoadAsset(const std::string& path,
                                         const std::string& assetPath) override;
  bool CheckPrefab(const std::string& path, const std::string& name) override;
  [[nodiscard]] const ProjectSettings& Project() const override { return outer_.Project(); }

  // Errors passed on so far.
  [[nodiscard]] int errors() const { return errors_; }
  // The assets the fields named, by path.
  std::map<std::string, std::shared_ptr<const Asset>> assets;

 private:
  ReadContext& outer_;
  int errors_ = 0;
};

}  // namespace zv
