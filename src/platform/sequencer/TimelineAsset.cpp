/*
 * Turns a timeline document into tracks of sorted clips and markers, and later gives a clip's
 * weight at a time. Parse walks the tracks, ReadTrack finds each one's kind, and the kind's own
 * field descriptions check whatever the timeline format doesn't define itself. Problems are
 * gathered in one ParseContext, so reading goes on past most of them and the result is thrown away
 * only at the end. Cross-fades are worked out once while reading, which leaves WeightAt with plain
 * arithmetic.
 */
#include "platform/sequencer/TimelineAsset.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/reflect/KeyedRead.h"
#include "platform/reflect/NestedReadContext.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/sequencer/TrackKind.h"

namespace zv {
namespace {

using Json = nlohmann::json;

// Reading the asset: scene references in clip fields are kept as written (the director resolves
// them in its own scene), so only their form is checked here.
class ParseContext : public NestedReadContext {
 public:
  using NestedReadContext::NestedReadContext;
  void ResolveRef(const std::string& path, const std::string& refPath, const std::string&,
                  RefPicker, std::function<void(Object*)>) override {
    // "Room/Lamp" passes, while "/Lamp" and "Lamp/" are errors. The empty test must come first,
    // since front() and back() need at least one character. The callback is not called, so no
    // object is set at this stage.
    if (refPath.empty() || refPath.front() == '/' || refPath.back() == '/') {
      Error(path + "/ref", "expected a path to an object, got \"" + refPath + "\"");
    }
  }
};

bool IsOneOf(const std::string& key, std::initializer_list<std::string_view> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](std::string_view k) { return key == k; });
}

// A number of seconds at object[key] (above 0 when `positive`); left as it is when absent and not
// required.
bool ReadSeconds(const Json& object, const char* key, const std::string& path, double& out,
                 bool required, bool positive, ParseContext& ctx) {
  return ReadKeyed(object, key, path, out, required,
                   positive ? "a number of seconds above 0" : "a number of seconds >= 0", ctx,
                   [positive](double v) { return positive ? v > 0 : v >= 0; });
}

// The kind's fields of `object` (those in `own` aside), checked by reading them into `self`.
Json KindFields(const Json& object, const TypeInfo& type, void* self,
                std::initializer_list<std::string_view> own, const std::string& path,
                ParseContext& ctx) {
  // The format's own keys are taken out first, so the kind is only asked about fields that should
  // be its own. Clips and tracks keep the returned JSON for a later read; markers drop it and keep
  // the filled `self` instead.
  Json fields = Json::object();
  for (const auto& [key, value] : object.items()) {
    if (!IsOneOf(key, own)) fields[key] = value;
  }
  type.ReadFields(self, fields, ctx, path);
  return fields;
}

void ReadClip(const Json& j, const TrackKind& kind, const std::string& path, TrackData& track,
              ParseContext& ctx) {
  if (!j.is_object()) {
    ctx.Error(path,
              "expected a clip { \"start\": s, \"duration\": s, ... }, got " + JsonExcerpt(j));
    return;
  }
  ClipData clip;
  clip.path = path;
  ReadSeconds(j, "start", path, clip.start, true, false, ctx);
  ReadSeconds(j, "duration", path, clip.duration, true, true, ctx);
  ReadSeconds(j, "easeIn", path, clip.easeIn, false, false, ctx);
  ReadSeconds(j, "easeOut", path, clip.easeOut, false, false, ctx);
  // An absent duration stays 0 and has its own error, so the eases aren't measured against it.
  // With a duration of 2, an easeIn of 1.5 and an easeOut of 1 come to 2.5 and are refused.
  if (clip.duration > 0 && clip.easeIn + clip.easeOut > clip.duration) {
    ctx.Error(path, "expected easeIn + easeOut within the clip's duration");
  }
  // A scratch clip, there only to check the fields against; it is gone when this function returns.
  auto clipAsset = kind.createClip();
  clip.fields = KindFields(j, kind.clipFields, clipAsset->TemplateFields(),
                           {"start", "duration", "easeIn", "easeOut"}, path, ctx);
  track.clips.push_back(std::move(clip));
}

void ReadMarker(const Json& j, const TrackKind& kind, const std::string& path, TrackData& track,
                ParseContext& ctx) {
  if (!j.is_object()) {
    ctx.Error(path, "expected a marker { \"time\": s, ... }, got " + JsonExcerpt(j));
    return;
  }
  MarkerData marker;
  marker.path = path;
  ReadSeconds(j, "time", path, marker.time, true, false, ctx);
  auto value = kind.createMarker();
  KindFields(j, kind.markerFields, value.get(), {"time"}, path, ctx);
  // The untyped shared pointer still carries the deleter of the marker's real type, so the value
  // is destroyed correctly.
  marker.value = std::move(value);
  track.markers.push_back(std::move(marker));
}

// Overlapping neighbours cross-fade: the later fades in while the earlier fades out.
void LinkCrossFades(std::vector<ClipData>& clips) {
  // Only direct neighbours are compared below, which needs the clips in start order. The stable
  // sort leaves clips with equal starts in document order.
  std::stable_sort(clips.begin(), clips.end(),
                   [](const ClipData& a, const ClipData& b) { return a.start < b.start; });
  for (size_t i = 0; i + 1 < clips.size(); ++i) {
    ClipData& a = clips[i];
    ClipData& b = clips[i + 1];
    if (b.start < a.end()) {
      // Clips over [2, 6) and [5, 9) overlap by 6 - 5 = 1 second, which becomes the first one's
      // blendOut and the second one's blendIn. Clips that merely touch don't get here and keep
      // their eases.
      const double overlap = std::min(a.end(), b.end()) - b.start;
      a.blendOut = overlap;
      b.blendIn = overlap;
    }
  }
}

void ReadList(const Json& j, const char* key, const std::string& path, TrackData& track,
              ParseContext& ctx) {
  if (!j.contains(key)) return;
  const Json& list = j[key];
  const std::string at = path + "/" + key;
  if (!list.is_array()) {
    ctx.Error(at, std::string("expected an array of ") + (key[0] == 'c' ? "clips" : "markers"));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string item = at + "/" + std::to_string(i);
    // ReadTrack passes only "clips" or "markers" as the key, so the first letter is enough to tell
    // them apart.
    if (key[0] == 'c') {
      ReadClip(list[i], *track.kind, item, track, ctx);
    } else {
      ReadMarker(list[i], *track.kind, item, track, ctx);
    }
  }
}

void ReadTrack(const Json& j, const std::string& path, TimelineAsset& timeline, ParseContext& ctx) {
  if (!j.is_object()) {
    ctx.Error(path, "expected a track { \"name\": ..., \"kind\": ... }, got " + JsonExcerpt(j));
    return;
  }
  TrackData track;
  track.path = path;
  if (j.contains("name") && j["name"].is_string()) {
    track.name = j["name"].get<std::string>();
  } else {
    ctx.Error(path + "/name", "expected the track's output name as a string");
  }
  if (j.contains("muted")) {
    if (j["muted"].is_boolean()) {
      track.muted = j["muted"].get<bool>();
    } else {
      ctx.Error(path + "/muted", "expected a boolean, got " + JsonExcerpt(j["muted"]));
    }
  }
  const std::string kindName =
      j.contains("kind") && j["kind"].is_string() ? j["kind"].get<std::string>() : std::string();
  track.kind = TrackKinds::Get().Find(kindName);
  if (!track.kind) {
    std::string known;
    for (const std::string& n : TrackKinds::Get().Names()) known += (known.empty() ? "" : ", ") + n;
    ctx.Error(path + "/kind", "expected a track kind (" + known + "), got " +
                                  (j.contains("kind") ? JsonExcerpt(j["kind"]) : "nothing"));
    // The remaining fields can't be checked without a kind, so this error ends the track, where a
    // bad name or muted flag lets reading go on.
    return;
  }
  const char* list = track.kind->usesMarkers ? "markers" : "clips";
  const char* other = track.kind->usesMarkers ? "clips" : "markers";
  // This needs its own check: KindFields below leaves out both list keys, so the wrong one would
  // otherwise pass in silence.
  if (j.contains(other)) {
    ctx.Error(path + "/" + other, "a " + kindName + " track holds " + list + ", not " + other);
  }
  auto trackAsset = track.kind->createTrack();
  // trackSelf converts the base pointer to the kind's own track class before the type is lost in
  // void*, as the field descriptions expect that class.
  track.fields = KindFields(j, track.kind->trackFields, track.kind->trackSelf(trackAsset.get()),
                            {"name", "kind", "muted", "clips", "markers"}, path, ctx);
  ReadList(j, list, path, track, ctx);
  // Sorting waits until the list has been read, and each item's path was set by then, so messages
  // still give its index in the document.
  LinkCrossFades(track.clips);
  std::stable_sort(track.markers.begin(), track.markers.end(),
                   [](const MarkerData& a, const MarkerData& b) { return a.time < b.time; });
  timeline.tracks.push_back(std::move(track));
}

// Muted tracks count too, and a timeline without clips or markers ends at 0.
double LastEnd(const TimelineAsset& t) {
  double end = 0;
  for (const TrackData& track : t.tracks) {
    for (const ClipData& c : track.clips) end = std::max(end, c.end());
    for (const MarkerData& m : track.markers) end = std::max(end, m.time);
  }
  return end;
}

}  // namespace

float ClipData::WeightAt(double t, bool atEnd) const {
  // The end is normally outside, so where one clip stops and the next starts at the same time,
  // only the later has weight.
  if (t < start || t > end() || (t == end() && !atEnd)) return 0.0f;
  double w = 1.0;
  const double in = blendIn > 0 ? blendIn : easeIn;
  const double out = blendOut > 0 ? blendOut : easeOut;
  // For clips over [2, 6) and [5, 9) with a 1 second cross-fade, time 5.25 gives the later 0.25 /
  // 1 = 0.25 and the earlier 0.75 / 1 = 0.75. Where a clip's two ramps meet, the lower value wins;
  // they aren't multiplied. A length of 0 skips the ramp and with it the division.
  if (in > 0 && t < start + in) w = std::min(w, (t - start) / in);
  if (out > 0 && t > end() - out) w = std::min(w, (end() - t) / out);
  return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

const TrackData* TimelineAsset::FindTrack(const std::string& name) const {
  for (const TrackData& t : tracks) {
    // When names repeat, the first track in document order is returned. The pointer leads into
    // `tracks`, so it is good only while that vector stays unchanged.
    if (t.name == name) return &t;
  }
  return nullptr;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(const Json& doc, ReadContext& outer) {
  ParseContext ctx(outer);
  auto timeline = std::make_shared<TimelineAsset>();
  for (const auto& [key, value] : doc.items()) {
    if (!IsOneOf(key, {"type", "duration", "tracks"})) {
      ctx.Error("/" + key, "\"" + key + "\" is not a key of a timeline (type, duration, tracks)");
    }
  }
  if (doc.contains("tracks")) {
    const Json& tracks = doc["tracks"];
    if (!tracks.is_array()) {
      ctx.Error("/tracks", "expected an array of tracks");
    } else {
      for (size_t i = 0; i < tracks.size(); ++i) {
        ReadTrack(tracks[i], "/tracks/" + std::to_string(i), *timeline, ctx);
      }
    }
  }
  // The default goes in before the read, which leaves it alone when the key is absent. An authored
  // duration replaces it and isn't compared with the last end, so it may be shorter or longer.
  timeline->duration = LastEnd(*timeline);
  ReadSeconds(doc, "duration", "", timeline->duration, false, false, ctx);
  if (ctx.errors() > 0) return nullptr;
  // The assets have to move out of the context here, because it is local to this call and the
  // clips' later reads need them.
  timeline->assets = std::move(ctx.assets);
  return timeline;
}

ZV_REGISTER_ASSET_KIND("Timeline", &TimelineAsset::Parse);

}  // namespace zv
