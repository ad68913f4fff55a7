#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/reflect/Registration.h"

namespace zv {

void SkinnedMeshRenderer::BakeMesh(MeshFilter& into) const {
  into.mesh = mesh;
  into.meshAsset = meshAsset();
}

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  using namespace reg;
  TypeInfo& info = AddObjectType<SkinnedMeshRenderer>("SkinnedMeshRenderer", TypeKind::Component);
  info.fields.push_back(MeshRendererMeshField());
  Apply<SkinnedMeshRenderer>(info, field("materials", &SkinnedMeshRenderer::materials));
  Apply<SkinnedMeshRenderer>(info, field("castShadows", &SkinnedMeshRenderer::castShadows));
  Apply<SkinnedMeshRenderer>(info, field("receiveShadows", &SkinnedMeshRenderer::receiveShadows));
  Apply<SkinnedMeshRenderer>(info, field("color", &SkinnedMeshRenderer::color));
  return true;
}();

}  // namespace

}  // namespace zv
