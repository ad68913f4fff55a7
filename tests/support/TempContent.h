#pragma once
// A content folder in a fresh temporary directory, removed again when the writer goes away.
// It starts with a project.json that declares the game's tags and a few layers; tests add scenes,
// prefabs and assets as JSON documents or as raw text (for files that must not parse).

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace zvtest {

class TempContent {
 public:
  TempContent();
  ~TempContent();
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }

  // The project.json every new folder starts with.
  // A real PNG picture of one white pixel, for picture assets.
  [[nodiscard]] static std::string TinyPng() {
    return {
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52"
        "\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53"
        "\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xff\xff\x3f"
        "\x00\x05\xfe\x02\xfe\x0d\xef\x46\xb8\x00\x00\x00\x00\x49\x45\x4e"
        "\x44\xae\x42\x60\x82",
        69};
  }
  [[nodiscard]] static nlohmann::json DefaultProject();
  // The platform.json every new folder starts with: sound values whose addresses are all on the
  // loopback interface (a closed port), so nothing a test runs reaches the outside network.
  [[nodiscard]] static nlohmann::json DefaultPlatform();

  // Writes `text` to a file relative to the root, creating folders on the way.
  void Write(const std::string& relative, const std::string& text);
  void WriteJson(const std::string& relative, const nlohmann::json& doc);
  void Project(const nlohmann::json& doc) { WriteJson("project.json", doc); }
  // scenes/<name>.scene.json holding { "scene": name, "objects": objects }.
  void Scene(const std::string& name, const nlohmann::json& objects);
  // prefabs/<name>.prefab.json holding the prefab's root object.
  void Prefab(const std::string& name, const nlohmann::json& root);
  // assets/<path>.
  void Asset(const std::string& path, const nlohmann::json& doc);

 private:
  std::filesystem::path root_;
};

}  // namespace zvtest
