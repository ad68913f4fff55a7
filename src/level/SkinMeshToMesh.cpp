/*
 * Convert bakes into a mesh filter on a new object, gives that object a renderer with the same
 * mesh and materials, and then destroys this component. Without a skinned mesh it does nothing and
 * the component stays.
 */
#include "level/SkinMeshToMesh.h"

#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

void SkinMeshToMesh::Convert() {
  if (!skinmesh) return;
  zv::GameObject* copy = world().CreateGameObject("SkinMeshToMesh", gameObject()->scene());
  copy->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
  auto* filter = copy->AddComponent<zv::MeshFilter>();
  skinmesh->BakeMesh(*filter);
  auto* renderer = copy->AddComponent<zv::MeshRenderer>();
  if (filter->meshAsset) {
    renderer->SetMeshAsset(filter->meshAsset);
  } else {
    renderer->mesh = filter->mesh;
  }
  renderer->materials = skinmesh->materials;
  mesh = renderer;
  meshfilter = filter;
  // Must stay last: the component is destroyed at once, so no member may be touched after this
  // call.
  world().DestroyImmediate(this);
}

ZV_REGISTER_COMPONENT(SkinMeshToMesh, "SkinMeshToMesh",
                      field("skinmesh", &SkinMeshToMesh::skinmesh),
                      field("mesh", &SkinMeshToMesh::mesh),
                      field("meshfilter", &SkinMeshToMesh::meshfilter),
                      operation("Convert", &SkinMeshToMesh::Convert));

}  // namespace game
