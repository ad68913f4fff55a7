// Camera brain: one camera phase (zv::CameraSystem::CameraBrain) with 30 live virtual cameras, each
// aiming at its own target, against computing one look-at pose per camera with GLM alone. The
// brain picks the camera by priority, brings the shown one up to date and moves the rendering
// camera; the baseline does the raw pose maths for all 30. Items are cameras.
//
// Typing: frames of a world in which the dialogue manager types a long sentence, against the same
// world with no conversation open. Both report heap allocations per frame ("allocs/frame"), which
// must be 0 for the brain and the same for typing as without it.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "AllocationCounter.h"
#include "level/DialogueManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kCameras = 30;

glm::vec3 Spot(int i) {
  const int column = i % 6;
  const int row = i / 6;
  return {static_cast<float>(column) * 2.0f, 1.5f, static_cast<float>(row) * 2.0f};
}

void BM_CameraBrain_30Cameras(benchmark::State& state) {
  zv::log::SetStdoutEnabled(false);
  zv::World world;
  zv::GameObject* main = world.CreateGameObject("Main");
  main->AddComponent<zv::Camera>();
  auto* brain = main->AddComponent<zv::CameraBrain>();
  brain->updateMethod = zv::CameraUpdateMethod::LateUpdate;
  for (int i = 0; i < kCameras; ++i) {
    zv::GameObject* target = world.CreateGameObject("Target");
    target->transform()->SetPosition(Spot(i) + glm::vec3(0, 0, 5));
    zv::GameObject* o = world.CreateGameObject("Cam");
    o->transform()->SetPosition(Spot(i));
    auto* cam = o->AddComponent<zv::VirtualCamera>();
    cam->priority = i % 7;
    cam->lookAt = target->transform();
  }
  world.Step(kDt);
  zv::CameraSystem& system = zv::CameraSystem::Of(world);
  const bench::AllocationCounter allocations;
  for (auto _ : state) {
    system.CameraBrain(world);
    benchmark::DoNotOptimize(main->transform()->localPosition);
  }
  state.counters["allocs/frame"] = allocations.PerIteration(state);
  state.SetItemsProcessed(state.iterations() * kCameras);
}

void BM_CameraBrain_GlmLookAtPerCamera(benchmark::State& state) {
  std::vector<glm::vec3> from;
  std::vector<glm::vec3> to;
  for (int i = 0; i < kCameras; ++i) {
    from.push_back(Spot(i));
    to.push_back(Spot(i) + glm::vec3(0, 0, 5));
  }
  std::vector<glm::quat> poses(kCameras);
  for (auto _ : state) {
    for (int i = 0; i < kCameras; ++i) {
      poses[i] = glm::quatLookAtLH(glm::normalize(to[i] - from[i]), glm::vec3(0, 1, 0));
    }
    benchmark::DoNotOptimize(poses.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCameras);
}

// A world with the dialogue manager on its box text and a focus camera; typing when `talk`.
void TypingFrames(benchmark::State& state, bool talk) {
  zv::log::SetStdoutEnabled(false);
  zv::World world;
  zv::GameObject* box = world.CreateGameObject("Box");
  auto* text = world.CreateGameObject("Sentence")->AddComponent<zv::Text>();
  auto* manager = box->AddComponent<game::DialogueManager>();
  manager->InitFromGameManager = false;
  manager->dialogueText = text;
  game::Dialogues conversation;
  conversation.Focus = world.CreateGameObject("Focus")->AddComponent<zv::VirtualCamera>();
  conversation.dialogue.resize(1);
  // Long enough that every measured frame types one more character.
  conversation.dialogue[0].sentences.assign(10'000'000, 'a');
  world.Step(kDt);
  if (talk) manager->StartDialogue(conversation);
  world.Step(kDt);
  const bench::AllocationCounter allocations;
  for (auto _ : state) world.Step(kDt);
  state.counters["allocs/frame"] = allocations.PerIteration(state);
  state.SetItemsProcessed(state.iterations());
}

void BM_DialogueTyping_Frames(benchmark::State& state) {
  TypingFrames(state, true);
}
void BM_DialogueTyping_IdleFrames(benchmark::State& state) {
  TypingFrames(state, false);
}

BENCHMARK(BM_CameraBrain_30Cameras)->MinTime(0.2);
BENCHMARK(BM_CameraBrain_GlmLookAtPerCamera)->MinTime(0.2);
BENCHMARK(BM_DialogueTyping_Frames)->MinTime(0.2);
BENCHMARK(BM_DialogueTyping_IdleFrames)->MinTime(0.2);

}  // namespace
