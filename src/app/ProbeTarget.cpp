#include "app/ProbeTarget.h"

#include <array>
#include <limits>
#include <string_view>
#include <utility>

#include "app/ObjectLookup.h"
#include "app/RunnerReadContext.h"
#include "app/StepContext.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/Registry.h"
#include "platform/storage/SettingsStore.h"

namespace app {
namespace {

using Property = ProbeTarget::Property;

struct PropertyName {
  std::string_view name;
  Property property;
  bool writable;
};

constexpr std::array<PropertyName, 8> kProperties{{
    {"activeSelf", Property::ActiveSelf, true},
    {"activeInHierarchy", Property::ActiveInHierarchy, false},
    {"name", Property::Name, true},
    {"tag", Property::Tag, true},
    {"layer", Property::Layer, true},
    {"position", Property::Position, true},
    {"rotation", Property::Rotation, true},
    {"parent", Property::Parent, false},
}};

const PropertyName* FindProperty(std::string_view name) {
  for (const auto& p : kProperties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

std::string PropertyList() {
  std::string s;
  for (const auto& p : kProperties) s += (s.empty() ? "" : ", ") + std::string(p.name);
  return s;
}

bool IsString(const zv::Json& j, const char* key) {
  return j.contains(key) && j[key].is_string();
}

// The keys a target of this shape may have; anything else is reported.
bool CheckKeys(const zv::Json& body, const std::string& path, bool forWriting,
               std::initializer_list<std::string_view> allowed, zv::ReadContext& ctx) {
  bool ok = true;
  for (const auto& [key, value] : body.items()) {
    bool known = forWriting && key == "value";
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) {
      ctx.Error(path + "/" + key, "\"" + key + "\" is not part of this target");
      ok = false;
    }
  }
  return ok;
}

}  // namespace

std::optional<ProbeTarget> ProbeTarget::Parse(const zv::Json& body, const std::string& path,
                                              bool forWriting, zv::ReadContext& ctx) {
  ProbeTarget t;
  if (!body.is_object()) {
    ctx.Error(path,
              "expected a target { \"ref\": path, \"field\": name }, { \"setting\": key } "
              "or { \"static\": name }, got " +
                  zv::JsonExcerpt(body));
    return std::nullopt;
  }
  if (body.contains("setting")) {
    if (!IsString(body, "setting") || body["setting"].get<std::string>().empty()) {
      ctx.Error(path + "/setting", "expected the setting's key (a string)");
      return std::nullopt;
    }
    if (!CheckKeys(body, path, forWriting, {"setting"}, ctx)) return std::nullopt;
    t.kind_ = Kind::Setting;
    t.name_ = body["setting"].get<std::string>();
    return t;
  }
  if (body.contains("static")) {
    if (!IsString(body, "static")) {
      ctx.Error(path + "/static", "expected a registered static's name (a string)");
      return std::nullopt;
    }
    t.name_ = body["static"].get<std::string>();
    t.static_ = zv::Registry::Get().FindStatic(t.name_);
    if (!t.static_) {
      ctx.Error(path + "/static", "\"" + t.name_ + "\" is not a registered static");
      return std::nullopt;
    }
    if (!CheckKeys(body, path, forWriting, {"static"}, ctx)) return std::nullopt;
    t.kind_ = Kind::Static;
    return t;
  }
  if (!body.contains("ref")) {
    ctx.Error(path,
              "expected a target { \"ref\": path, \"field\": name }, { \"setting\": key } "
              "or { \"static\": name }");
    return std::nullopt;
  }
  if (!IsString(body, "ref")) {
    ctx.Error(path + "/ref", "expected a path to an object (a string)");
    return std::nullopt;
  }
  t.ref_ = body["ref"].get<std::string>();
  if (!ObjectLookup::IsWellFormed(t.ref_)) {
    ctx.Error(path + "/ref", "expected a path to an object, got \"" + t.ref_ + "\"");
    return std::nullopt;
  }
  bool ok = true;
  if (!IsString(body, "field")) {
    ctx.Error(path + "/field", "expected the field's name (a string)");
    return std::nullopt;
  }
  t.name_ = body["field"].get<std::string>();
  if (body.contains("component")) {
    const zv::Json& c = body["component"];
    t.type_ = c.is_string() ? zv::Registry::Get().Find(c.get<std::string>()) : nullptr;
    if (!t.type_ || t.type_->kind != zv::TypeKind::Component) {
      ctx.Error(path + "/component",
                "expected a registered component type, got " + zv::JsonExcerpt(c));
      return std::nullopt;
    }
    t.kind_ = Kind::Field;
    t.component_ = t.type_->name;
    t.field_ = t.type_->FindField(t.name_);
    if (!t.field_) {
      ctx.Error(path + "/field", "\"" + t.name_ + "\" is not a field of " + t.component_);
      return std::nullopt;
    }
    if (forWriting && t.field_->readOnly) {
      ctx.Error(path + "/field", "\"" + t.name_ + "\" of " + t.component_ + " is read only");
      ok = false;
    }
    ok = CheckKeys(body, path, forWriting, {"ref", "component", "field"}, ctx) && ok;
  } else {
    const PropertyName* p = FindProperty(t.name_);
    if (!p) {
      ctx.Error(path + "/field", "\"" + t.name_ + "\" is not a property of an object (" +
                                     PropertyList() + "); name the component for its fields");
      return std::nullopt;
    }
    if (forWriting && !p->writable) {
      ctx.Error(path + "/field", "\"" + t.name_ + "\" is read only");
      ok = false;
    }
    t.kind_ = Kind::Property;
    t.property_ = p->property;
    ok = CheckKeys(body, path, forWriting, {"ref", "field"}, ctx) && ok;
  }
  if (!ok) return std::nullopt;
  return t;
}

bool ProbeTarget::CheckValue(const zv::Json& value, const std::string& path,
                             zv::ReadContext& ctx) const {
  switch (kind_) {
    case Kind::Setting:
      if (!value.is_number_integer() || !zv::JsonWholeNumber<int>(value)) {
        ctx.Error(path,
                  "expected an integer (settings hold integers), got " + zv::JsonExcerpt(value));
        return false;
      }
      return true;
    case Kind::Field:
    case Kind::Static:
      return true;
    case Kind::Property:
      break;
  }
  switch (property_) {
    case Property::ActiveSelf: {
      bool b = false;
      return zv::Codec<bool>::Read(b, value, ctx, path);
    }
    case Property::Name:
      if (!value.is_string() || value.get<std::string>().empty() ||
          value.get<std::string>().find('/') != std::string::npos) {
        ctx.Error(path, "expected the object's name (a string without \"/\"), got " +
                            zv::JsonExcerpt(value));
        return false;
      }
      return true;
    case Property::Tag:
      if (!value.is_string() || !ctx.Project().HasTag(value.get<std::string>())) {
        ctx.Error(path, "expected a tag named in project.json, got " + zv::JsonExcerpt(value));
        return false;
      }
      return true;
    case Property::Layer:
      if (!value.is_string() || !ctx.Project().LayerIndex(value.get<std::string>())) {
        ctx.Error(path, "expected a layer named in project.json, got " + zv::JsonExcerpt(value));
        return false;
      }
      return true;
    case Property::Position: {
      glm::vec3 v{0.0f};
      return zv::Codec<glm::vec3>::Read(v, value, ctx, path);
    }
    case Property::Rotation: {
      glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
      return zv::Codec<glm::quat>::Read(q, value, ctx, path);
    }
    case Property::ActiveInHierarchy:
    case Property::Parent:
      ctx.Error(path, "\"" + name_ + "\" is read only");
      return false;
  }
  return false;
}

namespace {

// A name as a log line may show it: control characters (a NUL, a line break) written as \u00XX,
// so that a name from a script can never cut or forge a line.
std::string Printable(const std::string& name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string ProbeTarget::Label() const {
  switch (kind_) {
    case Kind::Field:
      return Printable(ref_ + "." + component_ + "." + name_);
    case Kind::Property:
      return Printable(ref_ + "." + name_);
    case Kind::Setting:
      return "setting " + Printable(name_);
    case Kind::Static:
      return "static " + Printable(name_);
  }
  return Printable(name_);
}

std::optional<std::string> ProbeTarget::Probe(StepContext& ctx) const {
  std::string value;
  switch (kind_) {
    case Kind::Setting:
      value = std::to_string(ctx.settings().GetInt(name_));
      break;
    case Kind::Static:
      value = static_->print();
      break;
    case Kind::Field: {
      zv::GameObject* o = ctx.Find(ref_);
      if (!o) return std::nullopt;
      zv::Component* c = o->GetComponent(component_);
      if (!c) {
        ctx.Warn(o->Path() + " has no " + component_);
        return std::nullopt;
      }
      value = field_->print(type_->cast(c));
      break;
    }
    case Kind::Property: {
      zv::GameObject* o = ctx.Find(ref_);
      if (!o) return std::nullopt;
      switch (property_) {
        case Property::ActiveSelf:
          value = zv::Codec<bool>::Print(o->activeSelf());
          break;
        case Property::ActiveInHierarchy:
          value = zv::Codec<bool>::Print(o->activeInHierarchy());
          break;
        case Property::Name:
          value = zv::QuoteString(o->name);
          break;
        case Property::Tag:
          value = zv::QuoteString(o->tag);
          break;
        case Property::Layer:
          value = zv::QuoteString(ctx.world().project().LayerName(o->layer));
          break;
        case Property::Position:
          value = zv::FormatVec(o->transform()->position());
          break;
        case Property::Rotation:
          value = zv::FormatVec(o->transform()->eulerAngles());
          break;
        case Property::Parent: {
          zv::Transform* parent = o->transform()->parent();
          value = zv::FormatObject(parent ? parent->gameObject() : nullptr);
          break;
        }
      }
      break;
    }
  }
  return Label() + " = " + value;
}

void ProbeTarget::Write(StepContext& ctx, const zv::Json& value,
                        const std::string& valuePath) const {
  RunnerReadContext reader(ctx.world(), ctx.scenes());
  auto report = [&] {
    for (const auto& m : reader.missing()) ctx.Warn(m);
    for (const auto& e : reader.errors()) ctx.Fail(e);
  };
  switch (kind_) {
    case Kind::Setting:
      ctx.settings().SetInt(name_, zv::JsonWholeNumber<int>(value).value_or(0));
      return;
    case Kind::Static:
      static_->read(value, reader, valuePath);
      report();
      return;
    case Kind::Field: {
      zv::GameObject* o = ctx.Find(ref_);
      if (!o) return;
      zv::Component* c = o->GetComponent(component_);
      if (!c) {
        ctx.Warn(o->Path() + " has no " + component_);
        return;
      }
      field_->read(type_->cast(c), value, reader, valuePath);
      report();
      return;
    }
    case Kind::Property:
      break;
  }
  zv::GameObject* o = ctx.Find(ref_);
  if (!o) return;
  switch (property_) {
    case Property::ActiveSelf:
      o->SetActive(value.get<bool>());
      break;
    case Property::Name:
      o->name = value.get<std::string>();
      break;
    case Property::Tag:
      o->tag = value.get<std::string>();
      break;
    case Property::Layer:
      o->layer = ctx.world().project().LayerIndex(value.get<std::string>()).value_or(0);
      break;
    case Property::Position: {
      glm::vec3 v{0.0f};
      zv::Codec<glm::vec3>::Read(v, value, reader, valuePath);
      o->transform()->SetPosition(v);
      break;
    }
    case Property::Rotation: {
      glm::vec3 e{0.0f};
      zv::ReadFloats<3>(&e.x, value, reader, valuePath, "Euler angles [x, y, z] in degrees");
      o->transform()->SetEulerAngles(e);
      break;
    }
    case Property::ActiveInHierarchy:
    case Property::Parent:
      break;  // refused when the script was read
  }
  report();
}

}  // namespace app
