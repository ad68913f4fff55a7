#pragma once
// The object's own properties (name, tag, layer, active, position, rotation, scale, rect,
// parent): one table that the scene loader reads object keys through and the runner's print and
// set steps name. A property may have a scene key, a script name or both; `active` in a scene and
// `activeSelf` in a script are two names of one property.

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/reflect/ReadContext.h"

namespace zv {

class GameObject;

struct ObjectProperty {
  std::string_view sceneKey;    // empty: content cannot set it
  std::string_view scriptName;  // empty: scripts cannot name it
  bool scriptWritable = false;
  // Checks a value before it is used; a problem goes to ctx at `path`.
  bool (*check)(const nlohmann::json& value, ReadContext& ctx, const std::string& path) = nullptr;
  // Content: sets a checked value on the object being built (local to its parent).
  void (*build)(GameObject& o, const nlohmann::json& value, ReadContext& ctx,
                const std::string& path) = nullptr;
  // Scripts: the printed value, and writing a checked value (in world space).
  std::string (*print)(const GameObject& o) = nullptr;
  void (*write)(GameObject& o, const nlohmann::json& value, ReadContext& ctx,
                const std::string& path) = nullptr;
};

class ObjectProperties {
 public:
  [[nodiscard]] static std::span<const ObjectProperty> All();
  [[nodiscard]] static const ObjectProperty* BySceneKey(std::string_view key);
  [[nodiscard]] static const ObjectProperty* ByScriptName(std::string_view name);
  // The script names, in table order ("activeSelf, activeInHierarchy, ..."), for error texts.
  [[nodiscard]] static std::string ScriptNames();
  // An object's name: a non-empty string without "/".
  [[nodiscard]] static bool IsName(const nlohmann::json& value);
  // Content: checks and sets the property of a scene key; false after reporting.
  static bool Build(const ObjectProperty& p, GameObject& o, const nlohmann::json& value,
                    ReadContext& ctx, const std::string& path);
};

}  // namespace zv
