/*
 * Reads JSON values into typed fields and prints fields back as text. A reader checks the form of
 * the JSON first, and on a mismatch reports the path with a short excerpt of the offending value
 * and returns false. Enumerations and records are handled without templates: the caller passes a
 * type index, and the Registry supplies the names or fields at the time of the call. References
 * are only checked for form here and then handed to the read context.
 */
#include "platform/reflect/Codec.h"

#include "platform/engine/Transform.h"
#include "platform/reflect/LayerMask.h"
#include "platform/reflect/PrefabRef.h"

namespace zv {

namespace {

// In bytes, not characters.
constexpr std::size_t kExcerptLength = 60;

// Writes `j` until `out` is longer than the excerpt shows. Every level adds at least one character,
// so the recursion ends within the excerpt's length however deep the value is.
void AppendExcerpt(const Json& j, std::string& out) {
  // The limit is tested before a value is written, and a single string is written whole, so the
  // text can run well past it; JsonExcerpt does the trimming. Brackets left open by an early
  // return lie beyond the cut.
  if (out.size() > kExcerptLength) return;
  if (j.is_array()) {
    out += '[';
    bool first = true;
    for (const Json& element : j) {
      if (out.size() > kExcerptLength) return;
      if (!first) out += ',';
      first = false;
      AppendExcerpt(element, out);
    }
    out += ']';
  } else if (j.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : j.items()) {
      if (out.size() > kExcerptLength) return;
      if (!first) out += ',';
      first = false;
      // Wrapping the key in Json gets it quoted and escaped. The replace handler matters because
      // dump otherwise throws on invalid UTF-8, which would lose the error being reported.
      out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
      AppendExcerpt(value, out);
    }
    out += '}';
  } else {
    out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace

// Text of 60 bytes is returned whole; 61 bytes become 57 plus three dots. If byte 57 continues a
// two-byte character begun at 56, the cut moves back to 56.
std::string JsonExcerpt(const Json& j) {
  std::string s;
  AppendExcerpt(j, s);
  if (s.size() > kExcerptLength) {
    // Cut at a character's start, never inside one.
    std::size_t cut = kExcerptLength - 3;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s.resize(cut);
    s += "...";
  }
  return s;
}

bool Codec<bool>::Read(bool& out, const Json& j, ReadContext& ctx, const std::string& path) {
  // Strict on type: 0, 1 and "true" are refused, and the field keeps its earlier value.
  if (!j.is_boolean()) {
    ctx.Error(path, "expected a boolean, got " + JsonExcerpt(j));
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool Codec<std::string>::Read(std::string& out, const Json& j, ReadContext& ctx,
                              const std::string& path) {
  if (!j.is_string()) {
    ctx.Error(path, "expected a string, got " + JsonExcerpt(j));
    return false;
  }
  out = j.get<std::string>();
  return true;
}

bool Codec<glm::quat>::Read(glm::quat& out, const Json& j, ReadContext& ctx,
                            const std::string& path) {
  glm::vec3 e{0.0f};
  // Read into a local first, so a failed read leaves the rotation as it was.
  if (!ReadFloats<3>(&e.x, j, ctx, path, "Euler angles [x, y, z] in degrees")) return false;
  out = QuatFromEuler(e);
  return true;
}

std::string Codec<glm::quat>::Print(const glm::quat& v) {
  // Several sets of angles describe one rotation, so the printed ones can differ from those in the
  // JSON.
  return FormatVec(EulerFromQuat(v));
}

bool Codec<LayerMask>::Read(LayerMask& out, const Json& j, ReadContext& ctx,
                            const std::string& path) {
  if (!j.is_array()) {
    ctx.Error(path, "expected an array of layer names, got " + JsonExcerpt(j));
    return false;
  }
  // The array replaces the earlier mask instead of adding to it, so an empty array selects no
  // layers.
  out.bits = 0;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto layer =
        j[i].is_string() ? ctx.Project().LayerIndex(j[i].get<std::string>()) : std::nullopt;
    if (!layer) {
      ctx.Error(path + "/" + std::to_string(i),
                "expected a layer named in project.json, got " + JsonExcerpt(j[i]));
      // Carries on so that every bad entry is reported in one pass. The mask then holds the valid
      // layers even though the result is false.
      ok = false;
      continue;
    }
    // Layer 3 sets the value 8. The index must be below 32, or the shift is undefined.
    out.bits |= 1u << *layer;
  }
  return ok;
}

std::string Codec<LayerMask>::Print(const LayerMask& v) {
  std::string s = "[";
  bool first = true;
  // Prints indices, since there is no project at hand to give names: layers 0 and 3 come out as
  // [0, 3].
  for (int i = 0; i < 32; ++i) {
    if (!v.Contains(i)) continue;
    s += (first ? "" : ", ") + std::to_string(i);
    first = false;
  }
  return s + "]";
}

bool Codec<PrefabRef>::Read(PrefabRef& out, const Json& j, ReadContext& ctx,
                            const std::string& path) {
  // Cleared before any check, so null means no prefab and malformed JSON also leaves the name
  // empty.
  out.name.clear();
  if (j.is_null()) return true;
  if (j.is_object() && j.size() == 1 && j.contains("prefab") && j["prefab"].is_string()) {
    out.name = j["prefab"].get<std::string>();
    // The name is stored before it is checked and stays set if the check fails; callers must go by
    // the result.
    return ctx.CheckPrefab(path + "/prefab", out.name);
  }
  ctx.Error(path, "expected a prefab { \"prefab\": name }, got " + JsonExcerpt(j));
  return false;
}

bool ReadRefJson(const Json& j, ReadContext& ctx, const std::string& path, const std::string& what,
                 RefPicker pick, std::function<void(Object*)> assign) {
  // Null succeeds without calling assign, so the target keeps whatever it held.
  if (j.is_null()) return true;
  if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    std::string component;
    for (const auto& [key, value] : j.items()) {
      if (key == "ref") continue;
      if (key == "component" && value.is_string()) {
        component = value.get<std::string>();
        continue;
      }
      // Also reached by a "component" that is not a string. Refusing unknown keys makes a misspelt
      // one show up instead of being ignored.
      ctx.Error(path + "/" + key, "expected only \"ref\" and \"component\" in " + what);
      return false;
    }
    // The component is empty when the JSON names none. The true that follows says only that the
    // reference was well formed, not that its target was found.
    ctx.ResolveRef(path, j["ref"].get<std::string>(), component, std::move(pick),
                   std::move(assign));
    return true;
  }
  ctx.Error(path, "expected " + what + " { \"ref\": path } or null, got " + JsonExcerpt(j));
  return false;
}

bool ReadEnumJson(int& out, const Json& j, ReadContext& ctx, const std::string& path,
                  std::type_index type) {
  const EnumInfo* e = Registry::Get().FindEnum(type);
  if (e && j.is_string()) {
    if (const int* v = e->ValueOf(j.get<std::string>())) {
      out = *v;
      return true;
    }
  }
  // A number is accepted only if it belongs to a named value, so combined flags without a name of
  // their own are refused.
  if (e && j.is_number_integer() && e->NameOf(j.get<int>())) {
    out = j.get<int>();
    return true;
  }
  ctx.Error(path, "expected " + EnumExpected(type) + ", got " + JsonExcerpt(j));
  return false;
}

std::string PrintEnum(int v, std::type_index type) {
  const EnumInfo* e = Registry::Get().FindEnum(type);
  const std::string* n = e ? e->NameOf(v) : nullptr;
  // A value without a name, or of an unregistered type, is printed as its number.
  return n ? QuoteString(*n) : std::to_string(v);
}

std::string EnumExpected(std::type_index type) {
  const EnumInfo* e = Registry::Get().FindEnum(type);
  if (!e) return "a value of an unregistered enumeration";
  std::string s = "one of";
  for (size_t i = 0; i < e->values.size(); ++i) {
    s += (i ? ", \"" : " \"") + e->values[i].first + "\"";
  }
  return s;
}

// The caller must pass an object of exactly the type that the index names, as the void pointer
// carries no type to check.
bool ReadRecordJson(void* out, const Json& j, ReadContext& ctx, const std::string& path,
                    std::type_index type) {
  const TypeInfo* t = Registry::Get().Find(type);
  if (!t) {
    ctx.Error(path, "this field's record type is not registered");
    return false;
  }
  if (!j.is_object()) {
    ctx.Error(path, "expected " + RecordExpected(type) + ", got " + JsonExcerpt(j));
    return false;
  }
  return t->ReadFields(out, j, ctx, path);
}

std::string PrintRecord(const void* v, std::type_index type) {
  const TypeInfo* t = Registry::Get().Find(type);
  if (!t) return "{}";
  std::string s = "{";
  for (size_t i = 0; i < t->fields.size(); ++i) {
    // Each field's printer receives the whole record and finds its own member in it.
    s += (i ? ", " : "") + t->fields[i].name + ": " + t->fields[i].print(v);
  }
  return s + "}";
}

std::string RecordExpected(std::type_index type) {
  const TypeInfo* t = Registry::Get().Find(type);
  return t ? "a " + t->name + " record (an object of its fields)" : "a record";
}

}  // namespace zv
