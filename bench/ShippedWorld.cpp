/*
 * Does all the setup in the constructor and keeps a failure as text in problem_, which ready()
 * tests.
 */
#include "ShippedWorld.h"

#include <sstream>

#include "app/RunOptions.h"
#include "app/ServiceSetup.h"
#include "platform/engine/Log.h"
#include "platform/scene/ContentFolder.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SettingsStore.h"

namespace bench {

// data_ is declared before world_, so the folder object outlives the world on destruction.
ShippedWorld::ShippedWorld() : data_("zelvora-bench-") {
  zv::log::SetStdoutEnabled(false);
  scenes_ = &world_.AddSystem<zv::SceneManager>(world_, zv::ContentFolder(ZV_CONTENT_DIR));
  zv::ContentErrors errors;
  app::RunOptions options;
  options.content = ZV_CONTENT_DIR;
  options.dataDir = data_.path();
  std::ostringstream err;
  // If LoadProject fails, Install is skipped and err stays empty.
  if (!scenes_->LoadProject(errors) || !app::ServiceSetup::Install(world_, options, err)) {
    // The fixed prefix keeps problem_ non-empty even when err and errors are both empty.
    problem_ = "the shipped content does not load: " + err.str() +
               (errors.empty() ? "" : errors.front().message);
    return;
  }
  zv::DataFolder::SetCurrent(world_, data_.path());
  world_.SetService<zv::SettingsStore>(zv::SettingsStore::InMemory());
}

}  // namespace bench
