#pragma once
// The content folder: project.json, scenes, prefabs and assets, and reading its JSON files with
// clear errors.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/ProjectSettings.h"
#include "platform/scene/ContentError.h"

namespace zv {

class ContentFolder {
 public:
  // Arrays and objects inside one another in one JSON text, at most: far more than any scene
  // needs, and few enough that walking a document can never exhaust the stack.
  static constexpr std::size_t kMaxJsonDepth = 128;

  explicit ContentFolder(std::filesystem::path root) : root_(std::move(root)) {}

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  [[nodiscard]] static std::string SceneFile(const std::string& name) {
    return "scenes/" + name + ".scene.json";
  }
  [[nodiscard]] static std::string PrefabFile(const std::string& name) {
    return "prefabs/" + name + ".prefab.json";
  }
  [[nodiscard]] static std::string AssetFile(const std::string& assetPath) {
    return "assets/" + assetPath;
  }
  [[nodiscard]] bool Exists(const std::string& relative) const;

  // Reads and parses a JSON file (relative to the root); nullopt after adding an error. Only
  // regular files are read, up to InputFile's size cap.
  [[nodiscard]] std::optional<nlohmann::json> ReadJson(const std::string& relative,
                                                       ContentErrors& errors) const;
  // Parses text that was read elsewhere (the asynchronous scene load reads on a worker).
  [[nodiscard]] static std::optional<nlohmann::json> ParseJson(const std::string& text,
                                                               const std::string& relative,
                                                               ContentErrors& errors);
  // Reads and parses a JSON file as ReadJson does, sharing the document with every earlier read
  // of exactly the same text in this process (ParsedFileCache); nullptr after adding an error.
  [[nodiscard]] std::shared_ptr<const nlohmann::json> ReadDocument(const std::string& relative,
                                                                   ContentErrors& errors) const;
  // The document parsed before from exactly `text` read from `relative`, or nullptr.
  [[nodiscard]] std::shared_ptr<const nlohmann::json> KeptDocument(
      const std::string& text, const std::string& relative) const;
  // Parses text read from `relative` as ParseJson does, through the same documents.
  [[nodiscard]] std::shared_ptr<const nlohmann::json> ParseDocument(std::string text,
                                                                    const std::string& relative,
                                                                    ContentErrors& errors) const;
  [[nodiscard]] std::optional<std::string> ReadText(const std::string& relative,
                                                    ContentErrors& errors) const;
  // Reads project.json into `out`; false after adding errors.
  bool LoadProject(ProjectSettings& out, ContentErrors& errors) const;

  // A name that can safely become part of a content path: letters, digits, "_", "-", ".", and "/"
  // between such parts, never ".." or an absolute path.
  [[nodiscard]] static bool IsSafeRelativePath(const std::string& path);

 private:
  std::filesystem::path root_;
};

}  // namespace zv
