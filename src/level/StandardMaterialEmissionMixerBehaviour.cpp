/*
 * Adds up the emission colours of a cut-scene track's clips and writes the sum to one material
 * slot of the bound renderer. ProcessFrame does the one-time work first: it checks that the clips
 * agree on a slot, then swaps in a private copy of that material, and after that it only writes
 * colours. OnGraphStop undoes the swap. m_FirstFrameHappened tells whether copy_ and shared_ hold
 * anything, so a stop without a successful first frame touches nothing.
 */
#include "level/StandardMaterialEmissionMixerBehaviour.h"

#include "level/StandardMaterialEmissionBehaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/sequencer/ClipBehaviour.h"

namespace game {

void StandardMaterialEmissionMixerBehaviour::OnGraphStart(zv::Object*) {
  m_EmissionColorId = "_EmissionColor";
}

void StandardMaterialEmissionMixerBehaviour::CheckIndices(const zv::MixerFrame& frame) {
  if (frame.inputs.empty()) return;
  auto behaviour = [&](size_t i) {
    return static_cast<StandardMaterialEmissionBehaviour*>(frame.inputs[i].behaviour);
  };
  m_MaterialIndex = behaviour(0)->materialIndex;
  // A negative index fails even when the clips agree, which keeps it from reaching the cast to
  // size_t in FirstFrame.
  bool match = m_MaterialIndex >= 0;
  for (size_t i = 1; i < frame.inputs.size(); ++i) {
    match = match && behaviour(i)->materialIndex == m_MaterialIndex;
  }
  if (match) return;
  // Once cleared, this makes ProcessFrame return before FirstFrame, so the renderer keeps its own
  // list.
  m_IndicesMatch = false;
  for (size_t i = 0; i < frame.inputs.size(); ++i) behaviour(i)->materialIndicesMatch = false;
}

bool StandardMaterialEmissionMixerBehaviour::FirstFrame(zv::MeshRenderer& renderer) {
  const auto slot = static_cast<size_t>(m_MaterialIndex);
  if (slot >= renderer.materials.size() || !renderer.materials[slot]) {
    // Nothing there to copy: the track leaves the renderer alone.
    zv::log::Warning("Glow track: " + renderer.gameObject()->Path() + " has no material " +
                     std::to_string(m_MaterialIndex));
    m_IndicesMatch = false;
    return false;
  }
  // The list must be saved before the swap below, since OnGraphStop hands exactly this list back.
  shared_ = renderer.materials;
  copy_ = renderer.materials[slot]->Instantiate();
  m_TrackBindingMaterials = shared_;
  m_TrackBindingMaterials[slot] = copy_;
  renderer.materials = m_TrackBindingMaterials;
  m_DefaultColor = copy_->GetColor(m_EmissionColorId);
  m_FirstFrameHappened = true;
  return true;
}

void StandardMaterialEmissionMixerBehaviour::ProcessFrame(const zv::MixerFrame& frame,
                                                          zv::Object* binding) {
  auto* renderer = dynamic_cast<zv::MeshRenderer*>(binding);
  if (!renderer) return;
  m_TrackBinding = renderer;
  if (!m_FirstFrameHappened && m_IndicesMatch) CheckIndices(frame);
  if (!m_IndicesMatch || frame.inputs.empty()) return;
  if (!m_FirstFrameHappened && !FirstFrame(*renderer)) return;
  glm::vec4 color(0.0f);
  for (const zv::MixerInput& in : frame.inputs) {
    // Red (1,0,0,1) at weight 0.25 plus blue (0,0,1,1) at 0.75 gives (0.25,0,0.75,1).
    color += static_cast<const StandardMaterialEmissionBehaviour*>(in.behaviour)->color * in.weight;
  }
  copy_->SetColor(m_EmissionColorId, color);
}

void StandardMaterialEmissionMixerBehaviour::OnGraphStop(zv::Object*) {
  if (!m_FirstFrameHappened) return;
  copy_->SetColor(m_EmissionColorId, m_DefaultColor);
  // The renderer may have gone before the cut-scene stops; the copy is released either way.
  if (zv::MeshRenderer* renderer = m_TrackBinding.Get()) renderer->materials = shared_;
  copy_.reset();
  m_TrackBindingMaterials.clear();
  m_FirstFrameHappened = false;
}

}  // namespace game
