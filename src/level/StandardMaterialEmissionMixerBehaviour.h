#pragma once
// The glow track's mixer: every evaluated frame the glowing material's emission colour is the sum
// of the clips' colours by their weights, with nothing of the material's own colour in between
// clips (the glow is off there). On its first frame it gives the renderer a copy of the material
// to change, in a list that keeps the renderer's other materials; when the cut-scene stops the
// copy gets its own colour back and goes, and the renderer has its shared materials again. Clips
// that name different materials switch the whole track off.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sequencer/TrackMixer.h"

namespace game {

class StandardMaterialEmissionMixerBehaviour : public zv::TrackMixer {
 public:
  zv::Ref<zv::MeshRenderer> m_TrackBinding;
  bool m_FirstFrameHappened = false;
  glm::vec4 m_DefaultColor{0.0f};  // the copied material's own emission colour
  int m_MaterialIndex = -1;
  bool m_IndicesMatch = true;
  std::vector<std::shared_ptr<const zv::Material>> m_TrackBindingMaterials;  // as the mixer set
  std::string m_EmissionColorId;  // the emission colour's property name, looked up at start

  void OnGraphStart(zv::Object* binding) override;
  void ProcessFrame(const zv::MixerFrame& frame, zv::Object* binding) override;
  void OnGraphStop(zv::Object* binding) override;

 private:
  void CheckIndices(const zv::MixerFrame& frame);
  bool FirstFrame(zv::MeshRenderer& renderer);

  std::shared_ptr<zv::Material> copy_;
  std::vector<std::shared_ptr<const zv::Material>> shared_;  // the renderer's list before
};

}  // namespace game
