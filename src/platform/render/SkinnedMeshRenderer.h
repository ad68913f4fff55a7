#pragma once
// SkinnedMeshRenderer: a renderer whose mesh a character's skeleton deforms. Our renderer draws the
// mesh as it stands on the object (no per-vertex skinning yet), so the current shape is that mesh in
// the object's pose; BakeMesh hands out a copy of it for a static renderer to keep.

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace zv {

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  // Copies the current shape into `into`.
  void BakeMesh(MeshFilter& into) const;
};

}  // namespace zv
