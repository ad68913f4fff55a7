#pragma once
// Freezes the current pose of a skinned mesh into a static copy: a new object "SkinMeshToMesh" at
// this object's pose with a renderer and a mesh holder of the baked shape, after which this
// component goes away. The skinned mesh itself is left as it was.

#include "platform/engine/Behaviour.h"

namespace zv {
class MeshFilter;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace zv

namespace game {

class SkinMeshToMesh : public zv::Behaviour {
 public:
  zv::Ref<zv::SkinnedMeshRenderer> skinmesh;
  zv::Ref<zv::MeshRenderer> mesh;      // set by Convert
  zv::Ref<zv::MeshFilter> meshfilter;  // set by Convert

  // Bakes the pose into the static copy and removes this component.
  void Convert();
};

}  // namespace game
