/*
 * Holds a material's named colours and numbers, and builds materials from JSON. Parse fills a
 * fresh material field by field, noting each problem in the read context and carrying on, and
 * hands the material out only if nothing failed. Instantiate makes the separate copy that a
 * renderer may change while others go on sharing the source.
 */
#include "platform/render/Material.h"

#include "platform/render/TextureGenerator.h"
#include "platform/scene/AssetDatabase.h"

namespace zv {
namespace {

// A map key as one JSON pointer token.
std::string PointerToken(const std::string& key) {
  // Escapes the two characters that have a meaning in JSON pointers, so the key "a/b~c" becomes
  // "a~1b~0c" and an error path still names one property.
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// Reads { name: value, ... } into `out` through the value's codec.
template <class V>
bool ReadMap(std::map<std::string, V, std::less<>>& out, const Json& j, ReadContext& ctx,
             const std::string& path) {
  if (!j.is_object()) {
    ctx.Error(path, "expected an object of property names to " + Codec<V>::Expected() + ", got " +
                        JsonExcerpt(j));
    return false;
  }
  bool ok = true;
  // A bad entry is left out and fails the map, but the loop goes on, so one load can report
  // several faulty entries.
  for (const auto& [key, value] : j.items()) {
    V v{};
    if (Codec<V>::Read(v, value, ctx, path + "/" + PointerToken(key))) {
      out[key] = v;
    } else {
      ok = false;
    }
  }
  return ok;
}

std::string KnownTextures() {
  std::string out;
  for (std::string_view name : TextureGenerator::kNames) {
    out += (out.empty() ? "" : ", ") + std::string(name);
  }
  return out;
}

}  // namespace

Material::Material() {
  kind = "Material";
}

glm::vec4 Material::GetColor(std::string_view name) const {
  auto it = colors.find(name);
  return it == colors.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetColor(std::string_view name, const glm::vec4& value) {
  // The map's transparent comparator searches by string_view directly; a std::string is built only
  // when the name is new.
  auto it = colors.find(name);
  if (it == colors.end()) {
    colors.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

bool Material::HasColor(std::string_view name) const {
  return colors.find(name) != colors.end();
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats.find(name);
  return it == floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
  auto it = floats.find(name);
  if (it == floats.end()) {
    floats.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

bool Material::HasFloat(std::string_view name) const {
  return floats.find(name) != floats.end();
}

std::shared_ptr<Material> Material::Instantiate() const {
  // The copy keeps its source's path and kind but has maps of its own, so changing it does not
  // reach the shared asset.
  auto copy = std::make_shared<Material>(*this);
  copy->instance_ = true;
  return copy;
}

std::shared_ptr<Material> Material::Parse(const Json& doc, ReadContext& ctx) {
  if (!doc.is_object()) {
    ctx.Error("", "expected a material object, got " + JsonExcerpt(doc));
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  bool ok = true;
  for (const auto& [key, value] : doc.items()) {
    const std::string at = "/" + PointerToken(key);
    if (key == "type") {
      continue;
    } else if (key == "shader") {
      if (value.is_string() && !value.get<std::string>().empty()) {
        m->shader = value.get<std::string>();
      } else {
        ctx.Error(at,
                  "expected the shader's name as a non-empty string, got " + JsonExcerpt(value));
        ok = false;
      }
    } else if (key == "colors") {
      // ReadMap stands left of && so that it still runs, and reports its problems, after an
      // earlier field has failed.
      ok = ReadMap(m->colors, value, ctx, at) && ok;
    } else if (key == "floats") {
      ok = ReadMap(m->floats, value, ctx, at) && ok;
    } else if (key == "texture") {
      if (value.is_string() && TextureGenerator::Known(value.get<std::string>())) {
        m->texture = value.get<std::string>();
      } else {
        ctx.Error(at, "expected the name of a generated texture (" + KnownTextures() + "), got " +
                          JsonExcerpt(value));
        ok = false;
      }
    } else {
      ctx.Error(at, "\"" + key + "\" is not a field of Material (shader, colors, floats, texture)");
      ok = false;
    }
  }
  // The default shader name would hide a missing field, so presence is tested on the document
  // itself. A shader that is present but malformed was already reported in the loop and is not
  // reported twice.
  if (!doc.contains("shader")) {
    ctx.Error("/shader",
              "expected the shader's name in \"shader\": a material cannot work without it");
    ok = false;
  }
  return ok ? m : nullptr;
}

ZV_REGISTER_ASSET_KIND("Material", &Material::Parse);

}  // namespace zv
