// SkinMeshToMesh: the frozen copy takes the skinned mesh's shape and materials at this object's
// pose, the component goes at once, and the skinned mesh is left as it was.

#include "level/SkinMeshToMesh.h"

#include <gtest/gtest.h>

#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/TestWorld.h"

namespace game {
namespace {

TEST(SkinMeshToMeshTest, ConvertLeavesAStaticCopyAndRemovesItself) {
  zvtest::TestWorld tw;
  tw.Load({{{"name", "Statue"},
            {"position", {1, 0, 2}},
            {"rotation", {0, 90, 0}},
            {"components",
             {{{"type", "SkinnedMeshRenderer"}, {"mesh", "capsule"}},
              {{"type", "SkinMeshToMesh"}, {"skinmesh", {{"ref", "Statue"}}}}}}}});
  tw.Frames(1);
  tw.Get<SkinMeshToMesh>("Statue")->Convert();
  EXPECT_EQ(tw.Get<SkinMeshToMesh>("Statue"), nullptr);
  zv::GameObject* copy = tw.Find("SkinMeshToMesh");
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(glm::distance(copy->transform()->position(), glm::vec3(1, 0, 2)), 0.0f, 1e-5);
  EXPECT_NEAR(copy->transform()->eulerAngles().y, 90.0f, 1e-3);
  EXPECT_EQ(copy->GetComponent<zv::MeshFilter>()->mesh, "capsule");
  auto* renderer = copy->GetComponent<zv::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->mesh, "capsule");
  EXPECT_EQ(tw.Get<zv::SkinnedMeshRenderer>("Statue")->mesh, "capsule");
}

}  // namespace
}  // namespace game
