#include "support/TempContent.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zvtest {

TempContent::TempContent() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "zelvora-content-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  root_ = pattern;
  Project(DefaultProject());
}

TempContent::~TempContent() {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

nlohmann::json TempContent::DefaultProject() {
  return {{"scenes", {"Main"}},
          {"tags", {"Untagged", "Player", "first", "second", "third", "forth", "fifth"}},
          {"layers", {"Default", "UI", "Props"}}};
}

void TempContent::Write(const std::string& relative, const std::string& text) {
  const std::filesystem::path file = root_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TempContent::WriteJson(const std::string& relative, const nlohmann::json& doc) {
  Write(relative, doc.dump(2));
}

void TempContent::Scene(const std::string& name, const nlohmann::json& objects) {
  WriteJson("scenes/" + name + ".scene.json", {{"scene", name}, {"objects", objects}});
}

void TempContent::Prefab(const std::string& name, const nlohmann::json& root) {
  WriteJson("prefabs/" + name + ".prefab.json", root);
}

void TempContent::Asset(const std::string& path, const nlohmann::json& doc) {
  WriteJson("assets/" + path, doc);
}

}  // namespace zvtest
