#include "platform/scene/ContentFolder.h"

#include <algorithm>

#include "platform/net/NetJson.h"
#include "platform/reflect/Codec.h"
#include "platform/scene/ParsedFileCache.h"
#include "platform/storage/InputFile.h"

namespace zv {
namespace {

// A screen side beyond any display the game runs on.
constexpr int kMaxScreenPixels = 16384;

// Walks a JSON text without building it and stops at the first value nested deeper than the
// limit, keeping the JSON pointer to it: the reader and everything that walks a document later
// recurse once per level.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& key) override {
    levels_.back().key = key;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;  // the full read that follows reports it, with its line
  }

  // The pointer to the first value too deep, or nothing.
  [[nodiscard]] const std::optional<std::string>& tooDeep() const { return tooDeep_; }

 private:
  struct Level {
    bool array = false;
    std::size_t next = 0;  // the index the next element of an array gets
    std::string key;       // the last key read in an object
    std::string name;      // this level's part of the pointer
  };

  // Where the value that starts now sits in its parent.
  std::string Place() {
    if (levels_.empty()) return "";
    Level& parent = levels_.back();
    if (parent.array) return "/" + std::to_string(parent.next++);
    std::string escaped;
    for (char c : parent.key) {
      if (c == '~') {
        escaped += "~0";
      } else if (c == '/') {
        escaped += "~1";
      } else {
        escaped += c;
      }
    }
    return "/" + escaped;
  }
  bool Value() {
    Place();
    return true;
  }
  bool Open(bool array) {
    std::string name = Place();
    if (levels_.size() >= ContentFolder::kMaxJsonDepth) {
      std::string pointer;
      for (const Level& l : levels_) pointer += l.name;
      tooDeep_ = pointer + name;
      return false;
    }
    levels_.push_back({array, 0, "", std::move(name)});
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return true;
  }

  std::vector<Level> levels_;
  std::optional<std::string> tooDeep_;
};

}  // namespace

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
  std::string why;
  auto text = InputFile::Read(root_ / relative, why);
  if (!text) {
    errors.push_back({relative, "",
                      why == "file not found" ? "file not found in " + root_.string()
                                              : "cannot be read: " + why});
    return std::nullopt;
  }
  return text;
}

std::optional<nlohmann::json> ContentFolder::ParseJson(const std::string& text,
                                                       const std::string& relative,
                                                       ContentErrors& errors) {
  // The full depth check walks the text as the reader does, so it runs only when the brackets say
  // the text is too deep or the text does not read: it says where the text first goes too deep,
  // which is told before any other fault. A text within the limit is read once.
  auto tooDeep = [&] {
    DepthCheck depth;
    nlohmann::json::sax_parse(text, &depth);
    if (!depth.tooDeep()) return false;
    errors.push_back(
        {relative, *depth.tooDeep(),
         "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects"});
    return true;
  };
  // The bracket count is exact for a valid text and many times quicker than reading it; the
  // reader decides only when it says too deep (or the read fails, below).
  constexpr int kLimit = static_cast<int>(kMaxJsonDepth);
  if (NetJson::Depth(text, kLimit) > kLimit && tooDeep()) return std::nullopt;
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    if (tooDeep()) return std::nullopt;
    // e.byte is the offset of the failure; turn it into a line for the author.
    size_t line = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) line += text[i] == '\n';
    std::string what = e.what();
    const size_t cut = what.find("; ");
    if (cut != std::string::npos) what = what.substr(cut + 2);
    errors.push_back({relative, "", "line " + std::to_string(line) + ": not valid JSON: " + what});
    return std::nullopt;
  } catch (const nlohmann::json::out_of_range& e) {
    if (tooDeep()) return std::nullopt;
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

std::shared_ptr<const nlohmann::json> ContentFolder::ReadDocument(const std::string& relative,
                                                                  ContentErrors& errors) const {
  auto text = ReadText(relative, errors);
  if (!text) return nullptr;
  return ParseDocument(std::move(*text), relative, errors);
}

std::shared_ptr<const nlohmann::json> ContentFolder::KeptDocument(
    const std::string& text, const std::string& relative) const {
  return ParsedFileCache::Process().Find((root_ / relative).string(), text);
}

std::shared_ptr<const nlohmann::json> ContentFolder::ParseDocument(std::string text,
                                                                   const std::string& relative,
                                                                   ContentErrors& errors) const {
  const std::string file = (root_ / relative).string();
  if (auto doc = ParsedFileCache::Process().Find(file, text)) return doc;
  auto parsed = ParseJson(text, relative, errors);
  if (!parsed) return nullptr;
  auto doc = std::make_shared<const nlohmann::json>(std::move(*parsed));
  ParsedFileCache::Process().Keep(file, std::move(text), doc);
  return doc;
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
    // Read exactly: 4294967297 must not narrow to a width of 1.
    auto pixels = [&](size_t i) {
      const auto v = s[i].is_number_integer() ? JsonWholeNumber<int>(s[i]) : std::nullopt;
      return v && *v > 0 && *v <= kMaxScreenPixels ? v : std::nullopt;
    };
    const auto width = s.is_array() && s.size() == 2 ? pixels(0) : std::nullopt;
    const auto height = s.is_array() && s.size() == 2 ? pixels(1) : std::nullopt;
    if (width && height) {
      out.screenWidth = *width;
      out.screenHeight = *height;
    } else {
      errors.push_back(
          {file, "/screen",
           "expected [width, height] in pixels (1 to " + std::to_string(kMaxScreenPixels) + ")"});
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
