// Which surfaces the 3D view may draw without looking up their shadow: only those where every
// face the camera sees is turned from the sun (they are unlit by it whatever casts on them).

#include "platform/desktop/SunSide.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace zv {
namespace {

// A room 10 x 3 x 8 m with the sun up high beyond its right-hand, front corner (towards +x, -z).
const glm::vec3 kTowardsSun = glm::normalize(glm::vec3(0.32f, 0.77f, -0.55f));
const glm::vec3 kTeacherEyes{0.0f, 1.7f, 2.0f};

glm::mat4 PlacedInRoom(const glm::vec3& position, const glm::vec3& scale,
                       float pitchDegrees = 0.0f) {
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), position),
                                glm::radians(pitchDegrees), glm::vec3(1, 0, 0)),
                    scale);
}

struct SunSideCase {
  const char* what;
  const char* mesh;
  glm::mat4 model;
  bool twoSided;
  glm::vec3 camera;
  bool lit;
};

TEST(SunSide, OnlySurfacesWhoseSeenFacesAllTurnFromTheSunGoUnlit) {
  const glm::vec3 up(0.0f, 5.0f, 0.0f);
  const SunSideCase cases[] = {
      {"ceiling sheet facing down", "plane", PlacedInRoom({0, 3, 0}, {1, 1, 0.8f}, 180), false,
       kTeacherEyes, false},
      {"floor slab", "cube", PlacedInRoom({0, -0.05f, 0}, {10, 0.1f, 8}), false, kTeacherEyes,
       true},
      {"wall with the sun behind it", "cube", PlacedInRoom({0, 1.5f, -4}, {10, 3, 0.2f}), false,
       kTeacherEyes, false},
      {"wall facing the sun", "cube", PlacedInRoom({0, 1.5f, 4}, {10, 3, 0.2f}), false,
       kTeacherEyes, true},
      // Mirrored by a negative scale: normals must still point out of the wall.
      {"mirrored wall, sun behind it", "cube", PlacedInRoom({0, 1.5f, -4}, {-10, 3, 0.2f}), false,
       kTeacherEyes, false},
      {"mirrored wall facing the sun", "cube", PlacedInRoom({0, 1.5f, 4}, {-10, 3, 0.2f}), false,
       kTeacherEyes, true},
      // A desk is seen from above: its top faces the sun even though its near side does not.
      {"desk", "cube", PlacedInRoom({0, 0.35f, 0}, {1.2f, 0.7f, 0.6f}), false, kTeacherEyes, true},
      {"two-sided sheet seen from below", "plane", PlacedInRoom({0, 3, 0}, {1, 1, 1}), true,
       kTeacherEyes, false},
      {"two-sided sheet seen from above", "plane", PlacedInRoom({0, 3, 0}, {1, 1, 1}), true, up,
       true},
      {"one-sided sheet seen from behind", "plane", PlacedInRoom({0, 3, 0}, {1, 1, 1}), false,
       kTeacherEyes, false},
      {"sheet seen edge-on", "plane", PlacedInRoom({0, 1.7f, 0}, {1, 1, 1}, 180), false,
       kTeacherEyes, true},
      {"round shape", "sphere", PlacedInRoom({0, 1, -3}, {1, 1, 1}), false, kTeacherEyes, true},
      {"flattened to nothing", "cube", PlacedInRoom({0, 1.5f, -4}, {10, 0, 0.2f}), false,
       kTeacherEyes, true},
  };
  for (const SunSideCase& c : cases) {
    EXPECT_EQ(SunSide::Lit(c.mesh, c.model, c.twoSided, kTowardsSun, c.camera), c.lit) << c.what;
  }
}

TEST(SunSide, AGrazingSunStillLights) {
  // The sun exactly along a wall's face: the face may catch light in the shader's rounding.
  const glm::vec3 alongWall = glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f));
  EXPECT_TRUE(SunSide::Lit("cube", PlacedInRoom({0, 1.5f, -4}, {10, 3, 0.2f}), false, alongWall,
                           kTeacherEyes));
}

}  // namespace
}  // namespace zv
