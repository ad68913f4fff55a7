// Mesh renderers in content: the mesh is a known primitive or a mesh asset and nothing else; and a
// renderer's own material copy changes that renderer only, never the shared asset.

#include "platform/render/MeshRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/reflect/Registry.h"
#include "platform/scene/SceneManager.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using zv::Material;
using zv::MeshRenderer;
using zvtest::TestWorld;

// Builds scenes of objects with one MeshRenderer each and checks how the mesh field is read, which
// values are refused, and who owns a material. This helper merges the given fields into the
// component's JSON, and the fixture writes the meshes and materials they refer to before each
// test. A material slot first holds the shared asset; asking for material() puts a changeable copy
// in that slot, and later calls return the same copy until the slot is given something else.
json Renderer(const std::string& name, const json& fields) {
  json part = {{"type", "MeshRenderer"}};
  part.update(fields);
  return {{"name", name}, {"components", json::array({part})}};
}

class MeshRendererTest : public ::testing::Test {
 protected:
  // The picture exists so that using it as a mesh fails for its kind, not for a missing file. Wood
  // has _Glossiness but no _DissolvePower, which tells a copy of it from a copy of Chalk.
  void SetUp() override {
    tw.content().Write("assets/meshes/desk.obj", "v 0 0 0\n");
    tw.content().Write("assets/ui/panel.png", zvtest::TempContent::TinyPng());
    tw.content().Asset("materials/Chalk.json", json::parse(R"({ "type": "Material",
      "shader": "Standard", "colors": { "_Color": [1, 1, 1, 1] },
      "floats": { "_DissolvePower": 0 } })"));
    tw.content().Asset("materials/Wood.json",
                       json::parse(R"({ "type": "Material", "shader": "Standard",
                                        "floats": { "_Glossiness": 0.2 } })"));
  }

  // Fails the test with the collected errors when the asset does not load, but still returns the
  // null pointer.
  std::shared_ptr<const zv::Asset> LoadAsset(const std::string& path) {
    zv::ContentErrors errors;
    auto a = tw.scenes().assets().Load(path, tw->project(), errors);
    EXPECT_NE(a, nullptr) << zvtest::Describe(errors);
    return a;
  }

  TestWorld tw;
};

TEST_F(MeshRendererTest, ReadsPrimitivesMeshAssetsAndTheDrawingFlags) {
  json objects = json::array();
  for (std::string_view primitive : MeshRenderer::kPrimitiveMeshes) {
    objects.push_back(Renderer(std::string(primitive), {{"mesh", primitive}}));
  }
  // A primitive is given as a plain string, a mesh asset as an object with an "asset" key. Once
  // read, both leave a string in mesh, and isPrimitive() and meshAsset() tell them apart.
  objects.push_back(Renderer("Desk", {{"mesh", {{"asset", "meshes/desk.obj"}}},
                                      {"castShadows", false},
                                      {"receiveShadows", false},
                                      {"color", {0.5, 0.5, 0.5, 1}}}));
  // A null mesh is allowed and reads as "". Writing "" in the content is an error, as the next
  // test shows.
  objects.push_back(Renderer("Nothing", {{"mesh", nullptr}}));
  tw.Load(objects);

  for (std::string_view primitive : MeshRenderer::kPrimitiveMeshes) {
    const auto* r = tw.Get<MeshRenderer>(std::string(primitive));
    EXPECT_EQ(r->mesh, primitive);
    EXPECT_TRUE(r->isPrimitive());
    EXPECT_EQ(r->meshAsset(), nullptr);
    EXPECT_TRUE(r->castShadows && r->receiveShadows) << "the defaults";
    EXPECT_EQ(r->color, glm::vec4(1.0f));
  }
  const auto* desk = tw.Get<MeshRenderer>("Desk");
  EXPECT_EQ(desk->mesh, "meshes/desk.obj");
  EXPECT_FALSE(desk->isPrimitive());
  ASSERT_NE(desk->meshAsset(), nullptr);
  EXPECT_EQ(desk->meshAsset()->kind, "obj");
  EXPECT_FALSE(desk->castShadows || desk->receiveShadows);
  EXPECT_EQ(desk->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  // The field prints as JSON text, so the quotes are part of the result.
  EXPECT_EQ(zv::Registry::Get().FindField(*desk, "mesh")->print(desk), "\"meshes/desk.obj\"");
  EXPECT_EQ(tw.Get<MeshRenderer>("Nothing")->mesh, "");
}

TEST_F(MeshRendererTest, AMeshThatIsNeitherAPrimitiveNorAMeshAssetIsAContentError) {
  const struct {
    json mesh;
    const char* path;
    const char* message;
  } cases[] = {
      {"cubee", "/mesh", "got \"cubee\""},
      {"Cube", "/mesh", "got \"Cube\""},
      {"", "/mesh", "expected a primitive mesh (\"cube\", \"sphere\", \"capsule\""},
      {3, "/mesh", "got 3"},
      {{{"asset", "ui/panel.png"}}, "/mesh", "\"ui/panel.png\" is of kind png"},
      {{{"asset", "meshes/missing.obj"}}, "/mesh/asset", "meshes/missing.obj"},
      {{{"asset", "meshes/desk.obj"}, {"scale", 2}}, "/mesh", "or a mesh asset"},
  };
  for (const auto& c : cases) {
    zv::ContentErrors errors;
    EXPECT_EQ(tw.Build(json::array({Renderer("Board", {{"mesh", c.mesh}})}), errors), nullptr)
        << c.mesh;
    ASSERT_EQ(errors.size(), 1u) << c.mesh << "\n" << zvtest::Describe(errors);
    // The expected path is relative to the component: "/mesh" becomes
    // "/objects/0/components/0/mesh". An error reported against a file outside scenes/ has a path
    // of its own, so only its text is checked.
    if (errors[0].file.starts_with("scenes/")) {
      EXPECT_EQ(errors[0].path, std::string("/objects/0/components/0") + c.path) << c.mesh;
    }
    EXPECT_THAT(errors[0].ToString(), HasSubstr(c.message)) << c.mesh;
  }
}

TEST_F(MeshRendererTest, ARenderersOwnMaterialLeavesTheSharedAssetAlone) {
  // The innermost braces make an object and the pair around them an array, so each renderer gets a
  // list with one material in it.
  tw.Load({Renderer("Board", {{"materials", {{{"asset", "materials/Chalk.json"}}}}}),
           Renderer("Desk", {{"materials", {{{"asset", "materials/Chalk.json"}}}}})});
  auto* board = tw.Get<MeshRenderer>("Board");
  auto* desk = tw.Get<MeshRenderer>("Desk");
  const auto shared = std::dynamic_pointer_cast<const Material>(LoadAsset("materials/Chalk.json"));
  ASSERT_EQ(board->materials.at(0), shared);
  ASSERT_EQ(desk->materials.at(0), shared);

  // This call replaces the shared asset in Board's slot 0 with a copy. The shared pointer held
  // above keeps the original at hand for comparison.
  Material* own = board->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared.get());
  EXPECT_TRUE(own->isInstance());
  EXPECT_EQ(own->color(), shared->color()) << "starts as a copy";
  own->SetFloat("_DissolvePower", 1.0f);
  own->SetColor("_Color", {1.0f, 0.0f, 0.0f, 1.0f});

  EXPECT_EQ(board->material(), own) << "one copy per renderer, made once";
  EXPECT_EQ(board->sharedMaterial(), own) << "the copy is what the renderer draws";
  EXPECT_EQ(shared->GetFloat("_DissolvePower"), 0.0f);
  EXPECT_EQ(shared->color(), glm::vec4(1.0f));
  EXPECT_EQ(desk->sharedMaterial(), shared.get());
  // Desk's copy is made only now, after Board's was changed, and still reads 0 because it is taken
  // from the untouched asset.
  EXPECT_EQ(desk->material()->GetFloat("_DissolvePower"), 0.0f) << "the other renderer's own copy";

  // Putting another material in the slot drops the copy; the next copy is of the new one.
  board->materials[0] = std::dynamic_pointer_cast<const Material>(LoadAsset("materials/Wood.json"));
  // The slot now holds Wood and no longer the renderer's own copy, so material() copies afresh.
  // None of the values set on the old copy carry over.
  Material* wood = board->material();
  EXPECT_NE(wood, own);
  EXPECT_EQ(wood->GetFloat("_Glossiness"), 0.2f);
  EXPECT_FALSE(wood->HasFloat("_DissolvePower"));
}

TEST_F(MeshRendererTest, MaterialSlotsPastTheEnd) {
  auto* r = tw->CreateGameObject("Bare")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  // With an empty list, slot 1 gives null and adds nothing. Slot 0 is the exception: material()
  // grows the list to one and fills it with a blank Standard material.
  EXPECT_EQ(r->material(1), nullptr) << "only the first slot is made on demand";
  Material* blank = r->material();
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->shader, "Standard");
  ASSERT_EQ(r->materials.size(), 1u);
  EXPECT_EQ(r->materials[0].get(), blank);

  // Slot 1 now exists but is empty, and that is enough for material(1) to fill it. Growing the
  // list leaves slot 0 with the same material, since the list holds pointers.
  r->materials.push_back(nullptr);
  Material* second = r->material(1);
  ASSERT_NE(second, nullptr) << "an empty slot inside the list gets a blank copy";
  EXPECT_NE(second, blank);
  EXPECT_EQ(r->material(0), blank);
}

}  // namespace
