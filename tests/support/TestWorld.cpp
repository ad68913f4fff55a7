/*
 * Wraps one world that tests step by a fixed delta. Load goes through Build to scenes(), which
 * creates the scene manager and, through content(), the folder; a test that needs neither gets
 * neither.
 */
#include "support/TestWorld.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/Journal.h"

namespace zvtest {

TestWorld::TestWorld() {
  zv::log::SetStdoutEnabled(false);
  Journal::Clear();
  world_ = std::make_unique<zv::World>();
}

TestWorld::~TestWorld() = default;

void TestWorld::Restart() {
  // The manager was added to the old world. Clearing the pointer makes scenes() add a new one to
  // the next world.
  scenes_ = nullptr;
  world_.reset();
  // Cleared after the old world is gone, so entries from its teardown do not reach the next one.
  Journal::Clear();
  world_ = std::make_unique<zv::World>();
}

void TestWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) world_->Step(kDt);
}

void TestWorld::Seconds(double seconds) {
  // Seconds(1.5) runs 90 frames. Rounding keeps a quotient just below a whole number from losing a
  // frame.
  Frames(static_cast<int>(std::llround(seconds / kDt)));
}

bool TestWorld::FramesUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    world_->Step(kDt);
  }
  // The last step may have made it true. With maxFrames 0 this is the only check.
  return done();
}

TempContent& TestWorld::content() {
  if (!content_) content_ = std::make_unique<TempContent>();
  return *content_;
}

zv::SceneManager& TestWorld::scenes() {
  if (!scenes_) {
    scenes_ = &world_->AddSystem<zv::SceneManager>(*world_, zv::ContentFolder(content().root()));
    zv::ContentErrors errors;
    EXPECT_TRUE(scenes_->LoadProject(errors)) << Describe(errors);
  }
  return *scenes_;
}

zv::Scene* TestWorld::Build(const nlohmann::json& objects, zv::ContentErrors& errors,
                            const std::string& name) {
  return scenes().loader().BuildScene(name, {{"scene", name}, {"objects", objects}}, errors);
}

zv::Scene* TestWorld::Load(const nlohmann::json& objects, const std::string& name) {
  zv::ContentErrors errors;
  zv::Scene* scene = Build(objects, errors, name);
  EXPECT_NE(scene, nullptr) << Describe(errors);
  if (scene) world_->ActivateScene(scene);
  return scene;
}

zv::GameObject* TestWorld::Find(const std::string& path) const {
  zv::GameObject* found = nullptr;
  world_->ForEachScene([&](const zv::Scene& s) {
    if (!found) found = s.FindPath(path);
  });
  return found;
}

std::string Describe(const zv::ContentErrors& errors) {
  std::string out;
  for (const auto& e : errors) out += e.ToString() + "\n";
  return out;
}

}  // namespace zvtest
