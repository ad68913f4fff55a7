/*
 * Turns a script's JSON description of a value into a checked target, then prints or writes that
 * value while the script runs. Parse picks the kind by the keys present and resolves statics,
 * component types, fields and properties to their registered descriptions, reporting mistakes with
 * their place in the JSON. Objects are kept as a path and looked up anew by each Probe or Write,
 * since they may come and go between steps. The kind decides which pointers are set, so each
 * switch may use only those of its own case.
 */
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
#include "platform/scene/ObjectProperties.h"
#include "platform/storage/SettingsStore.h"

namespace app {
namespace {

// Presence is tested before j[key] is read, so a missing key and a value of another type both give
// false.
bool IsString(const zv::Json& j, const char* key) {
  return j.contains(key) && j[key].is_string();
}

// The keys a target of this shape may have; anything else is reported.
bool CheckKeys(const zv::Json& body, const std::string& path, bool forWriting,
               std::initializer_list<std::string_view> allowed, zv::ReadContext& ctx) {
  // Goes on after the first unknown key so that one pass reports them all. With { "setting": "a",
  // "value": 3 }, "value" passes when writing and is reported when reading.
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
  if (!body.is_object()) {
    ctx.Error(path,
              "expected a target { \"ref\": path, \"field\": name }, { \"setting\": key } "
              "or { \"static\": name }, got " +
                  zv::JsonExcerpt(body));
    return std::nullopt;
  }
  // The order settles mixed shapes: a body with both "setting" and "ref" is parsed as a setting,
  // and CheckKeys then reports "ref" as not belonging to it.
  if (body.contains("setting")) return ParseSetting(body, path, forWriting, ctx);
  if (body.contains("static")) return ParseStatic(body, path, forWriting, ctx);
  if (!body.contains("ref")) {
    ctx.Error(path,
              "expected a target { \"ref\": path, \"field\": name }, { \"setting\": key } "
              "or { \"static\": name }");
    return std::nullopt;
  }
  return ParseObjectTarget(body, path, forWriting, ctx);
}

std::optional<ProbeTarget> ProbeTarget::ParseSetting(const zv::Json& body, const std::string& path,
                                                     bool forWriting, zv::ReadContext& ctx) {
  if (!IsString(body, "setting") || body["setting"].get<std::string>().empty()) {
    ctx.Error(path + "/setting", "expected the setting's key (a string)");
    return std::nullopt;
  }
  if (!CheckKeys(body, path, forWriting, {"setting"}, ctx)) return std::nullopt;
  ProbeTarget t;
  t.kind_ = Kind::Setting;
  t.name_ = body["setting"].get<std::string>();
  return t;
}

std::optional<ProbeTarget> ProbeTarget::ParseStatic(const zv::Json& body, const std::string& path,
                                                    bool forWriting, zv::ReadContext& ctx) {
  if (!IsString(body, "static")) {
    ctx.Error(path + "/static", "expected a registered static's name (a string)");
    return std::nullopt;
  }
  ProbeTarget t;
  t.name_ = body["static"].get<std::string>();
  // Looked up once here and kept, so a misspelt name is reported when the script is read and Probe
  // and Write can use the pointer without a test.
  t.static_ = zv::Registry::Get().FindStatic(t.name_);
  if (!t.static_) {
    ctx.Error(path + "/static", "\"" + t.name_ + "\" is not a registered static");
    return std::nullopt;
  }
  if (!CheckKeys(body, path, forWriting, {"static"}, ctx)) return std::nullopt;
  t.kind_ = Kind::Static;
  return t;
}

std::optional<ProbeTarget> ProbeTarget::ParseObjectTarget(const zv::Json& body,
                                                          const std::string& path, bool forWriting,
                                                          zv::ReadContext& ctx) {
  if (!IsString(body, "ref")) {
    ctx.Error(path + "/ref", "expected a path to an object (a string)");
    return std::nullopt;
  }
  ProbeTarget t;
  t.ref_ = body["ref"].get<std::string>();
  // Only the shape is checked, because the object need not exist yet when the script is read.
  if (!ObjectLookup::IsWellFormed(t.ref_)) {
    ctx.Error(path + "/ref", "expected a path to an object, got \"" + t.ref_ + "\"");
    return std::nullopt;
  }
  if (!IsString(body, "field")) {
    ctx.Error(path + "/field", "expected the field's name (a string)");
    return std::nullopt;
  }
  t.name_ = body["field"].get<std::string>();
  // A "component" key selects a field of that component; without it, "field" names a property of
  // the object itself. The chosen method fills in t, which is dropped when it returns false.
  const bool ok = body.contains("component") ? t.ReadComponentField(body, path, forWriting, ctx)
                                             : t.ReadObjectProperty(body, path, forWriting, ctx);
  if (!ok) return std::nullopt;
  return t;
}

bool ProbeTarget::ReadComponentField(const zv::Json& body, const std::string& path, bool forWriting,
                                     zv::ReadContext& ctx) {
  const zv::Json& c = body["component"];
  // A "component" that is not a string becomes a null type, so it gets the same error as an
  // unknown name.
  type_ = c.is_string() ? zv::Registry::Get().Find(c.get<std::string>()) : nullptr;
  if (!type_ || type_->kind != zv::TypeKind::Component) {
    ctx.Error(path + "/component",
              "expected a registered component type, got " + zv::JsonExcerpt(c));
    return false;
  }
  kind_ = Kind::Field;
  component_ = type_->name;
  field_ = type_->FindField(name_);
  if (!field_) {
    ctx.Error(path + "/field", "\"" + name_ + "\" is not a field of " + component_);
    return false;
  }
  // A read-only field does not end the method at once, so that unknown keys are reported too.
  bool ok = true;
  if (forWriting && field_->readOnly) {
    ctx.Error(path + "/field", "\"" + name_ + "\" of " + component_ + " is read only");
    ok = false;
  }
  // CheckKeys stands left of && on purpose: with ok first, a read-only field would short-circuit
  // and hide the key errors.
  return CheckKeys(body, path, forWriting, {"ref", "component", "field"}, ctx) && ok;
}

bool ProbeTarget::ReadObjectProperty(const zv::Json& body, const std::string& path, bool forWriting,
                                     zv::ReadContext& ctx) {
  // The pointer is set before the kind, and a false return makes the caller discard the target, so
  // a Property target always has a property.
  property_ = zv::ObjectProperties::ByScriptName(name_);
  if (!property_) {
    ctx.Error(path + "/field", "\"" + name_ + "\" is not a property of an object (" +
                                   zv::ObjectProperties::ScriptNames() +
                                   "); name the component for its fields");
    return false;
  }
  bool ok = true;
  if (forWriting && !property_->scriptWritable) {
    ctx.Error(path + "/field", "\"" + name_ + "\" is read only");
    ok = false;
  }
  kind_ = Kind::Property;
  return CheckKeys(body, path, forWriting, {"ref", "field"}, ctx) && ok;
}

// Checks a value before it is written, as far as that can be done without the object. Settings and
// properties are judged here.
bool ProbeTarget::CheckValue(const zv::Json& value, const std::string& path,
                             zv::ReadContext& ctx) const {
  switch (kind_) {
    case Kind::Setting:
      // Both tests must pass; the second guarantees that the same conversion in Write yields a
      // number.
      if (!value.is_number_integer() || !zv::JsonWholeNumber<int>(value)) {
        ctx.Error(path,
                  "expected an integer (settings hold integers), got " + zv::JsonExcerpt(value));
        return false;
      }
      return true;
    // Accepted as they are: a field or static judges its value in its own read call, and Write
    // reports what that finds.
    case Kind::Field:
    case Kind::Static:
      return true;
    case Kind::Property:
      break;
  }
  // A target parsed for reading may name a read-only property, so this is tested here as well as
  // in ReadObjectProperty.
  if (!property_->scriptWritable) {
    ctx.Error(path, "\"" + name_ + "\" is read only");
    return false;
  }
  return property_->check(value, ctx, path);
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

// Gives forms such as "Menu/Play.Button.label" for a field, "Menu/Play.active" for a property and
// "setting coins" for a setting. The whole joined name goes through Printable, since the path
// comes from the script too.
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

// Returns "label = value", or nothing when the object or its component is not there at this
// moment. Settings and statics need no object, so they always give a line.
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
      value = field_->print(type_->SelfFor(*field_, *c));
      break;
    }
    case Kind::Property: {
      zv::GameObject* o = ctx.Find(ref_);
      if (!o) return std::nullopt;
      value = property_->print(*o);
      break;
    }
  }
  return Label() + " = " + value;
}

void ProbeTarget::Write(StepContext& ctx, const zv::Json& value,
                        const std::string& valuePath) const {
  RunnerReadContext reader(ctx.world(), ctx.scenes());
  // To be called after a read or write, which is what fills the reader. References that were not
  // found become warnings, while errors fail the step.
  auto report = [&] {
    for (const auto& m : reader.missing()) ctx.Warn(m);
    for (const auto& e : reader.errors()) ctx.Fail(e);
  };
  switch (kind_) {
    case Kind::Setting:
      // The fallback of 0 applies to a value that is not a whole int, which CheckValue refuses, so
      // that check belongs before this call. The reader is not used here, hence no report.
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
      field_->read(type_->SelfFor(*field_, *c), value, reader, valuePath);
      report();
      return;
    }
    case Kind::Property:
      break;
  }
  // Only properties get this far; the other kinds have returned inside the switch.
  zv::GameObject* o = ctx.Find(ref_);
  if (!o) return;
  // Read-only properties were refused when the script was read.
  if (property_->write) property_->write(*o, value, reader, valuePath);
  report();
}

}  // namespace app
