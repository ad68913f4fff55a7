// Camera::ScreenPointToRay: the ray through the screen centre is the camera's forward, and a ray
// through any pixel projects back onto that pixel through the camera's own matrices.

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/engine/World.h"
#include "support/TestWorld.h"

namespace {

using zvtest::TestWorld;

// The pixel a world point lands on, through the camera's projection.
glm::vec2 PixelOf(const zv::Camera& camera, const glm::vec3& world, const zv::ProjectSettings& p) {
  const glm::vec4 clip =
      camera.projectionMatrix() * camera.worldToCameraMatrix() * glm::vec4(world, 1.0f);
  // The perspective divide; it needs a point off the camera's own plane, where w would be zero.
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Maps -1..1 to pixels and flips y, because rows count from the top: ndc y = 1 gives row 0 and y
  // = -1 gives screenHeight.
  return {(ndc.x + 1.0f) * 0.5f * p.screenWidth, (1.0f - ndc.y) * 0.5f * p.screenHeight};
}

struct Pose {
  glm::vec3 position;
  glm::vec3 euler;
};

class ScreenPointToRayTest : public ::testing::TestWithParam<Pose> {};

TEST_P(ScreenPointToRayTest, TheCentreLooksForwardAndEveryPixelProjectsBack) {
  TestWorld tw;
  zv::GameObject* o = tw->CreateGameObject("Camera");
  o->transform()->SetPosition(GetParam().position);
  o->transform()->SetEulerAngles(GetParam().euler);
  auto* camera = o->AddComponent<zv::Camera>();
  const zv::ProjectSettings& p = tw->project();

  const zv::Ray centre = camera->ScreenPointToRay({p.screenWidth / 2.0f, p.screenHeight / 2.0f});
  const glm::vec3 forward = o->transform()->forward();
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(centre.direction[i], forward[i], 1e-5) << "axis " << i;
    // Rays start on the near plane, not at the camera's position, so the expected origin is moved
    // forward by nearClip.
    EXPECT_NEAR(centre.origin[i], GetParam().position[i] + forward[i] * camera->nearClip, 1e-4);
  }

  for (const glm::vec2 pixel :
       {glm::vec2(0, 0), glm::vec2(1280, 720), glm::vec2(100, 600), glm::vec2(1000, 50)}) {
    const zv::Ray ray = camera->ScreenPointToRay(pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
    // Distance 0 is the ray's origin. Checking two points further along as well shows that the
    // direction is right, not just the start.
    for (const float along : {0.0f, 5.0f, 50.0f}) {
      const glm::vec2 back = PixelOf(*camera, ray.GetPoint(along), p);
      EXPECT_NEAR(back.x, pixel.x, 0.05) << pixel.x << "," << pixel.y << " at " << along;
      EXPECT_NEAR(back.y, pixel.y, 0.05) << pixel.x << "," << pixel.y << " at " << along;
    }
  }
}

// The first pose has no offset or rotation, which could hide a mix-up of spaces; the last one
// turns about all three axes at once.
INSTANTIATE_TEST_SUITE_P(Poses, ScreenPointToRayTest,
                         ::testing::Values(Pose{{0, 0, 0}, {0, 0, 0}},
                                           Pose{{3, 1.6f, -10}, {20, 0, 0}},
                                           Pose{{-2, 5, 4}, {35, -120, 10}}));

TEST(CameraRayTest, TheTopOfTheScreenLooksUpAndTheLeftLooksLeft) {
  TestWorld tw;
  auto* camera = tw->CreateGameObject("Camera")->AddComponent<zv::Camera>();
  const zv::Ray topLeft = camera->ScreenPointToRay({0, 0});
  EXPECT_GT(topLeft.direction.y, 0) << "pixel rows grow downwards";
  EXPECT_LT(topLeft.direction.x, 0) << "x right, as the camera's right is +x";
  // fieldOfView is the full vertical angle, so the top row lies half of it above forward: 60
  // degrees would give 30.
  const float half = glm::radians(camera->fieldOfView) / 2;
  const zv::Ray top = camera->ScreenPointToRay({640, 0});
  // The camera is unturned and looks along +z, so y against z is the ray's elevation. Leaving x
  // out makes the result the same for any column of the top row.
  EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z), half, 1e-5);
}

}  // namespace
