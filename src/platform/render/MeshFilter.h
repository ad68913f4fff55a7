#pragma once
// MeshFilter: holds a mesh for its object (a primitive's name or a mesh asset), as a copy made at
// run time, for instance a pose frozen from a skinned renderer.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/reflect/Asset.h"

namespace zv {

class MeshFilter : public Component {
 public:
  std::string mesh;                        // a primitive's name, a mesh asset's path, or ""
  std::shared_ptr<const Asset> meshAsset;  // the asset `mesh` names, or nullptr
};

}  // namespace zv
