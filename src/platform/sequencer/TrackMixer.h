#pragma once
// TrackMixer: one per track of a playing cut-scene. Every evaluated frame it reads each clip's
// weight (0 where the clip is inactive, 1 inside it, between where clips cross-fade or a clip eases
// in or out) and writes the result into the track's binding. It lives as long as the director's
// graph: made when the graph is built, started, fed every frame, stopped and destroyed.

#include <span>

namespace zv {

class ClipBehaviour;
class CutscenePlayer;
class Object;
struct ClipData;
struct MarkerData;

// One input of a mixer: a clip, its behaviour and where the playhead is in it.
struct MixerInput {
  const ClipData* clip = nullptr;
  ClipBehaviour* behaviour = nullptr;
  float weight = 0.0f;
  double localTime = 0.0;  // seconds since the clip's start, clamped to its length
};

// What a mixer gets every evaluated frame.
struct MixerFrame {
  std::span<const MixerInput> inputs;
  double time = 0.0;       // the director's time
  double deltaTime = 0.0;  // how far the director moved since the last evaluation (0 when jumped)
  bool playing = false;    // false for a manual Evaluate while paused or stopped
  CutscenePlayer* director = nullptr;
};

class TrackMixer {
 public:
  virtual ~TrackMixer() = default;
  // The graph starts; `binding` is the track's bound object or component (nullptr when unbound).
  virtual void OnGraphStart(Object* binding) {}
  // One evaluated frame.
  virtual void ProcessFrame(const MixerFrame& frame, Object* binding) = 0;
  // The playhead passed one of the track's markers.
  virtual void OnMarker(const MarkerData& marker, Object* binding) {}
  // The graph stops (the director stopped, played to its end or is destroyed).
  virtual void OnGraphStop(Object* binding) {}
};

}  // namespace zv
