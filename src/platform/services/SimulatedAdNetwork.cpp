/*
 * Plays an ad network without any network: loads, shows and closes change the state of a unit and
 * queue timed entries instead of calling handlers directly. ActivateScenes takes the entries whose
 * time has come and Apply turns each into a state change, an event for the subscribed handlers, or
 * both. A full-screen ad goes from loading to ready to showing and back, and needs a new load for
 * each show. Banners and mrecs only switch a showing flag. Due times and delivery both use the
 * world's realTime.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/services/PlatformSettings.h"

namespace zv {

namespace {

bool IsFullscreen(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

std::string_view EventWord(AdEvent event) {
  switch (event) {
    case AdEvent::Loaded:
      return "loaded";
    case AdEvent::LoadFailed:
      return "load-failed";
    case AdEvent::Displayed:
      return "displayed";
    case AdEvent::DisplayFailed:
      return "display-failed";
    case AdEvent::Clicked:
      return "clicked";
    case AdEvent::Hidden:
      return "hidden";
    case AdEvent::RewardReceived:
      return "reward";
    case AdEvent::RevenuePaid:
      return "revenue";
    case AdEvent::Expanded:
      return "expanded";
    case AdEvent::Collapsed:
      return "collapsed";
  }
  // Reached only by a value outside the enum; the switch covers each named event.
  return "event";
}

void Line(AdFormat format, std::string_view what, const std::string& unit) {
  log::Service("ad " + std::string(AdFormatName(format)) + " " + std::string(what) + " " + unit);
}

constexpr int kNoFill = 204;
constexpr int kNotReady = -24;

}  // namespace

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Mrec:
      return "mrec";
  }
  return "interstitial";
}

std::string AdError::ToString() const {
  return "Error " + std::to_string(code) + ": " + message;
}

AdNetwork& AdNetwork::Of(World& world) {
  return SimulatedAdNetwork::Of(world);
}

SimulatedAdNetwork::SimulatedAdNetwork(Settings settings) : settings_(settings) {}

SimulatedAdNetwork& SimulatedAdNetwork::Of(World& world) {
  if (auto* s = world.GetSystem<SimulatedAdNetwork>()) return *s;
  // The platform settings are read once, when the system is added; settings given to the world
  // later do not reach it.
  return world.AddSystem<SimulatedAdNetwork>(FromPlatform());
}

SimulatedAdNetwork::Settings SimulatedAdNetwork::FromPlatform() {
  const auto& ads = PlatformSettings::Current().ads;
  Settings s;
  s.fill[static_cast<int>(AdFormat::Interstitial)] = ads.fill.interstitial;
  s.fill[static_cast<int>(AdFormat::Rewarded)] = ads.fill.rewarded;
  s.fill[static_cast<int>(AdFormat::Banner)] = ads.fill.banner;
  s.fill[static_cast<int>(AdFormat::Mrec)] = ads.fill.mrec;
  s.latency = ads.latency;
  s.closeAfter = ads.closeAfter;
  return s;
}

void SimulatedAdNetwork::OnInitialized(std::function<void()> handler) {
  initHandlers_.push_back(std::move(handler));
}

void SimulatedAdNetwork::SetSdkKey(const std::string& key) {
  // Only whether a key was given is kept, never its value.
  keySet_ = !key.empty();
  log::Service("ad sdk key set");  // the key itself is a secret
}

void SimulatedAdNetwork::Initialize() {
  log::Service("ad sdk initialize");
  if (!keySet_) log::Warning("Ad network initialised without an SDK key");
  // A repeated call only logs, so the initialised event is queued once.
  if (initialized_ || initializing_) return;
  initializing_ = true;
  Pending p;
  // Due at once but handed out by Deliver, so a handler added after Initialize and before that is
  // still called.
  p.due = Now();
  p.kind = Kind::Initialised;
  queue_.push_back(std::move(p));
}

void SimulatedAdNetwork::Subscribe(AdFormat format, AdEvent event, Handler handler) {
  handlers_[{static_cast<int>(format), static_cast<int>(event)}].push_back(std::move(handler));
}

SimulatedAdNetwork::Unit& SimulatedAdNetwork::UnitFor(AdFormat format,
                                                      const std::string& adUnitId) {
  // Creates the unit on first mention, and the latest call decides its format.
  Unit& u = units_[adUnitId];
  u.format = format;
  return u;
}

void SimulatedAdNetwork::StartLoad(AdFormat format, const std::string& adUnitId) {
  Unit& u = UnitFor(format, adUnitId);
  // A full-screen ad that is ready is kept and the request is dropped, with no Loaded event to
  // follow. A ready banner or mrec may load again.
  if (u.loading || (u.ready && IsFullscreen(format))) return;
  u.loading = true;
  Queue(settings_.latency, format, Kind::LoadOutcome, AdEvent::Loaded, adUnitId);
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  Line(format, "load", adUnitId);
  StartLoad(format, adUnitId);
}

bool SimulatedAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
  auto it = units_.find(adUnitId);
  return it != units_.end() && it->second.format == format && it->second.ready;
}

void SimulatedAdNetwork::Show(AdFormat format, const std::string& adUnitId) {
  Line(format, "show", adUnitId);
  Unit& u = UnitFor(format, adUnitId);
  if (!IsFullscreen(format)) {
    u.showing = true;
    return;
  }
  // Fullscreen also finds this very unit if it is showing. The refusal arrives as a queued event,
  // and u.ready tells the two reasons apart.
  if (!u.ready || Fullscreen()) {
    Queue(0, format, Kind::Event, AdEvent::DisplayFailed, adUnitId,
          {kNotReady, u.ready ? "Another ad is showing" : "Ad not ready"});
    return;
  }
  // Showing uses up the loaded ad: IsReady is false from here until another load succeeds.
  u.ready = false;
  u.showing = true;
  // Both have delay 0 and delivery keeps queue order, so Displayed reaches handlers before
  // RevenuePaid.
  Queue(0, format, Kind::Event, AdEvent::Displayed, adUnitId);
  Queue(0, format, Kind::Event, AdEvent::RevenuePaid, adUnitId);
  if (closesByItself_) Queue(settings_.closeAfter, format, Kind::Close, AdEvent::Hidden, adUnitId);
}

void SimulatedAdNetwork::Hide(AdFormat format, const std::string& adUnitId) {
  Line(format, "hide", adUnitId);
  UnitFor(format, adUnitId).showing = false;
}

void SimulatedAdNetwork::Create(AdFormat format, const std::string& adUnitId, AdPosition position) {
  Line(format, "create", adUnitId);
  Unit& u = UnitFor(format, adUnitId);
  u.position = position;
  // Creating loads the unit but leaves `showing` alone; it takes a Show to set it.
  StartLoad(format, adUnitId);
}

void SimulatedAdNetwork::OpenDebugger() {
  log::Service("ad sdk debugger");
  debuggerOpen_ = true;
}

void SimulatedAdNetwork::SetFill(AdFormat format, bool fills) {
  // Read when a load's outcome is applied, so it also decides loads already under way.
  settings_.fill[static_cast<int>(format)] = fills;
}

std::optional<std::pair<AdFormat, std::string>> SimulatedAdNetwork::Fullscreen() const {
  for (const auto& [id, u] : units_) {
    if (u.showing && IsFullscreen(u.format)) return std::make_pair(u.format, id);
  }
  return std::nullopt;
}

void SimulatedAdNetwork::CloseFullscreen() {
  auto shown = Fullscreen();
  if (!shown) return;
  Close(shown->first, shown->second);
}

void SimulatedAdNetwork::Close(AdFormat format, const std::string& adUnitId) {
  Unit& u = UnitFor(format, adUnitId);
  if (!u.showing) return;  // closed already (by the player before the timer)
  Line(format, "closed", adUnitId);
  u.showing = false;
  if (format == AdFormat::Rewarded) {
    // Queued ahead of Hidden, so reward handlers run before hidden ones. Every close of a showing
    // rewarded ad pays, however early it comes.
    Queue(0, format, Kind::Event, AdEvent::RewardReceived, adUnitId);
  }
  Queue(0, format, Kind::Event, AdEvent::Hidden, adUnitId);
}

double SimulatedAdNetwork::Now() const {
  World* w = World::TryCurrent();
  // Without a world the clock stands at 0, and a due time is then just the delay.
  return w ? w->time().realTime : 0;
}

void SimulatedAdNetwork::Queue(double delay, AdFormat format, Kind kind, AdEvent event,
                               const std::string& unit, AdError error) {
  Pending p;
  p.due = Now() + delay;
  p.kind = kind;
  p.format = format;
  p.event = event;
  p.args.adUnitId = unit;
  p.args.info = {unit, "Simulated", format == AdFormat::Rewarded ? 0.02 : 0.01};
  p.args.error = std::move(error);
  if (event == AdEvent::RewardReceived) {
    p.args.rewardLabel = "coins";
    p.args.rewardAmount = 1;
  }
  queue_.push_back(std::move(p));
}

void SimulatedAdNetwork::Fire(AdFormat format, AdEvent event, const AdEventArgs& args) {
  Line(format, EventWord(event), args.adUnitId);
  // Recorded before the handlers run, and also when the event has none.
  UnitFor(format, args.adUnitId).lastEvent = std::string(EventWord(event));
  auto it = handlers_.find({static_cast<int>(format), static_cast<int>(event)});
  if (it == handlers_.end()) return;
  const std::vector<Handler> handlers = it->second;  // a handler may subscribe more
  for (const Handler& h : handlers) h(args);
}

void SimulatedAdNetwork::Apply(Pending& p) {
  switch (p.kind) {
    case Kind::Initialised: {
      initialized_ = true;
      initializing_ = false;
      log::Service("ad sdk initialized");
      // A copy, so a handler may add another while the loop runs; the added one is not called.
      const auto handlers = initHandlers_;
      for (const auto& h : handlers) h();
      return;
    }
    case Kind::LoadOutcome: {
      Unit& u = UnitFor(p.format, p.args.adUnitId);
      // The flags are set before Fire, so a Loaded handler already finds the unit ready to show,
      // and a LoadFailed handler can start a new load.
      u.loading = false;
      if (settings_.fill[static_cast<int>(p.format)]) {
        u.ready = true;
        Fire(p.format, AdEvent::Loaded, p.args);
      } else {
        u.ready = false;
        p.args.error = {kNoFill, "No Fill"};
        Fire(p.format, AdEvent::LoadFailed, p.args);
      }
      return;
    }
    case Kind::Close:
      Close(p.format, p.args.adUnitId);
      return;
    case Kind::Event:
      Fire(p.format, p.event, p.args);
      return;
  }
}

void SimulatedAdNetwork::Deliver(double now) {
  // Only what was queued before this hand-out: events a handler causes wait for a later frame.
  std::vector<Pending> due;
  // Entries still waiting go to the front and due ones to the back, each group in queue order, not
  // by due time: at time 10, a queue due at 12, 10 and 9 keeps 12 and delivers 10, then 9.
  auto split = std::stable_partition(queue_.begin(), queue_.end(),
                                     [now](const Pending& p) { return p.due > now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
  // The queue must be settled before Apply, because handlers may push new entries onto it.
  queue_.erase(split, queue_.end());
  for (Pending& p : due) Apply(p);
}

void SimulatedAdNetwork::ActivateScenes(World& world) {
  Deliver(world.time().realTime);
}

}  // namespace zv
