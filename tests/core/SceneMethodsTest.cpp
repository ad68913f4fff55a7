/*
 * Checks small math and scene helpers against values worked out by hand. Damping, picking and
 * clamping are plain calls on numbers, while aligning and the visibility check act on objects that
 * the test first places in a TestWorld. Each test that needs a world makes its own, so no object
 * or pose carries over into another test.
 */
#include "core/SceneMethods.h"

#include <gtest/gtest.h>

#include "core/Align.h"
#include "core/MinMax.h"
#include "core/TransformExtensions.h"
#include "platform/camera/Camera.h"
#include "support/TestWorld.h"

namespace game {
namespace {

TEST(SceneMethodsTest, DampApproachesTheTargetIndependentlyOfFrameRate) {
  struct Case {
    float source, target, speed, dt, expected;
  };
  // The expected 10 * (1 - e^-0.5), about 3.93, means a blend factor of 1 - e^(-speed * dt). With
  // speed -5 and dt 1 that formula gives about -147, which has to be held at 0 or the value would
  // shoot away from the target.
  for (const Case& c : {Case{0, 10, 5, 0, 0}, Case{0, 10, 1000, 1, 10}, Case{4, 4, 3, 0.5f, 4},
                        Case{0, 10, 1, 0.5f, 10 * (1 - std::exp(-0.5f))},
                        Case{0, 10, -5, 1, 0} /* a negative factor clamps to no movement */}) {
    EXPECT_NEAR(SceneMethods::Damp(c.source, c.target, c.speed, c.dt), c.expected, 1e-4f)
        << c.source << " -> " << c.target << " speed " << c.speed << " dt " << c.dt;
  }
  // Two half steps land where one whole step does.
  const float half =
      SceneMethods::Damp(SceneMethods::Damp(0.f, 10.f, 2.f, 0.25f), 10.f, 2.f, 0.25f);
  // With speed 2, each step of 0.25 leaves e^-0.5 of the gap, so two leave e^-1, as one step of
  // 0.5 does: both end near 6.32.
  EXPECT_NEAR(half, SceneMethods::Damp(0.f, 10.f, 2.f, 0.5f), 1e-4f);
  const glm::vec3 v = SceneMethods::Damp(glm::vec3(0), glm::vec3(10, -10, 4), 1000, 1);
  EXPECT_NEAR(glm::distance(v, glm::vec3(10, -10, 4)), 0.0f, 1e-4f);
}

TEST(SceneMethodsTest, BoolConditionPicksByTheCondition) {
  EXPECT_EQ(SceneMethods::BoolCondition(true, 2, 5), 2);
  EXPECT_EQ(SceneMethods::BoolCondition(false, 2, 5), 5);
  EXPECT_EQ(SceneMethods::BoolCondition(false, glm::vec4(1), glm::vec4(2)), glm::vec4(2));
}

TEST(SceneMethodsTest, AlignCopiesWorldPoseEvenUnderParents) {
  zvtest::TestWorld tw;
  zv::GameObject* parent = tw->CreateGameObject("Parent");
  parent->transform()->SetPosition({5, 0, 0});
  parent->transform()->SetEulerAngles({0, 45, 0});
  zv::GameObject* child = tw->CreateGameObject("Child");
  child->transform()->SetParent(parent->transform());
  zv::GameObject* mark = tw->CreateGameObject("Mark");
  mark->transform()->SetPosition({-1, 2, 7});
  mark->transform()->SetEulerAngles({0, 180, 0});
  // The child's parent is moved and turned, so copying the mark's local pose into the child's
  // local pose would put it in the wrong place.
  auto* align = child->AddComponent<Align>();
  align->AlignTransform(mark->transform());
  EXPECT_NEAR(glm::distance(child->transform()->position(), glm::vec3(-1, 2, 7)), 0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value: 1 means equal
  // in either sign.
  EXPECT_NEAR(glm::abs(glm::dot(child->transform()->rotation(), mark->transform()->rotation())),
              1.0f, 1e-5f);
}

TEST(MinMaxTest, ClampAndRandomStayInTheRange) {
  EXPECT_FLOAT_EQ(MinMax(2, 5).Clamp(7), 5);
  EXPECT_FLOAT_EQ(MinMax(2, 5).Clamp(-1), 2);
  EXPECT_FLOAT_EQ(MinMax(2, 5).Clamp(3.5f), 3.5f);
  zvtest::TestWorld tw;
  const MinMax range(2, 5);
  float lo = 10, hi = -10;
  // The limits start outside the range, so the first draw replaces both. If draws are spread
  // evenly, about 67 of the 2000 fall within 0.1 of each end, enough to show that the whole range
  // is reached.
  for (int i = 0; i < 2000; ++i) {
    const float v = range.RandomValue();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 2.0f);
  EXPECT_LE(hi, 5.0f);
  EXPECT_LT(lo, 2.1f);
  EXPECT_GT(hi, 4.9f);
  EXPECT_FLOAT_EQ(MinMax(3, 3).RandomValue(), 3.0f);
}

TEST(TransformExtensionsTest, VisibleWhenTheBoxTouchesTheViewFrustum) {
  zvtest::TestWorld tw;
  zv::GameObject* camObject = tw->CreateGameObject("Camera");
  auto* camera = camObject->AddComponent<zv::Camera>();  // at the origin, looking down +z
  struct Case {
    glm::vec3 position, scale;
    bool visible;
    const char* what;
  };
  // The two cases at x = 30 share a centre and differ only in width. Taking the scale as the box's
  // size, one spans 29.5 to 30.5 and the other 5 to 55, so testing the centre alone would fail the
  // second.
  for (const Case& c :
       {Case{{0, 0, 10}, {1, 1, 1}, true, "straight ahead"},
        Case{{0, 0, -10}, {1, 1, 1}, false, "behind"},
        Case{{0, 0, 2000}, {1, 1, 1}, false, "beyond the far plane"},
        Case{{30, 0, 10}, {1, 1, 1}, false, "far to the right"},
        Case{{30, 0, 10}, {50, 1, 1}, true, "wide enough to reach into view"},
        Case{{0, 0, 0.1f}, {0.01f, 0.01f, 0.01f}, false, "before the near plane"}}) {
    zv::GameObject* o = tw->CreateGameObject(c.what);
    o->transform()->SetPosition(c.position);
    o->transform()->localScale = c.scale;
    EXPECT_EQ(TransformExtensions::IsVisibleFrom(o->transform(), camera), c.visible) << c.what;
  }
  // The spot at z = -10 was hidden in the table above. Seeing it now shows that the view follows
  // the camera's current rotation.
  camObject->transform()->SetEulerAngles({0, 180, 0});
  zv::GameObject* behind = tw->CreateGameObject("Behind");
  behind->transform()->SetPosition({0, 0, -10});
  EXPECT_TRUE(TransformExtensions::IsVisibleFrom(behind->transform(), camera)) << "turned around";
}

}  // namespace
}  // namespace game
