/*
 * Turns timeline data into live tracks and runs them. The constructor reads each track's and
 * clip's fields, copies clip templates into behaviours, creates the mixer and picks the binding.
 * Start then opens the tracks, Evaluate refreshes the weights and local times the mixers work
 * from, FireMarkers delivers the markers passed, and Stop closes what Start opened. The graph
 * shares ownership of the timeline because its tracks point into it.
 */
#include "platform/sequencer/CutsceneGraph.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registry.h"
#include "platform/reflect/RereadContext.h"
#include "platform/sequencer/CutsceneBindings.h"
#include "platform/sequencer/TrackKind.h"

namespace zv {
namespace {

// Reading clip fields for a director: references resolve at once in its scene; assets come from
// those the timeline kept when it was read.
class DirectorReadContext : public RereadContext {
 public:
  // The report function is held by reference, so this context must not outlive the constructor
  // call it serves.
  DirectorReadContext(const TimelineAsset& timeline, Scene* scene,
                      const CutsceneGraph::Report& report)
      : RereadContext(timeline.assets), scene_(scene), report_(report) {}
  void Error(const std::string& path, const std::string& message) override {
    report_(path, message);
  }
  void ResolveRef(const std::string& path, const std::string& refPath, const std::string& component,
                  RefPicker pick, std::function<void(Object*)> assign) override {
    GameObject* named = scene_ ? scene_->FindPath(refPath) : nullptr;
    if (!named) {
      Error(path + "/ref", "\"" + refPath + "\" names no object in the scene " +
                               (scene_ ? "\"" + scene_->name() + "\"" : "(none)") +
                               " of the cut-scene player");
      return;
    }
    std::string wanted;
    // On failure pick describes what it needed in wanted, and the field keeps the value it had.
    if (Object* picked = pick(named, component, wanted)) {
      assign(picked);
    } else {
      Error(path, "expected " + wanted);
    }
  }

 private:
  Scene* scene_;
  const CutsceneGraph::Report& report_;
};

}  // namespace

CutsceneGraph::CutsceneGraph(std::shared_ptr<const TimelineAsset> timeline,
                             const CutsceneBindings& bindings, Scene* scene,
                             CutscenePlayer* director, const Report& report)
    : timeline_(std::move(timeline)), director_(director) {
  DirectorReadContext ctx(*timeline_, scene, report);
  tracks_.resize(timeline_->tracks.size());
  for (size_t i = 0; i < tracks_.size(); ++i) {
    Track& t = tracks_[i];
    t.data = &timeline_->tracks[i];
    const TrackKind& kind = *t.data->kind;
    t.asset = kind.createTrack();
    kind.trackFields.ReadFields(kind.trackSelf(t.asset.get()), t.data->fields, ctx, t.data->path);
    for (const ClipData& clip : t.data->clips) {
      auto c = kind.createClip();
      // The fields must be read before CreatePlayable copies the template; a reference resolved
      // after that would reach the template but not the behaviour.
      kind.clipFields.ReadFields(c->TemplateFields(), clip.fields, ctx, clip.path);
      t.behaviours.push_back(c->CreatePlayable());
      t.clips.push_back(std::move(c));
      // The input holds raw pointers. They stay valid because the clip data belongs to the shared
      // timeline and each behaviour is a heap object that does not move when the vectors grow.
      t.inputs.push_back({&clip, t.behaviours.back().get(), 0.0f, 0.0});
    }
    t.mixer = t.asset->CreateTrackMixer(static_cast<int>(t.clips.size()));
    Bind(t, bindings, report);
  }
}

CutsceneGraph::~CutsceneGraph() {
  Stop();
}

void CutsceneGraph::Bind(Track& track, const CutsceneBindings& bindings, const Report& report) {
  const TrackKind& kind = *track.data->kind;
  Object* bound = bindings.Find(track.data->name);
  if (!bound || !kind.pickBinding) return;
  GameObject* object = dynamic_cast<GameObject*>(bound);
  std::string component;
  // A bound component is reduced to its object plus its registered type name, so pickBinding gets
  // the same form of request whether an object or a component was bound.
  if (auto* c = dynamic_cast<Component*>(bound)) {
    object = c->gameObject();
    if (const TypeInfo* type = Registry::Get().TypeOf(*c)) component = type->name;
  }
  if (!object) return;
  std::string wanted;
  Object* picked = kind.pickBinding(object, component, wanted);
  if (!picked) {
    report(track.data->path, "the output \"" + track.data->name + "\" is bound to " +
                                 FormatObject(bound) + "; a " + kind.name + " track needs " +
                                 wanted);
    return;
  }
  track.binding = picked;
}

Object* CutsceneGraph::BindingOf(const std::string& output) const {
  for (const Track& t : tracks_) {
    if (t.data->name == output) return t.binding.Get();
  }
  return nullptr;
}

void CutsceneGraph::Start() {
  if (started_) return;
  started_ = true;
  for (Track& t : tracks_) {
    for (auto& b : t.behaviours) b->OnGraphStart();
    t.mixer->OnGraphStart(t.binding.Get());
  }
}

void CutsceneGraph::Evaluate(double time, double delta, bool playing) {
  const bool atEnd = time >= timeline_->duration;
  for (Track& t : tracks_) {
    if (t.data->muted) continue;
    for (MixerInput& in : t.inputs) {
      in.weight = in.clip->WeightAt(time, atEnd);
      // For a clip starting at 2 and lasting 3, times 1, 4 and 6 give local times 0, 2 and 3.
      // Local time stays in range outside the clip too, so only the weight tells whether the clip
      // is active.
      in.localTime = std::clamp(time - in.clip->start, 0.0, in.clip->duration);
    }
    MixerFrame frame{t.inputs, time, delta, playing, director_};
    t.mixer->ProcessFrame(frame, t.binding.Get());
  }
}

void CutsceneGraph::FireMarkers(double from, double to) {
  // Also covers a playhead that stood still or moved back: nothing fires.
  if (!(to > from)) return;
  // Across tracks by time; a handler may do anything, so indices are re-read each step.
  double after = from;
  while (true) {
    const MarkerData* next = nullptr;
    for (const Track& t : tracks_) {
      if (t.data->muted) continue;
      for (const MarkerData& m : t.data->markers) {
        // The strict comparison with after makes each round move forward. From 0.9 to 1.5 with
        // markers at 1.0, 1.0 and 1.5, the first round fires both at 1.0, the second fires 1.5 and
        // the third finds none.
        if (m.time > after && m.time <= to && (!next || m.time < next->time)) next = &m;
      }
    }
    if (!next) return;
    // Markers of one time all fire, in track order.
    const double at = next->time;
    for (Track& t : tracks_) {
      if (t.data->muted) continue;
      for (const MarkerData& m : t.data->markers) {
        if (m.time == at) t.mixer->OnMarker(m, t.binding.Get());
      }
    }
    after = at;
  }
}

void CutsceneGraph::Stop() {
  if (!started_) return;
  // Cleared before the hooks run, so a nested call or the destructor does not stop the tracks
  // twice. Mixers stop before their behaviours, the reverse of Start.
  started_ = false;
  for (Track& t : tracks_) {
    t.mixer->OnGraphStop(t.binding.Get());
    for (auto& b : t.behaviours) b->OnGraphStop();
  }
}

}  // namespace zv
