#pragma once
// The ad network this desktop game ships with: a local simulation. Whether a format fills, how
// long a load takes and how long a full-screen ad stays up come from platform.json's "ads" block
// (the runner's `ads` step changes the fill). A load succeeds or fails once its latency of real
// time has passed; a shown full-screen ad is displayed (then its revenue follows) and is hidden
// when the player closes it: the desktop player's close button or Escape, headless after the
// configured time. Banners and rectangles stay where they were created until hidden.
//
// Events are queued with their due real time and handed out at the start of a frame.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/WorldSystem.h"
#include "platform/services/AdNetwork.h"

namespace zv {

class SimulatedAdNetwork : public AdNetwork, public WorldSystem {
 public:
  struct Settings {
    bool fill[4] = {true, true, true, true};  // by AdFormat
    double latency = 0.5;                     // real seconds from a load to its outcome
    double closeAfter = 3;                    // real seconds a full-screen ad stays, headless
  };

  // What the player sees of one ad unit (the desktop player draws from this).
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool ready = false;
    bool showing = false;
    std::optional<AdPosition> position;  // banners and rectangles once created
    std::string lastEvent;               // for the mediation debugger
  };

  explicit SimulatedAdNetwork(Settings settings);

  // The simulated network of `world`, made from its platform settings on first use.
  static SimulatedAdNetwork& Of(World& world);
  [[nodiscard]] static Settings FromPlatform();

  void OnInitialized(std::function<void()> handler) override;
  void SetSdkKey(const std::string& key) override;
  void Initialize() override;
  [[nodiscard]] bool IsInitialized() const override { return initialized_; }
  void Subscribe(AdFormat format, AdEvent event, Handler handler) override;
  void Load(AdFormat format, const std::string& adUnitId) override;
  [[nodiscard]] bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId) override;
  void Hide(AdFormat format, const std::string& adUnitId) override;
  void Create(AdFormat format, const std::string& adUnitId, AdPosition position) override;
  void OpenDebugger() override;

  // Whether loads of `format` fill from now on.
  void SetFill(AdFormat format, bool fills);
  // The player closes the full-screen ad that is up, if any.
  void CloseFullscreen();
  // The full-screen ad that is up: its format and unit id.
  [[nodiscard]] std::optional<std::pair<AdFormat, std::string>> Fullscreen() const;
  // Whether the headless close timer closes full-screen ads (the desktop player turns it off
  // and closes them on the player's input instead).
  void SetClosesByItself(bool value) { closesByItself_ = value; }
  [[nodiscard]] const std::map<std::string, Unit>& units() const { return units_; }
  [[nodiscard]] bool debuggerOpen() const { return debuggerOpen_; }
  void CloseDebugger() { debuggerOpen_ = false; }

  // Hands out the events that are due; the world does this every frame.
  void Deliver(double now);
  void ActivateScenes(World& world) override;

 private:
  // Initialised: the SDK's own event; LoadOutcome: loaded or failed by the fill at that time;
  // Close: the headless player closes the ad.
  enum class Kind { Event, Initialised, LoadOutcome, Close };
  struct Pending {
    double due = 0;
    Kind kind = Kind::Event;
    AdFormat format = AdFormat::Interstitial;
    AdEvent event = AdEvent::Loaded;
    AdEventArgs args;
  };

  void StartLoad(AdFormat format, const std::string& adUnitId);
  void Close(AdFormat format, const std::string& adUnitId);
  void Queue(double delay, AdFormat format, Kind kind, AdEvent event, const std::string& unit,
             AdError error = {});
  void Fire(AdFormat format, AdEvent event, const AdEventArgs& args);
  void Apply(Pending& p);
  [[nodiscard]] double Now() const;
  Unit& UnitFor(AdFormat format, const std::string& adUnitId);

  Settings settings_;
  bool keySet_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  bool closesByItself_ = true;
  bool debuggerOpen_ = false;
  std::vector<std::function<void()>> initHandlers_;
  std::map<std::pair<int, int>, std::vector<Handler>> handlers_;  // (format, event)
  std::map<std::string, Unit> units_;
  std::vector<Pending> queue_;  // in order of queueing; due times do not decrease per unit
};

}  // namespace zv
