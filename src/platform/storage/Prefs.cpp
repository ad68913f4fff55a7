/*
 * Looks the store up through the current world on every call, so a change of current world takes
 * effect at once.
 */
#include "platform/storage/Prefs.h"

#include "platform/engine/World.h"
#include "platform/storage/SettingsStore.h"

namespace zv {

SettingsStore& Prefs::Store() {
  World& world = World::Current();
  SettingsStore* store = world.GetService<SettingsStore>();
  if (!store) {
    world.SetService<SettingsStore>(SettingsStore::InMemory());
    // Fetched back because SetService took over the new store.
    store = world.GetService<SettingsStore>();
  }
  return *store;
}

int Prefs::GetInt(std::string_view key) {
  return Store().GetInt(key);
}

void Prefs::SetInt(std::string_view key, int value) {
  Store().SetInt(key, value);
}

}  // namespace zv
