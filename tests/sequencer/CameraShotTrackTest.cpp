// The camera-shot track: each clip's camera is shown through the brain while the clip runs, the
// later of two overlapping shots over the earlier, and the brain's own choice comes back after.

#include <gtest/gtest.h>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "sequencer/SequencerFixture.h"

namespace {

using Json = nlohmann::json;

class CameraShotTrack : public zvtest::SequencerFixture {
 protected:
  zv::CutscenePlayer* SpawnShots() {
    Json cams = Json::array();
    for (const char* n : {"Wide", "Close", "Gameplay"}) {
      cams.push_back(
          {{"name", n},
           {"position", {0, 1, std::string(n) == "Close" ? -2 : -8}},
           {"components",
            {{{"type", "VirtualCamera"}, {"priority", std::string(n) == "Gameplay" ? 15 : 0}}}}});
    }
    Json timeline = {
        {"duration", 8},
        {"tracks",
         {{{"name", "Camera"},
           {"kind", "CameraShot"},
           {"clips",
            {{{"start", 0}, {"duration", 4}, {"camera", {{"ref", "Cams/Wide"}}}},
             {{"start", 3}, {"duration", 3}, {"camera", {{"ref", "Cams/Close"}}}}}}}}}};
    Json others = {{{"name", "Main"},
                    {"components",
                     {{{"type", "Camera"}},
                      {{"type", "CameraBrain"},
                       {"updateMethod", "LateUpdate"},
                       {"defaultBlend", {{"style", "Cut"}, {"time", 0}}}}}}},
                   {{"name", "Cams"}, {"children", cams}}};
    return Spawn(timeline, {{"bindings", {{"Camera", {{"ref", "Main"}}}}}}, others);
  }
  [[nodiscard]] std::string Shown() const {
    auto* cam = tw.Get<zv::CameraBrain>("Main")->activeCamera();
    return cam ? cam->gameObject()->name : "none";
  }
};

TEST_F(CameraShotTrack, ShotsFollowTheClipsAndTheBrainsChoiceComesBack) {
  auto* d = SpawnShots();
  tw.Frames(2);
  EXPECT_EQ(Shown(), "Gameplay");
  d->Play();
  tw.Seconds(1);
  EXPECT_EQ(Shown(), "Wide");
  tw.Seconds(2.5);  // 3.5 s: halfway through the cross-fade, Close over Wide
  EXPECT_EQ(Shown(), "Close");
  tw.Seconds(3);  // 6.5 s: no shot
  EXPECT_EQ(Shown(), "Gameplay");
  d->SetTime(1);
  tw.Frames(2);
  EXPECT_EQ(Shown(), "Wide");
  d->Stop();
  tw.Frames(2);
  EXPECT_EQ(Shown(), "Gameplay");
}

}  // namespace
