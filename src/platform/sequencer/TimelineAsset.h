#pragma once
// TimelineAsset: a cut-scene, an asset of kind "Timeline" (content/assets/...timeline.json):
//   { "type": "Timeline", "duration": 12,
//     "tracks": [ { "name": "Board", "kind": "Activation", "postPlayback": "Inactive",
//                   "clips": [ { "start": 2, "duration": 10, "easeIn": 0.5 } ] },
//                 { "name": "Signals", "kind": "Signal",
//                   "markers": [ { "time": 3.5, "signal": "StartGrading" } ] } ] }
//
// A track's name is the output a director binds; its kind is a registered track kind
// (TrackKind.h), whose fields its clips, markers and the track itself may carry. Reading checks
// every field against its kind; scene references in clip fields are kept as written and resolved
// in the director's scene when it builds its graph, since an asset belongs to no scene.
//
// Weights, in one place: a clip's weight is 1 inside [start, start + duration), 0 outside, and
// ramps linearly over its easeIn after its start and its easeOut before its end. Where two clips
// of one track overlap, the earlier fades out and the later fades in over the overlap (these
// ramps replace the authored eases there), so the two weights add up to 1. When the playhead
// stands at the timeline's very end, clips ending there count as at their last instant.
// `duration` defaults to the end of the last clip or marker.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect/Asset.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/ReadContext.h"

namespace zv {

struct TrackKind;

struct ClipData {
  double start = 0;
  double duration = 0;
  double easeIn = 0;
  double easeOut = 0;
  // Cross-fade ramps with the neighbouring clips (0: none); they take the place of the eases.
  double blendIn = 0;
  double blendOut = 0;
  nlohmann::json fields;  // the kind's fields as written (start, duration and the eases removed)
  std::string path;       // JSON pointer of the clip in the asset, for messages
  [[nodiscard]] double end() const { return start + duration; }
  // The weight at timeline time `t`; `atEnd` counts the clip's end as inside it.
  [[nodiscard]] float WeightAt(double t, bool atEnd = false) const;
};

struct MarkerData {
  double time = 0;
  std::shared_ptr<const void> value;  // the kind's marker type, its fields read
  std::string path;
};

struct TrackData {
  std::string name;
  const TrackKind* kind = nullptr;
  bool muted = false;
  nlohmann::json fields;            // the track's own fields as written
  std::vector<ClipData> clips;      // by start time
  std::vector<MarkerData> markers;  // by time
  std::string path;
};

class TimelineAsset : public Asset {
 public:
  double duration = 0;
  std::vector<TrackData> tracks;
  // Assets the clips name, kept so a director reads the clip fields again without the database.
  std::map<std::string, std::shared_ptr<const Asset>> assets;

  // The track whose output has this name, or nullptr.
  [[nodiscard]] const TrackData* FindTrack(const std::string& name) const;
  // Reads a timeline document; reports every problem through ctx and returns nullptr if any.
  [[nodiscard]] static std::shared_ptr<TimelineAsset> Parse(const nlohmann::json& doc,
                                                            ReadContext& ctx);
};

template <>
struct TypeName<TimelineAsset> {
  static std::string Get() { return "Timeline"; }
};

}  // namespace zv
