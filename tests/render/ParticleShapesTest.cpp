// What particles look like: a footprint lies flat on the ground along the way the foot pointed
// and fades only after a while; splash drops fly up and fall back, never below the water; dust
// fades as it drifts; an emit shows nothing before it happened or after its look's life.

#include "platform/render/ParticleShapes.h"

#include <gtest/gtest.h>
#include <glm/gtx/quaternion.hpp>

#include "support/TestWorld.h"

namespace {

using nlohmann::json;
using zv::ParticleLook;
using zv::ParticleShapes;
using zv::ParticleSystem;

// An emit at `at`, laid as a step lays a print: the foot's back turned onto the ground's normal.
ParticleSystem::EmitRecord StepAt(const glm::vec3& at, const glm::vec3& footForward, int count) {
  const glm::quat foot = glm::quatLookAtLH(footForward, glm::vec3(0, 1, 0));
  ParticleSystem::EmitRecord e;
  e.params.position = at;
  e.params.rotation = glm::rotation(-(foot * glm::vec3(0, 0, 1)), glm::vec3(0, 1, 0)) * foot;
  e.count = count;
  e.explicitPose = true;
  e.frame = 42;
  return e;
}

std::vector<ParticleShapes::Piece> At(ParticleLook look, const ParticleSystem::EmitRecord& e,
                                      double age, float size = 1.0f) {
  std::vector<ParticleShapes::Piece> out;
  ParticleShapes::AddEmit(look, e, age, size, out);
  return out;
}

TEST(ParticleShapes, AFootprintLiesFlatAlongTheFootAndFadesLate) {
  const glm::vec3 forward = glm::normalize(glm::vec3(1, 0, 1));
  const ParticleSystem::EmitRecord step = StepAt({2, 0.01f, 3}, forward, 1);
  const auto fresh = At(ParticleLook::Mark, step, 0.1);
  ASSERT_EQ(fresh.size(), 2u) << "a sole and a heel";
  for (const auto& piece : fresh) {
    // Thin along the ground's normal, wide across it, just above the point of contact.
    EXPECT_NEAR(std::abs(glm::normalize(glm::vec3(piece.model[1])).y), 1.0f, 1e-4f);
    EXPECT_LT(glm::length(glm::vec3(piece.model[1])), 0.01f);
    EXPECT_NEAR(glm::vec3(piece.model[0]).y, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::vec3(piece.model[2]).y, 0.0f, 1e-4f);
    EXPECT_GT(glm::length(glm::vec3(piece.model[0])), 0.05f);
    EXPECT_NEAR(piece.model[3].y, 0.01f, 0.005f);
    EXPECT_LT(piece.color.x, 0.4f) << "a print is darker than the floor";
  }
  // The sole is ahead of the heel the way the foot pointed, and longer than it is wide.
  const glm::vec3 soleToHeel = glm::vec3(fresh[1].model[3] - fresh[0].model[3]);
  EXPECT_LT(glm::dot(soleToHeel, forward), -0.05f);
  EXPECT_NEAR(glm::dot(soleToHeel, glm::vec3(-forward.z, 0, forward.x)), 0.0f, 1e-4f);
  EXPECT_GT(glm::length(glm::vec3(fresh[0].model[2])), glm::length(glm::vec3(fresh[0].model[0])));
  // It stays as it was for seconds, then fades, then is gone.
  const float full = fresh[0].color.w;
  EXPECT_FLOAT_EQ(At(ParticleLook::Mark, step, 3.0)[0].color.w, full);
  const float fading =
      At(ParticleLook::Mark, step, ParticleShapes::Life(ParticleLook::Mark) - 0.5).at(0).color.w;
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, full * 0.5f);
  EXPECT_TRUE(At(ParticleLook::Mark, step, ParticleShapes::Life(ParticleLook::Mark) + 0.1).empty());
  // A bigger character leaves a bigger print.
  EXPECT_GT(glm::length(glm::vec3(At(ParticleLook::Mark, step, 0.1, 1.5)[0].model[2])),
            glm::length(glm::vec3(fresh[0].model[2])) * 1.4f);
}

TEST(ParticleShapes, SplashDropsFlyUpAndFallBackIntoTheWater) {
  ParticleSystem::EmitRecord splash;
  splash.params.position = {0, 0.5f, 0};
  splash.count = 30;
  float highest = 0.0f;
  size_t mostDrops = 0;
  for (double age = 0.02; age < ParticleShapes::Life(ParticleLook::Drops); age += 0.04) {
    const auto pieces = At(ParticleLook::Drops, splash, age);
    size_t drops = 0;
    for (const auto& p : pieces) {
      if (p.mesh != "sphere") continue;
      ++drops;
      EXPECT_GE(p.model[3].y, 0.5f) << "no drop below the water at " << age;
      highest = std::max(highest, p.model[3].y);
    }
    mostDrops = std::max(mostDrops, drops);
  }
  EXPECT_GT(highest, 0.6f) << "the drops are thrown up";
  EXPECT_LE(mostDrops, 8u) << "a splash shows a handful of drops, however many it counts";
  EXPECT_GE(mostDrops, 6u);
  // The ring on the water widens.
  auto ringWidth = [&](double age) {
    for (const auto& p : At(ParticleLook::Drops, splash, age))
      if (p.mesh == "cylinder") return glm::length(glm::vec3(p.model[0]));
    return 0.0f;
  };
  EXPECT_GT(ringWidth(0.4), ringWidth(0.05) * 2);
}

TEST(ParticleShapes, EachLookShowsOnlyWithinItsLife) {
  ParticleSystem::EmitRecord e = StepAt({0, 0, 0}, {0, 0, 1}, 5);
  for (ParticleLook look : {ParticleLook::Puff, ParticleLook::Mark, ParticleLook::Drops}) {
    const double life = ParticleShapes::Life(look);
    EXPECT_TRUE(At(look, e, -0.05).empty()) << static_cast<int>(look) << ": not yet emitted";
    EXPECT_FALSE(At(look, e, 0.0).empty()) << static_cast<int>(look) << ": shows at once";
    EXPECT_FALSE(At(look, e, life * 0.5).empty()) << static_cast<int>(look);
    EXPECT_TRUE(At(look, e, life + 0.01).empty()) << static_cast<int>(look) << ": gone";
  }
  // Dust fades as it drifts away.
  const auto early = At(ParticleLook::Puff, e, 0.05);
  const auto late = At(ParticleLook::Puff, e, 0.6);
  ASSERT_EQ(early.size(), 5u);
  EXPECT_LT(late[0].color.w, early[0].color.w * 0.4f);
  EXPECT_GT(glm::length(glm::vec3(late[0].model[3])), glm::length(glm::vec3(early[0].model[3])));
}

TEST(ParticleShapes, ASystemsEmitsAreTimedByTheGameClock) {
  zvtest::TestWorld tw;
  tw.Load(json::parse(R"([{ "name": "Steps",
    "components": [ { "type": "ParticleSystem", "playOnAwake": false, "look": "Mark" } ] }])"));
  auto* ps = tw.Get<ParticleSystem>("Steps");
  ASSERT_EQ(ps->look, ParticleLook::Mark);
  ps->Emit(1);
  const double at = tw->time().gameTime;
  tw.Seconds(1.0);
  ps->Emit(1);
  EXPECT_EQ(ParticleShapes::Pieces(*ps, tw->time().gameTime).size(), 4u) << "two prints";
  EXPECT_EQ(ParticleShapes::Pieces(*ps, at + ParticleShapes::Life(ParticleLook::Mark) + 0.5).size(),
            2u)
      << "the first print is gone, the second still shows";
}

// The scatter is seeded by where the emit happened: far from the origin, on either side, the seed
// must stay well defined (no overflow) and the same place must scatter the same way every time.
TEST(ParticleShapes, EmitsFarFromTheOriginScatterTheSameWayEveryTime) {
  const glm::vec3 places[] = {{-4.4f, 0, 0}, {-300, 2, 250}, {300, -2, -250}, {0, 0, -21474.8f}};
  for (const glm::vec3& place : places) {
    SCOPED_TRACE(testing::Message() << place.x << ", " << place.y << ", " << place.z);
    ParticleSystem::EmitRecord dust;
    dust.params.position = place;
    dust.count = 6;
    const auto first = At(ParticleLook::Puff, dust, 0.2);
    const auto again = At(ParticleLook::Puff, dust, 0.2);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(first[i].model, again[i].model);
      EXPECT_LT(glm::distance(glm::vec3(first[i].model[3]), place), 5.0f) << "dust stays near";
    }
  }
}

}  // namespace
