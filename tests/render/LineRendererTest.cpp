// The line's ribbon: where it lies, how wide it is and how its material runs along it.
#include "platform/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "support/TestWorld.h"

namespace zv {
namespace {

// Checks the triangles LineRenderer::Ribbon builds from a list of points: their place, width and
// texture coordinates, and when there are none. Each test takes a line on a new object from
// Line(), sets its points and reads the vertices by index. A segment has six of them: in the
// first, 0 and 2 are the two sides of its start, 1 and 5 those of its end, and the second segment
// begins at 6.
class LineRendererTest : public ::testing::Test {
 protected:
  // The default 90 degrees about x stands the object's z axis upright; with TransformZ alignment
  // the ribbon faces along that axis and so lies flat.
  LineRenderer& Line(const glm::vec3& eulerDegrees = {90, 0, 0}) {
    GameObject* o = tw->CreateGameObject("PathLine");
    o->transform()->SetEulerAngles(eulerDegrees);
    auto* line = o->AddComponent<LineRenderer>();
    line->alignment = LineAlignment::TransformZ;
    return *line;
  }
  zvtest::TestWorld tw;
};

TEST_F(LineRendererTest, TurnedToFaceDownItLiesFlatOnTheFloorAtItsWidth) {
  LineRenderer& line = Line();
  line.positions = {{0, 0.1f, 0}, {0, 0.1f, 4}, {3, 0.1f, 4}};  // an L on the floor
  line.startWidth = line.endWidth = 0.5f;
  const std::vector<LineRenderer::Vertex> ribbon = line.Ribbon({0, 0, 1});
  ASSERT_EQ(ribbon.size(), 12u) << "two triangles per segment";
  for (const LineRenderer::Vertex& v : ribbon) EXPECT_NEAR(v.position.y, 0.1f, 1e-5f);
  // Across the first segment (along z) the ribbon spans x = -0.25..0.25.
  EXPECT_NEAR(std::abs(ribbon[0].position.x - ribbon[2].position.x), 0.5f, 1e-5f);
  EXPECT_NEAR(ribbon[0].position.z, 0.0f, 1e-5f);
  // Each triangle faces up or down, never edge-on.
  for (size_t t = 0; t < ribbon.size(); t += 3) {
    // The cross product of two edges is the triangle's normal, and abs accepts either winding. A
    // triangle without area would normalise to NaN, which fails the comparison too.
    const glm::vec3 n = glm::cross(ribbon[t + 1].position - ribbon[t].position,
                                   ribbon[t + 2].position - ribbon[t].position);
    EXPECT_GT(std::abs(glm::normalize(n).y), 0.99f);
  }
}

TEST_F(LineRendererTest, WidthRunsFromStartToEndByLengthAlongTheLine) {
  LineRenderer& line = Line();
  line.positions = {{0, 0, 0}, {0, 0, 1}, {0, 0, 4}};
  line.startWidth = 0.2f;
  line.endWidth = 1.0f;
  const auto ribbon = line.Ribbon({0, 0, 1});
  ASSERT_EQ(ribbon.size(), 12u);
  auto widthAt = [&](size_t a, size_t b) {
    return glm::distance(ribbon[a].position, ribbon[b].position);
  };
  EXPECT_NEAR(widthAt(0, 2), 0.2f, 1e-5f);   // start
  // The segments are 1 and 3 long, so the middle point lies at 1/4 of the length, not halfway: 0.2
  // + (1.0 - 0.2) * 0.25 = 0.4.
  EXPECT_NEAR(widthAt(1, 5), 0.4f, 1e-5f);   // a quarter of the way
  EXPECT_NEAR(widthAt(7, 11), 1.0f, 1e-5f);  // end
}

TEST_F(LineRendererTest, TheTextureModeDecidesHowTheMaterialRunsAlong) {
  struct Case {
    LineTextureMode mode;
    float uMiddle, uEnd;  // u where the second segment starts and at the end
  };
  // Stretch divides by the whole length, 1/4 and 4/4; Tile divides by the width, 1/0.5 = 2 and
  // 4/0.5 = 8; PerSegment starts again at 0 in each segment.
  for (const Case& c :
       {Case{LineTextureMode::Stretch, 0.25f, 1.0f}, Case{LineTextureMode::Tile, 2.0f, 8.0f},
        Case{LineTextureMode::PerSegment, 0.0f, 1.0f}}) {
    LineRenderer& line = Line();
    line.positions = {{0, 0, 0}, {0, 0, 1}, {0, 0, 4}};
    line.startWidth = line.endWidth = 0.5f;
    line.textureMode = c.mode;
    const auto ribbon = line.Ribbon({0, 0, 1});
    ASSERT_EQ(ribbon.size(), 12u);
    EXPECT_FLOAT_EQ(ribbon[0].uv.x, 0.0f) << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(ribbon[6].uv.x, c.uMiddle) << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(ribbon[11].uv.x, c.uEnd) << static_cast<int>(c.mode);
    EXPECT_FLOAT_EQ(ribbon[0].uv.y, 0.0f);
    EXPECT_FLOAT_EQ(ribbon[2].uv.y, 1.0f);
  }
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectAndDegenerateLinesDrawNothing) {
  LineRenderer& line = Line({0, 0, 0});
  line.gameObject()->transform()->SetPosition({5, 0, 0});
  line.useWorldSpace = false;
  line.positions = {{0, 0, 0}, {0, 0, 2}};
  EXPECT_EQ(line.WorldPositions().front(), glm::vec3(5, 0, 0));
  EXPECT_FLOAT_EQ(line.Length(), 2.0f);

  line.positions = {{1, 1, 1}, {1, 1, 1.0001f}};
  EXPECT_TRUE(line.Ribbon({0, 0, 1}).empty()) << "shorter than a millimetre";
  line.SetPositionCount(1);
  EXPECT_TRUE(line.Ribbon({0, 0, 1}).empty());
  line.SetPositionCount(3);
  EXPECT_EQ(line.GetPosition(2), glm::vec3(0.0f));
  // With three points the valid indices are 0 to 2. Writing past them does not grow the list, and
  // reading outside them gives zero.
  line.SetPosition(7, {1, 2, 3});
  EXPECT_EQ(line.positionCount(), 3) << "out of range changes nothing";
  EXPECT_EQ(line.GetPosition(-1), glm::vec3(0.0f));
}

}  // namespace
}  // namespace zv
