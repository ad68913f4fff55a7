#pragma once
// The ad-mediation service as the game's ad-network manager uses it: initialise with the SDK key
// and its initialised event; per format load, readiness, show, hide and create-at-position; the
// events with the ad-unit id and the ad or error information; the mediation debugger.
//
// Events never arrive inside the call that caused them: they are queued and handed to the game on
// the main thread at the start of a later frame. Every call and event writes its line:
//
//   service ad <format> <what> <ad-unit id>
//
// with <format> interstitial, rewarded, banner or mrec. The SDK key is a secret and never logged.

#include <functional>
#include <string>
#include <string_view>

namespace zv {

class World;

enum class AdFormat { Interstitial, Rewarded, Banner, Mrec };
[[nodiscard]] std::string_view AdFormatName(AdFormat format);

enum class AdEvent {
  Loaded,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Clicked,
  Hidden,
  RewardReceived,
  RevenuePaid,
  Expanded,
  Collapsed,
};

enum class AdPosition { TopCenter, CenterLeft, Centered, BottomCenter };

// What the network tells about an ad.
struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  double revenue = 0;
};

// Why a load or display failed.
struct AdError {
  int code = 0;
  std::string message;
  [[nodiscard]] std::string ToString() const;
};

// One event as a handler receives it; `error` is set for the failed events only.
struct AdEventArgs {
  std::string adUnitId;
  AdInfo info;
  AdError error;
  std::string rewardLabel;
  int rewardAmount = 0;
};

class AdNetwork {
 public:
  using Handler = std::function<void(const AdEventArgs&)>;

  virtual ~AdNetwork() = default;

  virtual void OnInitialized(std::function<void()> handler) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize() = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;

  // Subscribes `handler` to one event of one format; a handler subscribed twice runs twice.
  virtual void Subscribe(AdFormat format, AdEvent event, Handler handler) = 0;

  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void Show(AdFormat format, const std::string& adUnitId) = 0;
  virtual void Hide(AdFormat format, const std::string& adUnitId) = 0;
  // Banners and rectangles: made at a screen position; creating one starts its load.
  virtual void Create(AdFormat format, const std::string& adUnitId, AdPosition position) = 0;
  virtual void OpenDebugger() = 0;

  // The world's network: the installed one, else a simulated one over its platform settings.
  [[nodiscard]] static AdNetwork& Of(World& world);
};

}  // namespace zv
