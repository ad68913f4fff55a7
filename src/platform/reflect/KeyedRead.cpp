#include "platform/reflect/KeyedRead.h"

namespace zv {
namespace {

// Passes a codec's work on to the reader's context but keeps its error texts, which the caller
// replaces with one that says what the value is for.
class QuietContext : public ReadContext {
 public:
  explicit QuietContext(ReadContext& outer) : outer_(outer) {}
  void Error(const std::string&, const std::string&) override {}
  void ResolveRef(const std::string& path, const std::string& refPath, const std::string& component,
                  RefPicker pick, std::function<void(Object*)> assign) override {
    outer_.ResolveRef(path, refPath, component, std::move(pick), std::move(assign));
  }
  std::shared_ptr<const Asset> LoadAsset(const std::string& path,
                                         const std::string& assetPath) override {
    return outer_.LoadAsset(path, assetPath);
  }
  bool CheckPrefab(const std::string& path, const std::string& name) override {
    return outer_.CheckPrefab(path, name);
  }
  [[nodiscard]] const ProjectSettings& Project() const override { return outer_.Project(); }

 private:
  ReadContext& outer_;
};

}  // namespace

bool ReadQuietly(const std::function<bool(ReadContext&)>& read, ReadContext& ctx) {
  QuietContext quiet(ctx);
  return read(quiet);
}

}  // namespace zv
