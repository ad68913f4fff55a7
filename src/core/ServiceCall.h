#pragma once
// The game's one guard for calls into its services (ads, analytics): a missing service or a
// call that throws is logged by the caller's `failed`, and the game goes on.

#include <utility>

#include "platform/engine/Ref.h"

namespace game {

// Calls `call(service)` on Service's live instance; `failed()` runs instead when there is none
// or the call throws.
template <class Service, class Call, class Failed>
void CallService(Call&& call, Failed&& failed) {
  try {
    zv::Ref<Service> service = Service::Instance();
    if (!service) {
      failed();
      return;
    }
    std::forward<Call>(call)(*service);
  } catch (...) {  // a service that fails must not stop the game: logged instead
    failed();
  }
}

}  // namespace game
