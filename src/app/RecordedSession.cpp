/*
 * Turns a recording's header into JSON and back. Parsing walks the body key by key and hands each
 * value to the reader for it, along with the path that its error messages name. A reader reports
 * its own problem and returns false, and parsing still goes on, so one pass lists the problems of
 * every key. The partly filled session is returned only when nothing failed.
 */
#include "app/RecordedSession.h"

#include <algorithm>

#include "app/RunOptions.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/reflect/Codec.h"
#include "platform/storage/Base64.h"

namespace app {
namespace {

bool ReadSeed(const zv::Json& j, const std::string& path, zv::ReadContext& ctx, uint64_t& out) {
  const auto seed = zv::JsonWholeNumber<uint64_t>(j);
  // This tests whether a number was read, not its value, so a seed of 0 is not refused here.
  if (!seed) {
    ctx.Error(path, "expected the seed, a whole number from 0 to 18446744073709551615, got " +
                        zv::JsonExcerpt(j));
    return false;
  }
  out = *seed;
  return true;
}

bool ReadDt(const zv::Json& j, const std::string& path, zv::ReadContext& ctx, double& out) {
  // The type test comes first, so the value is read as a double only when it is a number. Writing
  // !(x > 0) instead of x <= 0 also turns away NaN; 10 itself passes.
  if (!j.is_number() || !(j.get<double>() > 0) || j.get<double>() > RunOptions::kMaxDt) {
    ctx.Error(path, "expected real seconds per frame, more than 0 and at most 10, got " +
                        zv::JsonExcerpt(j));
    return false;
  }
  out = j.get<double>();
  return true;
}

bool ReadScene(const zv::Json& j, const std::string& path, zv::ReadContext& ctx, std::string& out) {
  const auto& scenes = ctx.Project().scenes;
  if (!j.is_string() ||
      std::find(scenes.begin(), scenes.end(), j.get<std::string>()) == scenes.end()) {
    ctx.Error(path, "expected a scene of project.json, got " + zv::JsonExcerpt(j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}

bool ReadSettings(const zv::Json& j, const std::string& path, zv::ReadContext& ctx,
                  std::vector<std::pair<std::string, int>>& out) {
  if (!j.is_object()) {
    ctx.Error(path, "expected { \"key\": whole number, ... }, got " + zv::JsonExcerpt(j));
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    const auto v = zv::JsonWholeNumber<int>(value);
    if (!v || key.empty()) {
      ctx.Error(path + "/" + key,
                "expected a setting's value, a 32-bit whole number, got " + zv::JsonExcerpt(value));
      ok = false;
      continue;
    }
    out.emplace_back(key, *v);
  }
  return ok;
}

// A name for a file directly in the data folder: never a path that leads anywhere else.
bool IsPlainFileName(const std::string& name) {
  // "." and ".." contain no separator, so the character test below would let them through.
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 names, would be
  // negative there and count as control characters.
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < ' ' || c == 0x7f;
  });
}

bool ReadFiles(const zv::Json& j, const std::string& path, zv::ReadContext& ctx,
               std::vector<std::pair<std::string, std::string>>& out) {
  if (!j.is_object()) {
    ctx.Error(path, "expected { \"file name\": \"base64\", ... }, got " + zv::JsonExcerpt(j));
    return false;
  }
  bool ok = true;
  for (const auto& [name, value] : j.items()) {
    if (!IsPlainFileName(name)) {
      ctx.Error(path + "/" + name, "expected the name of a file in the data folder, not a path");
      ok = false;
      continue;
    }
    std::optional<std::string> bytes;
    // Estimates the decoded size first, so an oversized text is never decoded. Four characters
    // carry up to three bytes and padding can overstate the size, hence the 3 spare: a file of
    // exactly 16777216 bytes takes 22369624 characters, which gives 16777218 and passes.
    if (value.is_string() &&
        value.get_ref<const std::string&>().size() / 4 * 3 <= RecordedSession::kMaxFileBytes + 3) {
      bytes = zv::Base64::Decode(value.get_ref<const std::string&>());
    }
    // The estimate lets a byte or two too many through, so the exact limit is checked here.
    if (!bytes || bytes->size() > RecordedSession::kMaxFileBytes) {
      ctx.Error(path + "/" + name, "expected the file's bytes in base64, at most 16 MiB");
      ok = false;
      continue;
    }
    out.emplace_back(name, std::move(*bytes));
  }
  return ok;
}

}  // namespace

zv::Json RecordedSession::ToJson() const {
  // Starts as an object so that a session without settings writes {}; a null would be refused by
  // ReadSettings. The same holds for the files.
  zv::Json stored = zv::Json::object();
  for (const auto& [key, value] : settings) stored[key] = value;
  zv::Json saved = zv::Json::object();
  for (const auto& [name, bytes] : files) saved[name] = zv::Base64::Encode(bytes);
  return {{"seed", seed},       {"dt", dt},       {"scene", scene},
          {"settings", stored}, {"files", saved}, {"adsWaitForPlayer", adsWaitForPlayer}};
}

std::optional<RecordedSession> RecordedSession::Parse(const zv::Json& body, const std::string& path,
                                                      zv::ReadContext& ctx) {
  if (!body.is_object()) {
    ctx.Error(path, "expected { \"seed\": N, \"dt\": seconds, \"scene\": name, ... }, got " +
                        zv::JsonExcerpt(body));
    return std::nullopt;
  }
  RecordedSession session;
  bool ok = true;
  // The loop over the body sees only keys that are present, so missing ones are looked for here.
  // The other keys are optional and keep the struct's defaults.
  for (const char* required : {"seed", "dt", "scene"}) {
    if (!body.contains(required)) {
      ctx.Error(path + "/" + required, std::string("a recording names its \"") + required + "\"");
      ok = false;
    }
  }
  for (const auto& [key, value] : body.items()) {
    const std::string at = path + "/" + key;
    if (key == "seed") {
      // The reader stands left of && so that it runs even after an earlier failure.
      ok = ReadSeed(value, at, ctx, session.seed) && ok;
    } else if (key == "dt") {
      ok = ReadDt(value, at, ctx, session.dt) && ok;
    } else if (key == "scene") {
      ok = ReadScene(value, at, ctx, session.scene) && ok;
    } else if (key == "settings") {
      ok = ReadSettings(value, at, ctx, session.settings) && ok;
    } else if (key == "files") {
      ok = ReadFiles(value, at, ctx, session.files) && ok;
    } else if (key == "adsWaitForPlayer" && value.is_boolean()) {
      session.adsWaitForPlayer = value.get<bool>();
    } else if (key == "adsWaitForPlayer") {
      ctx.Error(at, "expected true or false, got " + zv::JsonExcerpt(value));
      ok = false;
    } else {
      ctx.Error(at, "\"" + key + "\" is not part of a recording");
      ok = false;
    }
  }
  if (!ok) return std::nullopt;
  return session;
}

}  // namespace app
