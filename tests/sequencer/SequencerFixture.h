#pragma once
// SequencerFixture: a test world with helpers to write timeline assets and load a director.
// The "TestProbe" track kind (bound to a GameObject) records, per evaluated frame, the director's
// time and each clip's weight, and counts graph starts and stops; its clips carry a `label`.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/sequencer/CutscenePlayer.h"
#include "support/TestWorld.h"

namespace zvtest {

struct ProbeFrame {
  double time = 0;
  bool playing = false;
  std::vector<float> weights;
};

// What the probe track saw, by bound object name.
struct ProbeLog {
  std::vector<ProbeFrame> frames;
  int starts = 0;
  int stops = 0;
  static ProbeLog& Of(const std::string& object);
  static void Clear();
};

class SequencerFixture : public ::testing::Test {
 protected:
  // Writes `doc` (with "type": "Timeline" added) as assets/timelines/<name>.timeline.json.
  void WriteTimeline(const nlohmann::json& doc, const std::string& name = "T");
  // Writes the timeline and loads a scene with "Director" playing it with `fields` (bindings...),
  // beside `others` objects.
  zv::CutscenePlayer* Spawn(const nlohmann::json& timeline, const nlohmann::json& fields = {},
                            const nlohmann::json& others = nlohmann::json::array());
  // The errors reading assets/timelines/<name>.timeline.json gives.
  zv::ContentErrors LoadErrors(const nlohmann::json& doc);

  void SetUp() override { ProbeLog::Clear(); }

  TestWorld tw;
  zv::LogCapture log;
};

}  // namespace zvtest
