/*
 * Runs the game's own loaders over the files found on disk and gathers what they report, so
 * content that nothing refers to is checked as well. Run() loads the project first, because the
 * scene and asset checks read its settings from the world. Each folder check then walks its files
 * in sorted order and adds to one report, which is stripped of repeats at the end.
 */
#include "platform/scene/ContentChecker.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/PlatformSettings.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSceneSuffix = ".scene.json";
constexpr std::string_view kPrefabSuffix = ".prefab.json";

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() > suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Hidden files (".gitkeep", editor swap files) are not content.
bool IsHidden(const fs::path& relative) {
  // Each part is tested, not just the file name, so "ui/.cache/a.png" is skipped because of its
  // folder.
  for (const auto& part : relative) {
    if (!part.empty() && part.string().front() == '.') return true;
  }
  return false;
}

// Every regular file under content/<folder>, as paths relative to that folder with "/" between
// parts, sorted so reports come in a stable order.
std::vector<std::string> FilesUnder(const fs::path& root, const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path dir = root / folder;
  // A content folder without this subfolder gives an empty list, not an error.
  if (!fs::is_directory(dir, ec)) return out;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path relative = it->path().lexically_relative(dir);
    if (IsHidden(relative)) continue;
    out.push_back(relative.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

ContentChecker::Report ContentChecker::Run() {
  Report report;
  scenes_.LoadProject(report.errors);
  CheckScenes(report);
  CheckPrefabs(report);
  CheckAssets(report);
  CheckPlatform(report);
  report.warnings = scenes_.loader().TakeWarnings();
  // An asset or prefab that failed is read again by everything that names it; say it once.
  for (ContentErrors* list : {&report.errors, &report.warnings}) {
    std::set<std::string> seen;
    ContentErrors unique;
    for (auto& e : *list) {
      // Entries are compared by their full text of file, path and message, so the same fault at
      // two places stays as two. The set just tells whether a text is new; the order comes from
      // the list.
      if (seen.insert(e.ToString()).second) unique.push_back(std::move(e));
    }
    *list = std::move(unique);
  }
  return report;
}

void ContentChecker::CheckScenes(Report& report) {
  const ContentFolder& content = scenes_.content();
  World& world = scenes_.loader().world();
  for (const std::string& file : FilesUnder(content.root(), "scenes")) {
    if (!EndsWith(file, kSceneSuffix)) {
      report.errors.push_back(
          {"scenes/" + file, "", "expected scene files named <Name>.scene.json"});
      continue;
    }
    // "Shift.scene.json" has 16 characters and the suffix 11, which leaves "Shift".
    const std::string name = file.substr(0, file.size() - kSceneSuffix.size());
    ++report.scenes;
    auto doc = content.ReadJson(ContentFolder::SceneFile(name), report.errors);
    if (!doc) continue;
    if (Scene* scene = scenes_.loader().BuildScene(name, *doc, report.errors)) {
      // Unloaded before the next file is read, so scenes do not pile up in the world during the
      // check.
      world.UnloadScene(scene);
    }
  }
  const auto& listed = world.project().scenes;
  for (size_t i = 0; i < listed.size(); ++i) {
    if (!ContentFolder::IsSafeRelativePath(listed[i]) ||
        !content.Exists(ContentFolder::SceneFile(listed[i]))) {
      report.errors.push_back(
          {"project.json", "/scenes/" + std::to_string(i),
           "expected a scene in content/scenes, \"" + listed[i] + "\" is not there"});
    }
  }
}

void ContentChecker::CheckPrefabs(Report& report) {
  for (const std::string& file : FilesUnder(scenes_.content().root(), "prefabs")) {
    if (!EndsWith(file, kPrefabSuffix)) {
      report.errors.push_back(
          {"prefabs/" + file, "", "expected prefab files named <Name>.prefab.json"});
      continue;
    }
    ++report.prefabs;
    const std::string name = file.substr(0, file.size() - kPrefabSuffix.size());
    // The walk returns whatever names the disk holds: "Door#2.prefab.json" is counted above, then
    // reported here and not passed on to CheckPrefab().
    if (!ContentFolder::IsSafeRelativePath(name)) {
      report.errors.push_back({"prefabs/" + file, "",
                               "expected a prefab name of letters, digits, \"_\", \"-\", \".\" "
                               "and spaces"});
      continue;
    }
    scenes_.loader().CheckPrefab(name, report.errors);
  }
}

void ContentChecker::CheckAssets(Report& report) {
  const ProjectSettings& project = scenes_.loader().world().project();
  for (const std::string& file : FilesUnder(scenes_.content().root(), "assets")) {
    ++report.assets;
    // The returned pointer is dropped because the database keeps the asset; one already loaded for
    // another asset is not read a second time.
    scenes_.assets().Load(file, project, report.errors);
  }
}

void ContentChecker::CheckPlatform(Report& report) {
  // A file set by SetPlatformFile() replaces the folder's own settings, so just one of the two is
  // read. The loaded settings are discarded, as the errors are all that is wanted.
  if (platformFile_) {
    (void)PlatformSettings::LoadFile(*platformFile_, report.errors);
  } else {
    (void)PlatformSettings::Load(scenes_.content(), report.errors);
  }
}

}  // namespace zv
