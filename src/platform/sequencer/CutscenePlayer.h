#pragma once
// CutscenePlayer: the director that plays a timeline asset on its object. Content:
//   { "type": "CutscenePlayer", "asset": { "asset": "timelines/Intro.timeline.json" },
//     "playOnAwake": false, "bindings": { "Board": { "ref": "Classroom/Board" } },
//     "timeUpdateMode": "GameTime", "wrapMode": "None" }
//
// Decisions, in one place:
//   - Play builds the graph when there is none (outputs bound by name from `bindings`, clip
//     references resolved in the director's scene), starts it and evaluates the current time at
//     once, so the first frame's activations and camera are in place when Play returns. Play
//     while paused resumes; while playing it does nothing.
//   - Playing directors advance after the per-frame updates and before the animators (world phase
//     8): by the frame's scaled delta (GameTime) or its real delta (UnscaledGameTime). With the
//     wrap mode None, the frame that reaches the duration evaluates the final frame (clips that
//     end there count as at their last instant), then stops.
//   - Stop stops and destroys the graph (tracks restore what they promised: activations after
//     playback, the time scale, materials) and rewinds to 0. Deactivating or destroying the
//     director's object stops it too. A Stop asked for while the director is evaluating (a
//     signal, an activation that switches its own object off) happens right after that frame.
//   - Markers fire once when the playhead passes them: every evaluation fires those after the
//     last evaluated time, up to and including the new one. Setting `time` forward fires the
//     markers it jumps over at the next evaluation, once; setting it back fires nothing, and
//     markers after the new time fire again when the playhead passes them again.
//   - Setting `time` does not evaluate; the next frame (playing) or Evaluate shows it. It is
//     clamped to [0, duration].
//   - Pause holds the last evaluated frame; the graph stays.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/reflect/ReadContext.h"
#include "platform/sequencer/CutsceneBindings.h"
#include "platform/sequencer/CutsceneGraph.h"
#include "platform/sequencer/TimelineAsset.h"

namespace zv {

enum class DirectorUpdateMode { GameTime = 0, UnscaledGameTime = 1 };
enum class DirectorWrapMode { None = 0 };
enum class PlayState { Stopped = 0, Playing = 1, Paused = 2 };

class CutscenePlayer : public Behaviour {
 public:
  // The timeline it plays; changing it while a graph exists takes effect after the next Stop.
  std::shared_ptr<const TimelineAsset> asset;
  // Whether it starts playing when it becomes enabled.
  bool playOnAwake = false;
  // The scene objects its timeline's outputs drive, by output name.
  CutsceneBindings bindings;
  // Which clock advances it.
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
  // What it does at the end: None stops.
  DirectorWrapMode wrapMode = DirectorWrapMode::None;

  ~CutscenePlayer() override;

  // Starts (or resumes) playing.
  void Play();
  // Holds playback where it is.
  void Pause();
  // Carries on after Pause.
  void Resume();
  // Stops, restores what the tracks changed and rewinds.
  void Stop();
  // Evaluates the current time once (building the graph if needed) without advancing.
  void Evaluate();

  // The playhead in seconds.
  [[nodiscard]] double time() const { return time_; }
  // Moves the playhead [Limits: 0 <= value <= duration; clamped].
  void SetTime(double value);
  // The timeline's length in seconds; 0 without one.
  [[nodiscard]] double duration() const;
  [[nodiscard]] PlayState state() const { return state_; }
  // Binds an output to an object or component (nullptr unbinds it); the next graph uses it.
  void SetGenericBinding(const std::string& output, Object* target);
  // What the current graph bound an output to, or nullptr.
  [[nodiscard]] Object* GetGenericBinding(const std::string& output) const;

  // Content check: the timeline against this director's scene (references that name nothing,
  // outputs bound to the wrong kind of object), each an error naming the timeline's JSON path.
  void CheckContent(ReadContext& ctx, const std::string& path) const;

  // The sequencer system: one frame of `realDelta` / `scaledDelta` seconds.
  void Advance(double scaledDelta, double realDelta);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool EnsureGraph();
  void EvaluateNow(bool playing);
  void StopNow();

  std::unique_ptr<CutsceneGraph> graph_;
  PlayState state_ = PlayState::Stopped;
  double time_ = 0;
  double lastEvaluated_ = -1;  // markers after it fire at the next evaluation
  bool evaluating_ = false;
  bool stopAfterEvaluation_ = false;
};

}  // namespace zv
