/*
 * Keeps a renderer's mesh and materials, and reads its mesh from content. A mesh is held as a name
 * or path plus, for mesh files, the loaded asset, and the two are matched whenever the asset is
 * asked for. Materials sit in a list of pointers to const, while a second list by slot holds the
 * renderer's changeable copies; material() keeps the two in step.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/reflect/Registration.h"
#include "platform/scene/AssetDatabase.h"

namespace zv {

bool MeshRenderer::IsPrimitiveMesh(std::string_view name) {
  return std::find(kPrimitiveMeshes.begin(), kPrimitiveMeshes.end(), name) !=
         kPrimitiveMeshes.end();
}

std::shared_ptr<const Asset> MeshRenderer::meshAsset() const {
  // `mesh` is public and can be rewritten directly, so the held asset counts only while its path
  // still matches: once mesh is "cube", a held "meshes/desk.obj" is ignored.
  return meshAsset_ && meshAsset_->path == mesh ? meshAsset_ : nullptr;
}

void MeshRenderer::SetMeshAsset(std::shared_ptr<const Asset> asset) {
  // The path has to be read before the move, which leaves `asset` empty.
  mesh = asset ? asset->path : std::string();
  meshAsset_ = std::move(asset);
}

const Material* MeshRenderer::sharedMaterial() const {
  return materials.empty() ? nullptr : materials.front().get();
}

Material* MeshRenderer::material(size_t slot) {
  if (slot >= materials.size()) {
    if (slot != 0) return nullptr;
    materials.emplace_back();
  }
  if (instances_.size() < materials.size()) instances_.resize(materials.size());
  std::shared_ptr<Material>& own = instances_[slot];
  // A copy still sitting in its slot is handed out again. If another material was put there the
  // pointers differ, and a new copy replaces the old one.
  if (own && materials[slot].get() == own.get()) return own.get();
  own = materials[slot] ? materials[slot]->Instantiate() : Material().Instantiate();
  materials[slot] = own;
  return own.get();
}

namespace {

const std::string& MeshExpected() {
  // Built on the first call, so it is ready when registration asks for it during static
  // initialisation.
  static const std::string text = [] {
    std::string s = "a primitive mesh (";
    for (size_t i = 0; i < MeshRenderer::kPrimitiveMeshes.size(); ++i) {
      s += (i ? ", \"" : "\"") + std::string(MeshRenderer::kPrimitiveMeshes[i]) + "\"";
    }
    return s + ") or a mesh asset { \"asset\": \"<name>.obj\" }";
  }();
  return text;
}

bool ReadMesh(MeshRenderer& r, const Json& j, ReadContext& ctx, const std::string& path) {
  if (j.is_null()) {
    r.SetMeshAsset(nullptr);
    return true;
  }
  if (j.is_string() && MeshRenderer::IsPrimitiveMesh(j.get<std::string>())) {
    // This clears `mesh` along with the asset, so the primitive's name has to be set after it.
    r.SetMeshAsset(nullptr);
    r.mesh = j.get<std::string>();
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
    std::shared_ptr<const Asset> a = ctx.LoadAsset(path + "/asset", j["asset"].get<std::string>());
    if (!a) return false;
    // An asset of another kind can load too, so the kind is checked before the renderer is
    // changed; a failed read leaves the old mesh in place.
    if (a->kind != "obj") {
      ctx.Error(path,
                "expected " + MeshExpected() + ", but \"" + a->path + "\" is of kind " + a->kind);
      return false;
    }
    r.SetMeshAsset(std::move(a));
    return true;
  }
  ctx.Error(path, "expected " + MeshExpected() + ", got " + JsonExcerpt(j));
  return false;
}

// The mesh field reads through ReadMesh, so content cannot name a mesh that does not exist. The
// renderers derived from this one reach it through the registry's base chain.
FieldInfo MeshRendererMeshField() {
  FieldInfo f;
  f.name = "mesh";
  f.expected = MeshExpected();
  f.read = [](void* self, const Json& j, ReadContext& ctx, const std::string& path) {
    return ReadMesh(*static_cast<MeshRenderer*>(self), j, ctx, path);
  };
  f.print = [](const void* self) {
    return Codec<std::string>::Print(static_cast<const MeshRenderer*>(self)->mesh);
  };
  return f;
}

[[maybe_unused]] const bool kRegistered = [] {
  using namespace reg;
  TypeInfo& info = AddObjectType<MeshRenderer>("MeshRenderer", TypeKind::Component);
  info.fields.push_back(MeshRendererMeshField());
  // The mesh field is pushed by hand rather than through Apply, so its owner is set by hand too.
  info.fields.back().owner = &info;
  Apply<MeshRenderer>(info, field("materials", &MeshRenderer::materials));
  Apply<MeshRenderer>(info, field("castShadows", &MeshRenderer::castShadows));
  Apply<MeshRenderer>(info, field("receiveShadows", &MeshRenderer::receiveShadows));
  Apply<MeshRenderer>(info, field("color", &MeshRenderer::color));
  return true;
}();

}  // namespace

// Mesh files are kept as their bytes; a renderer holds the asset by its path.
ZV_REGISTER_ASSET_FILE(".obj", nullptr);

}  // namespace zv
