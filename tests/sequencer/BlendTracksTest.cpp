// The sample tracks that blend a property by the clips' weights (light, fade cover, text label):
// the rest of the weight stays on the property's own value, which comes back at the stop.

#include <gtest/gtest.h>

#include "platform/render/Light.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sequencer/SequencerFixture.h"

namespace {

using Json = nlohmann::json;

class BlendTracks : public zvtest::SequencerFixture {
 protected:
  // One clip of `kind` on 0..2 s easing in over 1 s with `fields`, bound to "Target".
  zv::CutscenePlayer* SpawnOne(const char* kind, const Json& fields, const Json& target) {
    Json clip = {{"start", 0}, {"duration", 2}, {"easeIn", 1}};
    for (const auto& [k, v] : fields.items()) clip[k] = v;
    return Spawn(
        {{"duration", 3}, {"tracks", {{{"name", "T"}, {"kind", kind}, {"clips", {clip}}}}}},
        {{"bindings", {{"T", {{"ref", "Target"}}}}}},
        {{{"name", "Target"}, {"components", {target}}}});
  }
  void At(zv::CutscenePlayer* d, double t) {
    d->SetTime(t);
    d->Evaluate();
  }
};

TEST_F(BlendTracks, LightColourAndIntensityBlendOverTheLightsOwn) {
  auto* d = SpawnOne("LightTrack", {{"color", {1, 0, 0, 1}}, {"intensity", 3}},
                     {{"type", "Light"}, {"color", {0, 0, 1, 1}}, {"intensity", 1}});
  auto* light = tw.Get<zv::Light>("Target");
  At(d, 0.25);
  EXPECT_NEAR(light->intensity, 1.5f, 1e-5);
  EXPECT_NEAR(light->color.x, 0.25f, 1e-5);
  EXPECT_NEAR(light->color.z, 0.75f, 1e-5);
  At(d, 1.5);
  EXPECT_NEAR(light->intensity, 3.0f, 1e-5);
  At(d, 2.5);  // after the clip: the light's own values
  EXPECT_NEAR(light->intensity, 1.0f, 1e-5);
  At(d, 1.5);
  d->Stop();
  EXPECT_NEAR(light->intensity, 1.0f, 1e-5);
  EXPECT_EQ(light->color, glm::vec4(0, 0, 1, 1));
}

TEST_F(BlendTracks, AFadeCoverTakesTheClipsColourAndGivesItsOwnBack) {
  auto* d = SpawnOne("FadeTrack", {{"color", {0, 0, 0, 1}}},
                     {{"type", "Image"}, {"color", {0, 0, 0, 0}}});
  auto* image = tw.Get<zv::Image>("Target");
  At(d, 0.5);
  EXPECT_NEAR(image->color.w, 0.5f, 1e-5);
  d->Stop();
  EXPECT_EQ(image->color.w, 0.0f);
}

TEST_F(BlendTracks, ALabelShowsTheHeaviestClipsTextAndBlendsItsSize) {
  auto* d = SpawnOne("TextTrack", {{"text", "Monday"}, {"fontSize", 30}},
                     {{"type", "Text"}, {"text", "Title"}, {"fontSize", 10}});
  auto* label = tw.Get<zv::Text>("Target");
  At(d, 0.5);
  EXPECT_EQ(label->text, "Monday");
  EXPECT_EQ(label->fontSize, 20);
  At(d, 2.5);
  EXPECT_EQ(label->text, "Title");
  EXPECT_EQ(label->fontSize, 10);
  At(d, 1.0);
  d->Stop();
  EXPECT_EQ(label->text, "Title");
}

}  // namespace
