#pragma once
// CutsceneGraph: what a director builds from its timeline to play it: per track its binding (the
// output bound by name from the director's bindings, picked as the kind needs it), its clips with
// their scene references resolved in the director's scene, one behaviour per clip and the track's
// mixer. Building never fails: a problem (an output bound to the wrong kind of object, a
// reference that names nothing) goes to `report` and leaves that part unbound.
//
// Evaluating one frame weighs every clip at the playhead into a buffer made at build time, so a
// frame allocates nothing; muted tracks are skipped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/sequencer/ClipAsset.h"
#include "platform/sequencer/TimelineAsset.h"
#include "platform/sequencer/TrackAsset.h"
#include "platform/sequencer/TrackMixer.h"

namespace zv {

class CutsceneBindings;
class CutscenePlayer;
class Scene;

class CutsceneGraph {
 public:
  // One problem found while building: the JSON path inside the timeline and what was expected.
  using Report = std::function<void(const std::string& path, const std::string& message)>;

  // Builds the graph of `timeline` for `director` (may be nullptr when only checking), binding
  // outputs from `bindings` and resolving clip references in `scene`.
  CutsceneGraph(std::shared_ptr<const TimelineAsset> timeline, const CutsceneBindings& bindings,
                Scene* scene, CutscenePlayer* director, const Report& report);
  ~CutsceneGraph();
  CutsceneGraph(const CutsceneGraph&) = delete;
  CutsceneGraph& operator=(const CutsceneGraph&) = delete;

  // Graph start: every mixer and behaviour, in track order.
  void Start();
  // One frame at timeline time `time`, `delta` seconds after the last evaluated one.
  void Evaluate(double time, double delta, bool playing);
  // Markers with from < time <= to, in time order across tracks of one time in track order.
  void FireMarkers(double from, double to);
  // Graph stop: every mixer and behaviour, in track order.
  void Stop();
  // The bound object of a track, or nullptr.
  [[nodiscard]] Object* BindingOf(const std::string& output) const;
  [[nodiscard]] const TimelineAsset& timeline() const { return *timeline_; }

 private:
  struct Track {
    const TrackData* data = nullptr;
    std::unique_ptr<TrackAsset> asset;
    std::vector<std::unique_ptr<ClipAsset>> clips;
    std::vector<std::unique_ptr<ClipBehaviour>> behaviours;
    std::unique_ptr<TrackMixer> mixer;
    Ref<Object> binding;
    std::vector<MixerInput> inputs;
  };

  void Bind(Track& track, const CutsceneBindings& bindings, const Report& report);

  std::shared_ptr<const TimelineAsset> timeline_;
  CutscenePlayer* director_;
  std::vector<Track> tracks_;
  bool started_ = false;
};

}  // namespace zv
