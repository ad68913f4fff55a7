/*
 * Creates a uniquely named temporary folder, fills it with a default project and platform file,
 * and deletes it in the destructor. The scene, prefab and asset writers only choose a path and
 * shape the JSON; they go through WriteJson to Write, which creates folders and throws on failure.
 */
#include "support/TempContent.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zvtest {

TempContent::TempContent() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "zelvora-content-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  root_ = pattern;
  Project(DefaultProject());
  WriteJson("platform.json", DefaultPlatform());
}

TempContent::~TempContent() {
  std::error_code ec;
  // With an error_code a failed removal is ignored; an exception leaving a destructor would end
  // the test process.
  std::filesystem::remove_all(root_, ec);
}

nlohmann::json TempContent::DefaultProject() {
  return {{"scenes", {"Main"}},
          {"tags", {"Untagged", "Player", "first", "second", "third", "forth", "fifth"}},
          {"layers", {"Default", "UI", "Props"}}};
}

nlohmann::json TempContent::DefaultPlatform() {
  const std::string closed = "http://127.0.0.1:9";
  return {
      {"product",
       {{"name", "Zelvora"},
        {"package", "com.quindle.zelvora"},
        {"version", "3.2"},
        {"bundle", 21}}},
      {"measurement", {{"endpoint", closed}, {"propertyId", "UA-123456789-01"}}},
      {"region", {{"ipEcho", closed}, {"geolocation", closed + "/"}}},
      {"store", closed},
      {"privacyPolicy", closed + "/privacy"},
      {"ads",
       {{"sdkKey", std::string(86, 'k')},
        {"interstitialId", "0123456789abcdef"},
        {"rewardedId", "fedcba9876543210"},
        {"bannerId", "00112233445566aa"},
        {"mrecId", "aabbccddeeff0011"},
        {"admobAppId", "ca-app-pub-1234567890123456~1234567890"},
        {"simulated",
         {{"fill", {{"interstitial", true}, {"rewarded", true}, {"banner", true}, {"mrec", true}}},
          {"latency", 0.5},
          {"closeAfter", 3}}}}},
      {"http", {{"connectTimeout", 2}, {"totalTimeout", 5}, {"maxBody", 1048576}}}};
}

void TempContent::Write(const std::string& relative, const std::string& text) {
  const std::filesystem::path file = root_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // Truncating lets a test replace a default file by writing it again, and binary mode keeps
  // picture bytes unchanged.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Catches a failed open as well, since output to an unopened stream leaves it in a failed state.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TempContent::WriteJson(const std::string& relative, const nlohmann::json& doc) {
  Write(relative, doc.dump(2));
}

void TempContent::Scene(const std::string& name, const nlohmann::json& objects) {
  // The name goes into both the file name and the document, so the two agree.
  WriteJson("scenes/" + name + ".scene.json", {{"scene", name}, {"objects", objects}});
}

void TempContent::Prefab(const std::string& name, const nlohmann::json& root) {
  WriteJson("prefabs/" + name + ".prefab.json", root);
}

void TempContent::Asset(const std::string& path, const nlohmann::json& doc) {
  WriteJson("assets/" + path, doc);
}

}  // namespace zvtest
