// ImpulseSource: a shake that moves what the brain shows, fades to nothing, never moves the
// virtual camera's own transform, and repeats exactly under the same seed.

#include "platform/camera/ImpulseSource.h"

#include <gtest/gtest.h>

#include "platform/camera/VirtualCamera.h"
#include "support/TestWorld.h"

namespace {

using zvtest::TestWorld;

// The rendering camera's offset from the virtual camera in each of `frames` frames after a shake.
std::vector<glm::vec3> Shake(uint64_t seed, float gain, int frames) {
  TestWorld tw;
  tw->random().Seed(seed);
  tw.Load({{{"name", "Cam"}, {"components", {{{"type", "VirtualCamera"}, {"impulseGain", gain}}}}},
           {{"name", "Shaker"},
            {"components", {{{"type", "ImpulseSource"}, {"amplitude", 0.5}, {"duration", 0.5}}}}},
           {{"name", "Main"},
            {"components",
             {{{"type", "Camera"}}, {{"type", "CameraBrain"}, {"updateMethod", "LateUpdate"}}}}}});
  tw.Frames(1);
  tw.Get<zv::ImpulseSource>("Shaker")->GenerateImpulse();
  std::vector<glm::vec3> offsets;
  for (int i = 0; i < frames; ++i) {
    tw.Frames(1);
    EXPECT_EQ(tw.Find("Cam")->transform()->position(), glm::vec3(0.0f));
    offsets.push_back(tw.Find("Main")->transform()->position());
  }
  return offsets;
}

TEST(ImpulseSourceTest, ShakesTheViewThenFadesOut) {
  const std::vector<glm::vec3> a = Shake(7, 1.0f, 40);
  float early = 0.0f;
  for (int i = 0; i < 10; ++i) early = std::max(early, glm::length(a[i]));
  EXPECT_GT(early, 0.05f);
  EXPECT_LE(early, 0.5f + 1e-4f);
  EXPECT_EQ(a[35], glm::vec3(0.0f));  // 0.5 s later it is over
  EXPECT_EQ(Shake(7, 1.0f, 40), a);   // same seed, same shake
  EXPECT_NE(Shake(8, 1.0f, 40), a);
  for (const glm::vec3& v : Shake(7, 0.0f, 10)) EXPECT_EQ(v, glm::vec3(0.0f));  // deaf camera
}

}  // namespace
