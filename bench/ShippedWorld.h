#pragma once
// ShippedWorld: a world holding the shipped content, set up as the game's runner sets it up before
// its first scene: the project read, the services installed, a throw-away data folder and settings
// kept in memory. Log output to stdout is off, so benchmark tables stay readable.
//
//   bench::ShippedWorld game;
//   if (!game.ready()) return state.SkipWithError(game.problem().c_str());
//   game.scenes().LoadSceneNow("Classroom");

#include <string>

#include "app/TempFolder.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneManager.h"

namespace bench {

class ShippedWorld {
 public:
  ShippedWorld();
  ShippedWorld(const ShippedWorld&) = delete;
  ShippedWorld& operator=(const ShippedWorld&) = delete;

  // False when the content or the services did not load; problem() says why.
  [[nodiscard]] bool ready() const { return problem_.empty(); }
  [[nodiscard]] const std::string& problem() const { return problem_; }

  [[nodiscard]] zv::World& world() { return world_; }
  [[nodiscard]] zv::SceneManager& scenes() { return *scenes_; }

 private:
  app::TempFolder data_;
  zv::World world_;
  zv::SceneManager* scenes_ = nullptr;
  std::string problem_;
};

}  // namespace bench
