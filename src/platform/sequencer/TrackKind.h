#pragma once
// Track kinds: what a timeline's "kind" names. Each kind registers, at the end of its own .cpp,
// the fields its clips carry (read into the clip's behaviour), the fields of the track itself and
// of its markers, the type a director binds it to and the mixer it creates, so the game adds its
// own kinds without touching the sequencer:
//
//   // LightTrack.h: the track class names its parts.
//   class LightTrack : public zv::TrackAsset {
//    public:
//     using Behaviour = LightTrackBehaviour;  // per-clip values, derived from ClipBehaviour
//     using Binding = zv::Light;              // what a director binds (void: nothing)
//     // optional: using Clip = MyClip;       // default BasicClip<Behaviour>
//     // optional: using Marker = MyMarker;   // the track takes "markers" instead of "clips"
//     std::unique_ptr<zv::TrackMixer> CreateTrackMixer(int inputCount) const override;
//   };
//   // LightTrack.cpp: each field goes to the clips, the track or the markers, by its class.
//   ZV_REGISTER_TRACK_KIND(LightTrack, "LightTrack",
//       field("color", &LightTrackBehaviour::color),
//       field("intensity", &LightTrackBehaviour::intensity));
//
// A binding of type T is picked from the bound object like a field's reference: the object
// itself (GameObject), its Transform, or its one component of type T.

#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/reflect/Registration.h"
#include "platform/reflect/Registry.h"
#include "platform/sequencer/ClipAsset.h"
#include "platform/sequencer/TrackAsset.h"

namespace zv {

struct TrackKind {
  std::string name;
  // Fields a clip may carry besides start, duration, easeIn and easeOut.
  TypeInfo clipFields;
  // Fields the track may carry besides name, kind, clips, markers and muted.
  TypeInfo trackFields;
  // Fields a marker may carry besides time.
  TypeInfo markerFields;
  // The track holds markers instead of clips.
  bool usesMarkers = false;
  // What a director binds the track to ("a Light"); empty when the kind takes no binding.
  std::string bindingExpected;
  // Picks the binding from the bound object; empty when the kind takes no binding.
  RefPicker pickBinding;
  std::function<std::unique_ptr<TrackAsset>()> createTrack;
  // The track's own fields inside a track made by createTrack.
  std::function<void*(TrackAsset*)> trackSelf;
  std::function<std::unique_ptr<ClipAsset>()> createClip;
  std::function<std::shared_ptr<void>()> createMarker;
};

class TrackKinds {
 public:
  [[nodiscard]] static TrackKinds& Get();
  TrackKind& Add(std::string name);
  // The kind of that name, or nullptr.
  [[nodiscard]] const TrackKind* Find(const std::string& name) const;
  // Every registered name, sorted, for error messages and the docs.
  [[nodiscard]] std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::unique_ptr<TrackKind>, std::less<>> kinds_;
};

namespace reg {

template <class T>
concept HasClipType = requires {
  typename T::Clip;
};
template <class T>
concept HasMarkerType = requires {
  typename T::Marker;
};

template <class T>
struct TrackParts {
  using Behaviour = typename T::Behaviour;
  using Binding = typename T::Binding;
  static auto ClipType() {
    if constexpr (HasClipType<T>) {
      return std::type_identity<typename T::Clip>{};
    } else {
      return std::type_identity<BasicClip<Behaviour>>{};
    }
  }
  using Clip = typename decltype(ClipType())::type;
  struct NoMarker {};
  static auto MarkerType() {
    if constexpr (HasMarkerType<T>) {
      return std::type_identity<typename T::Marker>{};
    } else {
      return std::type_identity<NoMarker>{};
    }
  }
  using Marker = typename decltype(MarkerType())::type;
};

// A field goes to the part whose class declares its member.
template <class T, class M, class C>
void ApplyTrackField(TrackKind& kind, const FieldDesc<M, C>& desc) {
  using P = TrackParts<T>;
  if constexpr (std::is_base_of_v<C, typename P::Behaviour>) {
    Apply<typename P::Behaviour>(kind.clipFields, desc);
  } else if constexpr (std::is_base_of_v<C, T>) {
    Apply<T>(kind.trackFields, desc);
  } else {
    static_assert(std::is_base_of_v<C, typename P::Marker>,
                  "a track kind's field belongs to its behaviour, its track or its marker");
    Apply<typename P::Marker>(kind.markerFields, desc);
  }
}

template <class T, class... D>
void RegisterTrackKind(const char* name, const D&... descs) {
  using P = TrackParts<T>;
  static_assert(std::is_base_of_v<TrackAsset, T>);
  static_assert(std::is_base_of_v<ClipBehaviour, typename P::Behaviour>);
  TrackKind& kind = TrackKinds::Get().Add(name);
  kind.clipFields.name = std::string(name) + " clip";
  kind.trackFields.name = std::string(name) + " track";
  kind.markerFields.name = std::string(name) + " marker";
  kind.createTrack = [] { return std::unique_ptr<TrackAsset>(std::make_unique<T>()); };
  kind.trackSelf = [](TrackAsset* t) -> void* { return static_cast<T*>(t); };
  kind.createClip = [] { return std::unique_ptr<ClipAsset>(std::make_unique<typename P::Clip>()); };
  if constexpr (HasMarkerType<T>) {
    kind.usesMarkers = true;
    kind.createMarker = [] {
      return std::shared_ptr<void>(std::make_shared<typename P::Marker>());
    };
  }
  using B = typename P::Binding;
  if constexpr (!std::is_void_v<B>) {
    kind.pickBinding = &PickRef<B>;
    kind.bindingExpected = "a " + TypeName<B>::Get();
  }
  (ApplyTrackField<T>(kind, descs), ...);
}

}  // namespace reg
}  // namespace zv

#define ZV_REGISTER_TRACK_KIND(Type, Name, ...) \
  ZV_REGISTER_WITH(RegisterTrackKind, Type, Name __VA_OPT__(, ) __VA_ARGS__)
