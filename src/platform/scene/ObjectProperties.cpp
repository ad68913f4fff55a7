/*
 * Ties each object property to plain functions through one constant table, so that lookups by
 * scene key or script name lead to the same row. A row's check looks only at the JSON value and
 * reports through the context; its setters then take that value as already accepted. Content goes
 * through Build, which keeps this order. Position and rotation have separate setters: content
 * writes them relative to the parent, while the script side writes and prints them through the
 * transform's position and Euler angles.
 */
#include "platform/scene/ObjectProperties.h"

#include <array>

#include "platform/engine/Assert.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/Registry.h"

namespace zv {
namespace {

using Json = nlohmann::json;

// Decodes into a throwaway value, so the check reports exactly what the codec reports and touches
// no object.
template <class T>
bool CheckCodec(const Json& value, ReadContext& ctx, const std::string& path) {
  T v{};
  return Codec<T>::Read(v, value, ctx, path);
}

// Ignores the codec's result: the value must have passed its check before, otherwise the caller
// gets whatever the failed read left in v.
template <class T>
T ReadCodec(const Json& value, ReadContext& ctx, const std::string& path) {
  T v{};
  Codec<T>::Read(v, value, ctx, path);
  return v;
}

bool CheckName(const Json& value, ReadContext& ctx, const std::string& path) {
  if (ObjectProperties::IsName(value)) return true;
  ctx.Error(path, "expected the object's name (a string without \"/\"), got " + JsonExcerpt(value));
  return false;
}

bool CheckTag(const Json& value, ReadContext& ctx, const std::string& path) {
  if (value.is_string() && ctx.Project().HasTag(value.get<std::string>())) return true;
  ctx.Error(path, "expected a tag named in project.json, got " + JsonExcerpt(value));
  return false;
}

// LayerIndex gives an optional, so a layer at index 0 still counts as found.
bool CheckLayer(const Json& value, ReadContext& ctx, const std::string& path) {
  if (value.is_string() && ctx.Project().LayerIndex(value.get<std::string>())) return true;
  ctx.Error(path, "expected a layer named in project.json, got " + JsonExcerpt(value));
  return false;
}

// The four floats are read only to validate them; SetRect reads the value again, straight into the
// component's field.
bool CheckRect(const Json& value, ReadContext& ctx, const std::string& path) {
  glm::vec4 r{0.0f};
  return ReadFloats<4>(&r.x, value, ctx, path, "a rect [x, y, width, height]");
}

void SetActive(GameObject& o, const Json& value, ReadContext& ctx, const std::string& path) {
  o.SetActive(ReadCodec<bool>(value, ctx, path));
}

// The get here, as in SetTag and SetLayer, throws on a value that is not a string, so the check
// has to come first.
void SetName(GameObject& o, const Json& value, ReadContext&, const std::string&) {
  o.name = value.get<std::string>();
}

void SetTag(GameObject& o, const Json& value, ReadContext&, const std::string&) {
  o.tag = value.get<std::string>();
}

void SetLayer(GameObject& o, const Json& value, ReadContext& ctx, const std::string&) {
  // The check has already found this layer in the same project, so the fallback to 0 is not
  // reached for a checked value.
  o.layer = ctx.Project().LayerIndex(value.get<std::string>()).value_or(0);
}

void SetLocalPosition(GameObject& o, const Json& value, ReadContext& ctx, const std::string& at) {
  o.transform()->localPosition = ReadCodec<glm::vec3>(value, ctx, at);
}

void SetLocalRotation(GameObject& o, const Json& value, ReadContext& ctx, const std::string& at) {
  o.transform()->localRotation = ReadCodec<glm::quat>(value, ctx, at);
}

void SetLocalScale(GameObject& o, const Json& value, ReadContext& ctx, const std::string& at) {
  o.transform()->localScale = ReadCodec<glm::vec3>(value, ctx, at);
}

void SetPosition(GameObject& o, const Json& value, ReadContext& ctx, const std::string& at) {
  o.transform()->SetPosition(ReadCodec<glm::vec3>(value, ctx, at));
}

void SetEulerAngles(GameObject& o, const Json& value, ReadContext& ctx, const std::string& at) {
  glm::vec3 e{0.0f};
  ReadFloats<3>(&e.x, value, ctx, at, "Euler angles [x, y, z] in degrees");
  // Takes angles in degrees, the form in which the table prints the rotation, whereas
  // SetLocalRotation stores a quaternion.
  o.transform()->SetEulerAngles(e);
}

// The layout box is the UI module's component, reached by its registered name.
void SetRect(GameObject& o, const Json& value, ReadContext& ctx, const std::string& path) {
  // Going through the registry's type information keeps this code free of the UI module's headers.
  // The field's own reader parses the value, with SelfFor giving it the object that holds the
  // field.
  Component* box = o.AddComponent("RectTransform");
  const TypeInfo* type = box ? box->Type() : nullptr;
  const FieldInfo* field = type ? type->FindField("rect") : nullptr;
  ZV_ASSERT(field != nullptr);
  if (field) field->read(type->SelfFor(*field, *box), value, ctx, path);
}

// A root object has no parent transform, so FormatObject receives null for it.
std::string PrintParent(const GameObject& o) {
  Transform* parent = o.transform()->parent();
  return FormatObject(parent ? parent->gameObject() : nullptr);
}

// In the order scripts list them; content sets them in this order too.
const std::array<ObjectProperty, 10> kProperties{{
    {"active", "activeSelf", true, CheckCodec<bool>, SetActive,
     [](const GameObject& o) { return Codec<bool>::Print(o.activeSelf()); }, SetActive},
    {"", "activeInHierarchy", false, nullptr, nullptr,
     [](const GameObject& o) { return Codec<bool>::Print(o.activeInHierarchy()); }, nullptr},
    {"name", "name", true, CheckName, SetName,
     [](const GameObject& o) { return QuoteString(o.name); }, SetName},
    {"tag", "tag", true, CheckTag, SetTag, [](const GameObject& o) { return QuoteString(o.tag); },
     SetTag},
    {"layer", "layer", true, CheckLayer, SetLayer,
     [](const GameObject& o) { return QuoteString(o.world().project().LayerName(o.layer)); },
     SetLayer},
    {"position", "position", true, CheckCodec<glm::vec3>, SetLocalPosition,
     [](const GameObject& o) { return FormatVec(o.transform()->position()); }, SetPosition},
    {"rotation", "rotation", true, CheckCodec<glm::quat>, SetLocalRotation,
     [](const GameObject& o) { return FormatVec(o.transform()->eulerAngles()); }, SetEulerAngles},
    {"scale", "", false, CheckCodec<glm::vec3>, SetLocalScale, nullptr, nullptr},
    {"rect", "", false, CheckRect, SetRect, nullptr, nullptr},
    {"", "parent", false, nullptr, nullptr, PrintParent, nullptr},
}};

}  // namespace

std::span<const ObjectProperty> ObjectProperties::All() {
  return kProperties;
}

const ObjectProperty* ObjectProperties::BySceneKey(std::string_view key) {
  for (const ObjectProperty& p : kProperties) {
    // Rows without a scene key hold an empty one; skipping them keeps an empty key from matching
    // activeInHierarchy.
    if (!p.sceneKey.empty() && p.sceneKey == key) return &p;
  }
  return nullptr;
}

const ObjectProperty* ObjectProperties::ByScriptName(std::string_view name) {
  for (const ObjectProperty& p : kProperties) {
    // Likewise, an empty name must not match scale, the first row that scripts cannot name.
    if (!p.scriptName.empty() && p.scriptName == name) return &p;
  }
  return nullptr;
}

std::string ObjectProperties::ScriptNames() {
  std::string s;
  for (const ObjectProperty& p : kProperties) {
    // The separator goes in front of each name but the first, so skipped rows leave no stray
    // comma: "position, rotation, parent" passes over scale and rect.
    if (!p.scriptName.empty()) s += (s.empty() ? "" : ", ") + std::string(p.scriptName);
  }
  return s;
}

bool ObjectProperties::IsName(const Json& value) {
  // The type test must stay first, since get throws on anything but a string. A slash is refused
  // because reference paths split on it: an object named "a/b" would be looked up as a child b of
  // a.
  return value.is_string() && !value.get<std::string>().empty() &&
         value.get<std::string>().find('/') == std::string::npos;
}

bool ObjectProperties::Build(const ObjectProperty& p, GameObject& o, const Json& value,
                             ReadContext& ctx, const std::string& path) {
  // A refused value leaves the object as it was. The row must have a scene key: those without one,
  // activeInHierarchy and parent, have null check and build pointers.
  if (!p.check(value, ctx, path)) return false;
  p.build(o, value, ctx, path);
  return true;
}

}  // namespace zv
