/*
 * Passes clip destinations to the bound AIController as its target; any other binding is ignored.
 */
#include "level/AgentTargetControlMixerBehaviour.h"

#include "level/AIController.h"
#include "level/AgentTargetControlBehaviour.h"
#include "platform/navigation/NavAgent.h"

namespace game {

void AgentTargetControlMixerBehaviour::ProcessFrame(const zv::MixerFrame& frame,
                                                    zv::Object* binding) {
  auto* ai = dynamic_cast<AIController*>(binding);
  if (!ai) return;
  for (const zv::MixerInput& in : frame.inputs) {
    auto* b = static_cast<AgentTargetControlBehaviour*>(in.behaviour);
    // The threshold is strict, so two clips crossfading at exactly 0.5 each send nobody.
    if (in.weight <= 0.5f || b->destinationSet || !b->destination) continue;
    const zv::Ref<zv::NavAgent> agent = ai->agent();
    if (!agent || !agent->isOnNavMesh()) continue;
    // If several clips qualify in one frame, the last input's destination stands.
    ai->target = b->destination;
    b->destinationSet = true;
  }
}

}  // namespace game
