#pragma once
// MeshRenderer: draws a mesh on its object with a list of materials. The mesh is a primitive by
// name ("cube", "sphere", "capsule", "cylinder", "plane") or a mesh asset
// ({ "asset": "meshes/desk.obj" } in content, kept here by its path); any other name in content is
// a content error. Without a mesh ("") it draws nothing.
//
// `materials` holds the shared assets. material() hands out the renderer's own copy of the first
// one, made on first use and put in its place, so changing it (SetFloat, SetColor) changes this
// renderer only, never the asset other renderers share. Putting another material in the slot
// drops the copy; the next material() copies the new one.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Material.h"

namespace zv {

class MeshRenderer : public Component {
 public:
  // The primitive meshes content may name.
  static constexpr std::array<std::string_view, 5> kPrimitiveMeshes = {"cube", "sphere", "capsule",
                                                                       "cylinder", "plane"};

  // A primitive's name, a mesh asset's path, or "" for none.
  std::string mesh;
  // Tint over the materials (the colour of a primitive drawn without one).
  glm::vec4 color{1.0f};
  // Whether it casts shadows.
  bool castShadows = true;
  // Whether shadows fall on it.
  bool receiveShadows = true;
  // The materials, one per sub-mesh; shared assets until material() makes a slot the renderer's
  // own.
  std::vector<std::shared_ptr<const Material>> materials;

  // Whether `name` is one of kPrimitiveMeshes.
  [[nodiscard]] static bool IsPrimitiveMesh(std::string_view name);
  // Whether the mesh is a primitive.
  [[nodiscard]] bool isPrimitive() const { return IsPrimitiveMesh(mesh); }
  // The mesh asset the mesh names, or nullptr for a primitive or none.
  [[nodiscard]] std::shared_ptr<const Asset> meshAsset() const;
  // Draws the mesh asset (mesh becomes its path); nullptr clears the mesh.
  void SetMeshAsset(std::shared_ptr<const Asset> asset);

  // The first material as it is drawn (the renderer's own copy once material() made one), or
  // nullptr.
  [[nodiscard]] const Material* sharedMaterial() const;
  // The renderer's own copy of the material in `slot`, made on first use. Slot 0 of a renderer
  // without materials gets a blank "Standard" one; any other slot past the end gives nullptr.
  [[nodiscard]] Material* material(size_t slot = 0);

 private:
  std::shared_ptr<const Asset> meshAsset_;
  std::vector<std::shared_ptr<Material>> instances_;  // by slot
};

}  // namespace zv
