#pragma once
// What a print or set step names: a component's field, an object's own property, a setting or a
// registered static. Printing gives the probe line's text ("Door.activeSelf = true"); setting
// writes the same target.

#include <optional>
#include <string>

#include "platform/reflect/ReadContext.h"

namespace zv {
struct FieldInfo;
struct ObjectProperty;
struct StaticInfo;
struct TypeInfo;
}  // namespace zv

namespace app {

class StepContext;

class ProbeTarget {
 public:
  enum class Kind { Field, Property, Setting, Static };

  // Reads a target from the object of a print step, or of a set step when `forWriting` (its
  // "value" key is left to the caller). Problems go to ctx with paths under `path`.
  [[nodiscard]] static std::optional<ProbeTarget> Parse(const zv::Json& body,
                                                        const std::string& path, bool forWriting,
                                                        zv::ReadContext& ctx);

  // Checks what can be checked of a value before the run: object properties and settings take a
  // fixed kind of value; fields and statics are read when written.
  bool CheckValue(const zv::Json& value, const std::string& path, zv::ReadContext& ctx) const;
  // The probe line's text, "<label> = <value>"; nothing after a warning (the object is missing).
  [[nodiscard]] std::optional<std::string> Probe(StepContext& ctx) const;
  // Writes the value; a missing object is a warning, a value that does not fit a failure.
  void Write(StepContext& ctx, const zv::Json& value, const std::string& valuePath) const;

  // What the probe line names: "Door.activeSelf", "HUD.UIManager.Cash", "setting coin", ...
  [[nodiscard]] std::string Label() const;
  [[nodiscard]] Kind kind() const { return kind_; }

 private:
  ProbeTarget() = default;
  // The steps of Parse, one a shape of target.
  static std::optional<ProbeTarget> ParseSetting(const zv::Json& body, const std::string& path,
                                                 bool forWriting, zv::ReadContext& ctx);
  static std::optional<ProbeTarget> ParseStatic(const zv::Json& body, const std::string& path,
                                                bool forWriting, zv::ReadContext& ctx);
  static std::optional<ProbeTarget> ParseObjectTarget(const zv::Json& body, const std::string& path,
                                                      bool forWriting, zv::ReadContext& ctx);
  bool ReadComponentField(const zv::Json& body, const std::string& path, bool forWriting,
                          zv::ReadContext& ctx);
  bool ReadObjectProperty(const zv::Json& body, const std::string& path, bool forWriting,
                          zv::ReadContext& ctx);

  Kind kind_ = Kind::Setting;
  const zv::ObjectProperty* property_ = nullptr;  // the object's own, by its script name
  std::string ref_;
  std::string component_;
  std::string name_;  // field, property, setting key or static name as written
  const zv::TypeInfo* type_ = nullptr;
  const zv::FieldInfo* field_ = nullptr;
  const zv::StaticInfo* static_ = nullptr;
};

}  // namespace app
