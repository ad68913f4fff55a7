// The glow track: the emission colour by the clips' weights on the renderer's own copy of one
// material, nothing between clips, the other materials kept, and everything given back at the stop.

#include "level/StandardMaterialEmissionTrack.h"

#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sequencer/CutscenePlayer.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using Json = nlohmann::json;

// A test calls Spawn once before anything else, since that is what fills renderer and shared. From
// then on the player is moved by hand with SetTime and Evaluate, so no test depends on how long a
// frame lasts.
class GlowTrack : public ::testing::Test {
 protected:
  // A board with materials/a and materials/b (own emission 0.1) glowing by `clips`.
  zv::CutscenePlayer* Spawn(const Json& clips) {
    for (const char* m : {"a", "b"}) {
      tw.content().Asset(std::string("materials/") + m + ".json",
                         {{"type", "Material"},
                          {"shader", "Standard"},
                          {"colors", {{"_EmissionColor", {0.1, 0.1, 0.1, 1}}}}});
    }
    // The track is named Glow because the Director's bindings look it up by that name; the two
    // strings must stay equal, or the clips would have no board to act on.
    tw.content().Asset(
        "timelines/G.timeline.json",
        {{"type", "Timeline"},
         {"duration", 10},
         {"tracks", {{{"name", "Glow"}, {"kind", "StandardMaterialEmission"}, {"clips", clips}}}}});
    tw.Load(
        {{{"name", "Board"},
          {"components",
           {{{"type", "MeshRenderer"},
             {"mesh", "cube"},
             {"materials", {{{"asset", "materials/a.json"}}, {{"asset", "materials/b.json"}}}}}}}},
         {{"name", "Director"},
          {"components",
           {{{"type", "CutscenePlayer"},
             {"asset", {{"asset", "timelines/G.timeline.json"}}},
             {"bindings", {{"Glow", {{"ref", "Board"}}}}}}}}}});
    renderer = tw.Get<zv::MeshRenderer>("Board");
    // This copies the vector of shared pointers, so later comparisons are by material identity: a
    // slot holding a copy differs from its entry here even when the colours are equal.
    shared = renderer->materials;
    return tw.Get<zv::CutscenePlayer>("Director");
  }
  // Evaluate applies the track at the time just set, so the colour read back belongs to t. The
  // slot is indexed without a check and must be 0 or 1, the two materials of the board.
  glm::vec4 EmissionAt(zv::CutscenePlayer* d, double t, size_t slot) {
    d->SetTime(t);
    d->Evaluate();
    return renderer->materials[slot]->GetColor("_EmissionColor");
  }
  static void ExpectColor(const glm::vec4& got, const glm::vec4& want) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << i;
  }

  zvtest::TestWorld tw;
  zv::MeshRenderer* renderer = nullptr;
  std::vector<std::shared_ptr<const zv::Material>> shared;
};

TEST_F(GlowTrack, GlowsByWeightOffBetweenClipsAndGivesTheMaterialsBack) {
  auto* d = Spawn({{{"start", 1},
                    {"duration", 2},
                    {"easeIn", 1},
                    {"materialIndex", 1},
                    {"color", {1, 0.5, 0, 1}}},
                   {{"start", 5}, {"duration", 2}, {"materialIndex", 1}, {"color", {0, 0, 1, 1}}}});
  // The first clip starts at 1 and eases in over 1 second, so at 1.25 its weight is 0.25. The
  // colour (1, 0.5, 0, 1) becomes (0.25, 0.125, 0, 0.25): alpha is weighted too.
  ExpectColor(EmissionAt(d, 1.25, 1), {0.25f, 0.125f, 0, 0.25f});
  EXPECT_TRUE(renderer->materials[1]->isInstance());
  EXPECT_EQ(renderer->materials[0], shared[0]) << "the other material stays shared";
  ExpectColor(EmissionAt(d, 4, 1), {0, 0, 0, 0});  // between clips: no glow, not the own 0.1
  // The second clip runs from 5 to 7 without easing, so at 6 it counts in full.
  ExpectColor(EmissionAt(d, 6, 1), {0, 0, 1, 1});
  ExpectColor(shared[1]->GetColor("_EmissionColor"), {0.1f, 0.1f, 0.1f, 1});
  d->Stop();
  EXPECT_EQ(renderer->materials, shared);
}

TEST_F(GlowTrack, ClipsNamingDifferentMaterialsLeaveTheRendererAlone) {
  auto* d = Spawn({{{"start", 0}, {"duration", 2}, {"materialIndex", 0}, {"color", {1, 1, 1, 1}}},
                   {{"start", 3}, {"duration", 2}, {"materialIndex", 1}, {"color", {1, 1, 1, 1}}}});
  // Time 1 lies in the clip for material 0 and time 4 in the clip for material 1, so both clips
  // get their turn before the materials are compared.
  EmissionAt(d, 1, 0);
  EmissionAt(d, 4, 1);
  EXPECT_EQ(renderer->materials, shared);
  d->Stop();
  EXPECT_EQ(renderer->materials, shared);
}

TEST_F(GlowTrack, AMaterialIndexTheRendererLacksDoesNothing) {
  // Index 5 is past the two slots of the board. EmissionAt is not used here, as reading slot 5
  // through it would run off the end of the vector.
  auto* d = Spawn({{{"start", 0}, {"duration", 2}, {"materialIndex", 5}, {"color", {1, 1, 1, 1}}}});
  d->SetTime(1);
  d->Evaluate();
  EXPECT_EQ(renderer->materials, shared);
}

}  // namespace
}  // namespace game
