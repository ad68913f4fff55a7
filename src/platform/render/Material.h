#pragma once
// Material: how a renderer draws, an asset of kind "Material" (content/assets/...json):
//   { "type": "Material", "shader": "Standard",
//     "colors": { "_Color": [1, 1, 1, 1] }, "floats": { "_DissolvePower": 0 },
//     "texture": "wood" }
// "shader" is required; "colors" and "floats" are optional maps of property name to [r, g, b, a]
// and to a number; "texture" optionally names a picture of TextureGenerator. Loaded materials are shared and never change; a renderer hands out its own
// instance copy to change (MeshRenderer::material).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/reflect/Asset.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/ReadContext.h"

namespace zv {

class Material : public Asset {
 public:
  // The shader's name ("Standard", ...).
  std::string shader = "Standard";
  // Colour properties by name.
  std::map<std::string, glm::vec4, std::less<>> colors;
  // Number properties by name.
  std::map<std::string, float, std::less<>> floats;
  // The generated picture it shows (TextureGenerator::kNames), or "" for plain colour.
  std::string texture;

  // A blank "Standard" material (kind "Material", no path).
  Material();

  // The colour property; (0, 0, 0, 0) when the material has none of that name.
  [[nodiscard]] glm::vec4 GetColor(std::string_view name) const;
  // Sets (or adds) the colour property.
  void SetColor(std::string_view name, const glm::vec4& value);
  // Whether the material has the colour property.
  [[nodiscard]] bool HasColor(std::string_view name) const;
  // The number property; 0 when the material has none of that name.
  [[nodiscard]] float GetFloat(std::string_view name) const;
  // Sets (or adds) the number property.
  void SetFloat(std::string_view name, float value);
  // Whether the material has the number property.
  [[nodiscard]] bool HasFloat(std::string_view name) const;
  // The main colour, "_Color".
  [[nodiscard]] glm::vec4 color() const { return GetColor("_Color"); }
  // Sets the main colour, "_Color".
  void SetColor(const glm::vec4& value) { SetColor("_Color", value); }

  // Whether this is a renderer's own copy rather than a shared asset.
  [[nodiscard]] bool isInstance() const { return instance_; }
  // A changeable copy of this material (same path, marked as an instance).
  [[nodiscard]] std::shared_ptr<Material> Instantiate() const;

  // Reads a material document; reports every problem through ctx and returns nullptr if any.
  [[nodiscard]] static std::shared_ptr<Material> Parse(const Json& doc, ReadContext& ctx);

 private:
  bool instance_ = false;
};

template <>
struct TypeName<Material> {
  static std::string Get() { return "Material"; }
};

}  // namespace zv
