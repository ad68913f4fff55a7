// Particle systems: every emit is counted and kept with its pose (the last few, oldest first),
// playing follows playOnAwake and the object's activation, and emission over time counts too.

#include "platform/render/ParticleSystem.h"

#include <climits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/reflect/Registry.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;
using zv::ParticleSystem;
using zvtest::TestWorld;

// Compares two points by the distance between them, so one tolerance covers all three axes. A
// failure would otherwise show just that distance, which is why the actual components are streamed
// after it.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-5f)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(ParticleSystem, EmitsAreCountedAndRecordedWithTheirPose) {
  TestWorld tw;
  // The system sits on a child of a moved and turned object: its own pose is a world pose.
  zv::GameObject* desk = tw->CreateGameObject("Desk");
  desk->transform()->SetPosition({2.0f, 0.0f, 0.0f});
  desk->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
  zv::GameObject* chalk = tw->CreateGameObject("Dust");
  chalk->transform()->SetParent(desk->transform(), false);
  // The desk's turn of 90 degrees about y carries local +z onto world +x, so (0, 1, 1) becomes (1,
  // 1, 0). Adding the desk's position (2, 0, 0) gives the (3, 1, 0) expected of the first emit.
  chalk->transform()->localPosition = {0.0f, 1.0f, 1.0f};
  auto* ps = chalk->AddComponent<ParticleSystem>();
  tw.Frames(1);

  ps->Emit(3);
  ParticleSystem::EmitParams at;
  at.position = {5.0f, 6.0f, 7.0f};
  at.rotation = zv::QuatFromEuler({0.0f, 0.0f, 45.0f});
  at.applyShapeToPosition = true;
  ps->Emit(at, 2);
  // Zero and a negative count must leave both the total and the record alone: 3 + 2 stays 5, and
  // the list stays at two entries.
  ps->Emit(0);
  ps->Emit(at, -4);

  EXPECT_EQ(ps->emitted(), 5) << "counts below one emit nothing";
  ASSERT_EQ(ps->recentEmits().size(), 2u);
  const auto& own = ps->recentEmits()[0];
  EXPECT_EQ(own.count, 3);
  EXPECT_FALSE(own.explicitPose);
  // An emit without parameters still records a pose, the system's own in world space; explicitPose
  // is what tells it from a pose handed in.
  ExpectNear(own.params.position, {3.0f, 1.0f, 0.0f});
  EXPECT_NEAR(zv::EulerFromQuat(own.params.rotation).y, 90.0f, 1e-3f);
  EXPECT_EQ(own.frame, tw->time().frame);

  const auto& given = ps->recentEmits()[1];
  EXPECT_EQ(given.count, 2);
  EXPECT_TRUE(given.explicitPose);
  ExpectNear(given.params.position, at.position);
  EXPECT_NEAR(zv::EulerFromQuat(given.params.rotation).z, 45.0f, 1e-3f);
  EXPECT_TRUE(given.params.applyShapeToPosition);

  // The total is already 5, so a plain int addition would overflow here. It has to saturate
  // instead.
  ps->Emit(INT_MAX);
  EXPECT_EQ(ps->emitted(), INT_MAX) << "the count stops at the largest int";
}

TEST(ParticleSystem, OnlyTheLastEmitsAreKeptOldestFirst) {
  TestWorld tw;
  auto* ps = tw->CreateGameObject("Sparks")->AddComponent<ParticleSystem>();
  // Four emits more than the list holds. The counts run 1, 2, 3 and so on, so each entry's count
  // tells which emit it was: 1 to 4 drop out and 5 is left at the front.
  const int emits = static_cast<int>(ParticleSystem::kRecentEmits) + 4;
  for (int i = 1; i <= emits; ++i) ps->Emit(i);
  // The total is the sum 1 + 2 + ... + emits, so emits that dropped out of the list still count.
  EXPECT_EQ(ps->emitted(), emits * (emits + 1) / 2);
  ASSERT_EQ(ps->recentEmits().size(), ParticleSystem::kRecentEmits);
  EXPECT_EQ(ps->recentEmits().front().count, 5);
  EXPECT_EQ(ps->recentEmits().back().count, emits);
}

TEST(ParticleSystem, PlaysWhenEnabledWithPlayOnAwakeAndEmitsOverTimeWhilePlaying) {
  TestWorld tw;
  tw.Load(json::parse(R"([
    { "name": "Confetti", "components": [ { "type": "ParticleSystem", "rateOverTime": 10 } ] },
    { "name": "Smoke", "components": [ { "type": "ParticleSystem", "playOnAwake": false,
                                         "rateOverTime": 10 } ] }
  ])"));
  auto* confetti = tw.Get<ParticleSystem>("Confetti");
  auto* smoke = tw.Get<ParticleSystem>("Smoke");
  EXPECT_TRUE(confetti->isPlaying());
  EXPECT_FALSE(smoke->isPlaying());

  // A rate of 10 per second over 1.5 seconds gives 15. The system with playOnAwake off has the
  // same rate and stays at 0, so the rate alone starts nothing.
  tw.Seconds(1.5);
  EXPECT_EQ(confetti->emitted(), 15);
  EXPECT_EQ(smoke->emitted(), 0);
  EXPECT_EQ(confetti->recentEmits().back().count, 1) << "one particle at a time at this rate";

  // Deactivating stops it; activating again plays it again, as when it was first enabled.
  tw.Find("Confetti")->SetActive(false);
  EXPECT_FALSE(confetti->isPlaying());
  tw.Seconds(1.0);
  EXPECT_EQ(confetti->emitted(), 15);
  tw.Find("Confetti")->SetActive(true);
  EXPECT_TRUE(confetti->isPlaying());

  // Play works without playOnAwake. One second of playing gives 10, and the second after Stop adds
  // nothing.
  smoke->Play();
  tw.Seconds(1.0);
  smoke->Stop();
  tw.Seconds(1.0);
  EXPECT_EQ(smoke->emitted(), 10);
  EXPECT_FALSE(smoke->isPlaying());
}

TEST(ParticleSystem, ContentReadsEmittedButCannotSetIt) {
  TestWorld tw;
  tw.Load(json::parse(R"([{ "name": "Dust", "components": [ { "type": "ParticleSystem" } ] }])"));
  auto* ps = tw.Get<ParticleSystem>("Dust");
  ps->Emit(7);
  // Reflection still finds and prints the field, so being read only concerns just the writing from
  // content, tried next.
  const zv::FieldInfo* emitted = zv::Registry::Get().FindField(*ps, "emitted");
  ASSERT_NE(emitted, nullptr);
  EXPECT_EQ(emitted->print(ps), "7");

  zv::ContentErrors errors;
  EXPECT_EQ(tw.Build(json::parse(R"([{ "name": "Dust",
                       "components": [ { "type": "ParticleSystem", "emitted": 3 } ] }])"),
                     errors, "Other"),
            nullptr);
  ASSERT_EQ(errors.size(), 1u) << zvtest::Describe(errors);
  EXPECT_EQ(errors[0].path, "/objects/0/components/0/emitted");
  EXPECT_THAT(errors[0].message, ::testing::HasSubstr("read only"));
}

}  // namespace
