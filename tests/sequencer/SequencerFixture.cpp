/*
 * Registers a track kind that writes what its mixer is told to a log keyed by the bound object's
 * name, and builds the scenes that drive it. Spawn writes a timeline asset first and then loads a
 * scene whose "Director" refers to it. The log is static and outlives a test, so the fixture
 * clears it in SetUp.
 */
#include "sequencer/SequencerFixture.h"

#include <map>

#include "platform/engine/GameObject.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequencer/TrackKind.h"

namespace zvtest {
namespace {

// Built on first use. References to map entries stay valid while others are added, until Clear.
std::map<std::string, ProbeLog>& Logs() {
  static std::map<std::string, ProbeLog> logs;
  return logs;
}

struct ProbeBehaviour : zv::ClipBehaviour {
  std::string label;
};

class ProbeMixer : public zv::TrackMixer {
 public:
  void OnGraphStart(zv::Object* binding) override {
    if (auto* o = dynamic_cast<zv::GameObject*>(binding)) ProbeLog::Of(o->name).starts++;
  }
  void ProcessFrame(const zv::MixerFrame& frame, zv::Object* binding) override {
    auto* o = dynamic_cast<zv::GameObject*>(binding);
    // An unbound output leaves no trace, which tests use to tell that it did nothing.
    if (!o) return;
    ProbeFrame f{frame.time, frame.playing, {}};
    for (const auto& in : frame.inputs) f.weights.push_back(in.weight);
    ProbeLog::Of(o->name).frames.push_back(f);
  }
  void OnGraphStop(zv::Object* binding) override {
    if (auto* o = dynamic_cast<zv::GameObject*>(binding)) ProbeLog::Of(o->name).stops++;
  }
};

class ProbeTrack : public zv::TrackAsset {
 public:
  using Behaviour = ProbeBehaviour;
  using Binding = zv::GameObject;
  [[nodiscard]] std::unique_ptr<zv::TrackMixer> CreateTrackMixer(int) const override {
    return std::make_unique<ProbeMixer>();
  }
};

// The label is read with a type check, so a clip whose label is a number is a load error.
ZV_REGISTER_TRACK_KIND(ProbeTrack, "TestProbe", field("label", &ProbeBehaviour::label));

}  // namespace

ProbeLog& ProbeLog::Of(const std::string& object) {
  // Creates an empty entry for an unknown name, so asking about an object that was never recorded
  // gives zero counts.
  return Logs()[object];
}

void ProbeLog::Clear() {
  Logs().clear();
}

void SequencerFixture::WriteTimeline(const nlohmann::json& doc, const std::string& name) {
  nlohmann::json d = doc;
  d["type"] = "Timeline";
  tw.content().Asset("timelines/" + name + ".timeline.json", d);
}

zv::CutscenePlayer* SequencerFixture::Spawn(const nlohmann::json& timeline,
                                            const nlohmann::json& fields,
                                            const nlohmann::json& others) {
  WriteTimeline(timeline);
  nlohmann::json director = {{"type", "CutscenePlayer"},
                             {"asset", {{"asset", "timelines/T.timeline.json"}}}};
  // Applied last, so a test can also replace the default asset. A null value, the default, has no
  // items.
  for (const auto& [k, v] : fields.items()) director[k] = v;
  nlohmann::json objects = others;
  objects.push_back({{"name", "Director"}, {"components", {director}}});
  tw.Load(objects);
  return tw.Get<zv::CutscenePlayer>("Director");
}

zv::ContentErrors SequencerFixture::LoadErrors(const nlohmann::json& doc) {
  WriteTimeline(doc, "Bad");
  zv::ContentErrors errors;
  // The asset itself is dropped; just the errors matter here.
  tw.scenes().assets().Load("timelines/Bad.timeline.json", tw->project(), errors);
  return errors;
}

}  // namespace zvtest
