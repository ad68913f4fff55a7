/*
 * Moves a playhead over a timeline and keeps the graph that shows it. Play and Evaluate build the
 * graph on demand, Advance moves the time, and all three go through EvaluateNow, which evaluates
 * the tracks, then fires markers, then carries out a postponed stop. StopNow takes the graph apart
 * and rewinds. The evaluating_ flag keeps handlers from re-entering a frame or destroying the
 * graph under it.
 */
#include "platform/sequencer/CutscenePlayer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "platform/sequencer/SequencerSystem.h"

namespace zv {

CutscenePlayer::~CutscenePlayer() {
  // The graph's stop restores scene state; by now the scene may be half gone, so it only goes.
  if (graph_) graph_.reset();
}

double CutscenePlayer::duration() const {
  return asset ? asset->duration : 0.0;
}

void CutscenePlayer::SetTime(double value) {
  // Without a timeline the duration is 0, so any value becomes 0.
  time_ = std::clamp(value, 0.0, duration());
}

bool CutscenePlayer::EnsureGraph() {
  if (graph_) return true;
  if (!asset) {
    log::Warning("Cut-scene player " + gameObject()->Path() + " has no timeline to play");
    return false;
  }
  const std::string where = gameObject()->Path();
  const std::string file = "assets/" + asset->path;
  CutsceneGraph::Report report = [&](const std::string& path, const std::string& message) {
    log::Warning("Cut-scene player " + where + ": " + file + ": " + path + ": " + message);
  };
  graph_ = std::make_unique<CutsceneGraph>(asset, bindings, gameObject()->scene(), this, report);
  graph_->Start();
  // Starting below zero lets a marker at time 0 fire, since FireMarkers leaves out its lower
  // bound.
  lastEvaluated_ = -1;
  return true;
}

void CutscenePlayer::EvaluateNow(bool playing) {
  if (!graph_) return;
  evaluating_ = true;
  // Going from 2.0 to 2.5 gives 0.5, and jumping back to 1.0 gives 0. The max keeps the starting
  // -1 from adding a second to the first frame.
  const double delta = time_ > lastEvaluated_ ? time_ - std::max(lastEvaluated_, 0.0) : 0.0;
  graph_->Evaluate(time_, delta, playing);
  // A stop asked for by a track during Evaluate skips this frame's markers.
  if (!stopAfterEvaluation_ && graph_) graph_->FireMarkers(lastEvaluated_, time_);
  lastEvaluated_ = time_;
  evaluating_ = false;
  if (stopAfterEvaluation_) {
    stopAfterEvaluation_ = false;
    StopNow();
  }
}

void CutscenePlayer::Play() {
  if (state_ == PlayState::Playing) return;
  if (state_ == PlayState::Paused) {
    Resume();
    return;
  }
  if (!gameObject()->activeInHierarchy()) {
    log::Warning("Cut-scene player " + gameObject()->Path() + " cannot play while inactive");
    return;
  }
  if (!EnsureGraph()) return;
  // Set and registered before the first evaluation, so that a stop asked for during it finds the
  // player registered and can undo both.
  state_ = PlayState::Playing;
  SequencerSystem::Of(world()).Add(this);
  EvaluateNow(true);
}

void CutscenePlayer::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void CutscenePlayer::Resume() {
  if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void CutscenePlayer::Stop() {
  if (evaluating_) {
    stopAfterEvaluation_ = true;
    return;
  }
  StopNow();
}

void CutscenePlayer::StopNow() {
  // A graph built by Evaluate alone also counts, as it was started although the state is still
  // Stopped. A nested call finds no graph and a Stopped state, and returns early.
  const bool had = graph_ != nullptr || state_ != PlayState::Stopped;
  state_ = PlayState::Stopped;
  time_ = 0;
  lastEvaluated_ = -1;
  if (!had) return;
  if (World* w = World::TryCurrent()) {
    if (auto* s = w->GetSystem<SequencerSystem>()) s->Remove(this);
  }
  // Moved out first: the tracks' stop may deactivate this object, which asks to stop again.
  std::unique_ptr<CutsceneGraph> graph = std::move(graph_);
  if (graph) graph->Stop();
}

void CutscenePlayer::Evaluate() {
  if (evaluating_ || !EnsureGraph()) return;
  // While paused or stopped the mixers see playing as false, so the audio mixer, for one, starts
  // no clip.
  EvaluateNow(state_ == PlayState::Playing);
}

void CutscenePlayer::Advance(double scaledDelta, double realDelta) {
  if (state_ != PlayState::Playing || evaluating_) return;
  const double step =
      timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? realDelta : scaledDelta;
  time_ = std::min(time_ + step, duration());
  // Taken before evaluating, because a stop inside EvaluateNow rewinds time_ to 0. At 9.99 with a
  // step of 0.02 and a duration of 10, the time is held at exactly 10 and this is true.
  const bool ended = time_ >= duration();
  EvaluateNow(true);
  // A handler may have stopped or paused the player during the last frame; then it is left as it
  // is.
  if (ended && state_ == PlayState::Playing) StopNow();
}

void CutscenePlayer::SetGenericBinding(const std::string& output, Object* target) {
  bindings.Set(output, target);
}

Object* CutscenePlayer::GetGenericBinding(const std::string& output) const {
  // While a graph exists this gives the object its track picked, so a new SetGenericBinding does
  // not show here until the graph is rebuilt.
  return graph_ ? graph_->BindingOf(output) : bindings.Find(output);
}

void CutscenePlayer::CheckContent(ReadContext& ctx, const std::string& path) const {
  if (!asset) return;
  const std::string file = "assets/" + asset->path;
  CutsceneGraph::Report report = [&](const std::string& at, const std::string& message) {
    ctx.Error(path, file + " " + at + ": " + message);
  };
  // This graph is never started, so its destructor's Stop returns at once and no start or stop
  // hooks run.
  CutsceneGraph check(asset, bindings, gameObject()->scene(), nullptr, report);
}

void CutscenePlayer::OnEnable() {
  if (playOnAwake) Play();
}

void CutscenePlayer::OnDisable() {
  Stop();
}

void CutscenePlayer::OnDestroy() {
  Stop();
}

ZV_REGISTER_ENUM(DirectorUpdateMode, "DirectorUpdateMode",
                 {"GameTime", DirectorUpdateMode::GameTime},
                 {"UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime});
ZV_REGISTER_ENUM(DirectorWrapMode, "DirectorWrapMode", {"None", DirectorWrapMode::None});
ZV_REGISTER_ENUM(PlayState, "PlayState", {"Stopped", PlayState::Stopped},
                 {"Playing", PlayState::Playing}, {"Paused", PlayState::Paused});

ZV_REGISTER_COMPONENT(
    CutscenePlayer, "CutscenePlayer", field("asset", &CutscenePlayer::asset),
    field("playOnAwake", &CutscenePlayer::playOnAwake),
    field("bindings", &CutscenePlayer::bindings),
    field("timeUpdateMode", &CutscenePlayer::timeUpdateMode),
    field("wrapMode", &CutscenePlayer::wrapMode),
    property("time", &CutscenePlayer::time, &CutscenePlayer::SetTime),
    property("duration", &CutscenePlayer::duration), property("state", &CutscenePlayer::state),
    operation("Play", &CutscenePlayer::Play), operation("Pause", &CutscenePlayer::Pause),
    operation("Resume", &CutscenePlayer::Resume), operation("Stop", &CutscenePlayer::Stop),
    operation("Evaluate", &CutscenePlayer::Evaluate), content_check(&CutscenePlayer::CheckContent));

}  // namespace zv
