#pragma once
// RereadContext: reads again fields that were checked when their asset was read (a state
// behaviour made for one animator, a clip made for one cut-scene player). Assets come from those
// kept then, prefabs were checked then, and the project is the current world's. Readers say what
// becomes of errors and scene references.

#include <map>
#include <memory>
#include <string>

#include "platform/reflect/ReadContext.h"

namespace zv {

class RereadContext : public ReadContext {
 public:
  explicit RereadContext(const std::map<std::string, std::shared_ptr<const Asset>>& kept)
      : kept_(kept) {}

  std::shared_ptr<const Asset> LoadAsset(const std::string& path,
                                         const std::string& assetPath) override;
  bool CheckPrefab(const std::string&, const std::string&) override { return true; }
  [[nodiscard]] const ProjectSettings& Project() const override;

 private:
  const std::map<std::string, std::shared_ptr<const Asset>>& kept_;
};

}  // namespace zv
