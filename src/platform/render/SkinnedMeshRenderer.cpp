#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/reflect/Registration.h"

namespace zv {

void SkinnedMeshRenderer::BakeMesh(MeshFilter& into) const {
  into.mesh = mesh;
  into.meshAsset = meshAsset();
}

// Its fields are the mesh renderer's, registered there.
ZV_REGISTER_COMPONENT(SkinnedMeshRenderer, "SkinnedMeshRenderer");

}  // namespace zv
