#include "platform/scene/ContentFolder.h"

#include <algorithm>

#include <fstream>
#include <sstream>

namespace zv {

std::string ContentError::ToString() const {
  std::string s = file;
  if (!path.empty()) s += ": " + path;
  return s + ": " + message;
}

bool ContentFolder::IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-' || c == '.' || c == ' ';
      if (!ok) return false;
    }
    start = slash + 1;
  }
  return true;
}

bool ContentFolder::Exists(const std::string& relative) const {
  std::error_code ec;
  return IsSafeRelativePath(relative) && std::filesystem::is_regular_file(root_ / relative, ec);
}

std::optional<std::string> ContentFolder::ReadText(const std::string& relative,
                                                   ContentErrors& errors) const {
  if (!IsSafeRelativePath(relative)) {
    errors.push_back({relative, "", "not a path inside the content folder"});
    return std::nullopt;
  }
  std::ifstream in(root_ / relative, std::ios::binary);
  if (!in) {
    errors.push_back({relative, "", "file not found in " + root_.string()});
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::optional<nlohmann::json> ContentFolder::ParseJson(const std::string& text,
                                                       const std::string& relative,
                                                       ContentErrors& errors) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is the offset of the failure; turn it into a line for the author.
    size_t line = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) line += text[i] == '\n';
    std::string what = e.what();
    const size_t cut = what.find("; ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    errors.push_back({relative, "", "line " + std::to_string(line) + ": not valid JSON: " + what});
    return std::nullopt;
  } catch (const nlohmann::json::out_of_range& e) {
    // A number beyond double range: the reader gives no offset, only the literal, so find the
    // literal to tell the author the line.
    std::string what = e.what();
    const size_t cut = what.find("] ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    std::string where;
    const size_t open = what.find('\'');
    const size_t close = what.rfind('\'');
    if (open != std::string::npos && close > open) {
      const size_t at = text.find(what.substr(open + 1, close - open - 1));
      if (at != std::string::npos) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
        where = "line " + std::to_string(line) + ": ";
      }
    }
    errors.push_back({relative, "", where + "not valid JSON: " + what});
    return std::nullopt;
  }
}

std::optional<nlohmann::json> ContentFolder::ReadJson(const std::string& relative,
                                                      ContentErrors& errors) const {
  auto text = ReadText(relative, errors);
  if (!text) return std::nullopt;
  return ParseJson(*text, relative, errors);
}

bool ContentFolder::LoadProject(ProjectSettings& out, ContentErrors& errors) const {
  const std::string file = "project.json";
  auto doc = ReadJson(file, errors);
  if (!doc) return false;
  const size_t before = errors.size();
  auto stringList = [&](const char* key, std::vector<std::string>& into, bool required) {
    if (!doc->contains(key)) {
      if (required) errors.push_back({file, "", std::string("expected a \"") + key + "\" list"});
      return;
    }
    const auto& list = (*doc)[key];
    if (!list.is_array()) {
      errors.push_back({file, std::string("/") + key, "expected an array of strings"});
      return;
    }
    into.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string()) {
        errors.push_back(
            {file, "/" + std::string(key) + "/" + std::to_string(i), "expected a string"});
        continue;
      }
      into.push_back(list[i].get<std::string>());
    }
  };
  if (!doc->is_object()) {
    errors.push_back({file, "", "expected an object"});
    return false;
  }
  stringList("scenes", out.scenes, true);
  stringList("tags", out.tags, true);
  stringList("layers", out.layers, true);
  if (out.layers.size() > 32) errors.push_back({file, "/layers", "expected at most 32 layers"});
  if (out.scenes.empty() && errors.size() == before) {
    errors.push_back({file, "/scenes", "expected at least one scene (the first one starts)"});
  }
  if (doc->contains("screen")) {
    const auto& s = (*doc)["screen"];
    if (s.is_array() && s.size() == 2 && s[0].is_number_integer() && s[1].is_number_integer() &&
        s[0].get<int>() > 0 && s[1].get<int>() > 0) {
      out.screenWidth = s[0].get<int>();
      out.screenHeight = s[1].get<int>();
    } else {
      errors.push_back({file, "/screen", "expected [width, height] in pixels"});
    }
  }
  for (const auto& [key, value] : doc->items()) {
    if (key != "scenes" && key != "tags" && key != "layers" && key != "screen") {
      errors.push_back({file, "/" + key, "\"" + key + "\" is not a project setting"});
    }
  }
  return errors.size() == before;
}

}  // namespace zv
