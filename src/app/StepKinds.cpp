#include "app/StepKinds.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/ObjectLookup.h"
#include "app/ProbeTarget.h"
#include "app/RecordedSession.h"
#include "app/RunnerReadContext.h"
#include "app/StepContext.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/events/SceneEvent.h"
#include "platform/host/DesktopHost.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/reflect/Registry.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/SystemClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace app {
namespace {

using Action = StepKinds::Action;

// { "ref": path, "component": type, "call": operation, "arg": constant }: a registered operation.
Action ParseCall(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_object()) {
    ctx.Error(path,
              "expected { \"ref\": path, \"call\": operation }, got " + zv::JsonExcerpt(body));
    return {};
  }
  bool ok = true;
  for (const auto& [key, value] : body.items()) {
    if (key != "ref" && key != "component" && key != "call" && key != "arg") {
      ctx.Error(path + "/" + key, "\"" + key + "\" is not part of a call");
      ok = false;
    }
  }
  if (!body.contains("ref") || !body["ref"].is_string() ||
      !ObjectLookup::IsWellFormed(body["ref"].get<std::string>())) {
    ctx.Error(path + "/ref", "expected a path to an object (a string)");
    ok = false;
  }
  if (!body.contains("call") || !body["call"].is_string()) {
    ctx.Error(path + "/call", "expected the operation's name (a string)");
    return {};
  }
  const zv::TypeInfo* type = nullptr;
  std::string component;
  if (body.contains("component")) {
    const zv::Json& c = body["component"];
    type = c.is_string() ? zv::Registry::Get().Find(c.get<std::string>()) : nullptr;
    if (!type || type->kind != zv::TypeKind::Component) {
      ctx.Error(path + "/component",
                "expected a registered component type, got " + zv::JsonExcerpt(c));
      return {};
    }
    component = type->name;
  } else {
    type = zv::Registry::Get().Find("GameObject");
  }
  const std::string name = body["call"].get<std::string>();
  const zv::Json* arg = body.contains("arg") ? &body["arg"] : nullptr;
  const zv::OperationInfo* op = type ? type->FindOperationFor(name, arg) : nullptr;
  if (!op) {
    ctx.Error(path + "/call", "\"" + name + "\" is not an operation of " +
                                  (type ? type->name : std::string("GameObject")));
    return {};
  }
  zv::SceneEvent::Call checked;
  ok = zv::ReadCallArg(checked, *op, arg, ctx, path + "/arg") && ok;
  if (!ok) return {};

  std::optional<zv::Json> argValue;
  if (arg) argValue = *arg;
  return [ref = body["ref"].get<std::string>(), component, op, argValue, path](StepContext& s) {
    zv::GameObject* target = s.Find(ref);
    if (!target) return;
    if (!component.empty() && !target->GetComponent(component)) {
      s.Warn(target->Path() + " has no " + component + " for " + op->name);
      return;
    }
    zv::SceneEvent::Call call;
    call.target = target;
    call.component = component;
    call.operation = op->name;
    call.op = op;
    RunnerReadContext reader(s.world(), s.scenes());
    zv::ReadCallArg(call, *op, argValue ? &*argValue : nullptr, reader, path + "/arg");
    for (const auto& m : reader.missing()) s.Warn(m + ": the call is skipped");
    for (const auto& e : reader.errors()) s.Fail(e);
    if (!reader.missing().empty() || !reader.errors().empty()) return;
    zv::InvokeSceneCall(call);
  };
}

// A print target: logs one probe line.
Action ParsePrint(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  auto target = ProbeTarget::Parse(body, path, false, ctx);
  if (!target) return {};
  return [t = *target](StepContext& s) {
    if (auto line = t.Probe(s)) zv::log::Probe(*line);
  };
}

// A print target with "value": writes it.
Action ParseSet(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  auto target = ProbeTarget::Parse(body, path, true, ctx);
  if (!body.is_object()) return {};
  if (!body.contains("value")) {
    ctx.Error(path + "/value", "expected the value to write in \"value\"");
    return {};
  }
  if (!target || !target->CheckValue(body["value"], path + "/value", ctx)) return {};
  return [t = *target, value = body["value"], path](StepContext& s) {
    t.Write(s, value, path + "/value");
  };
}

// The enabled CanvasGroup on `object` or above it that turns interaction off, walking up the way
// CanvasGroup::AllowsInteraction does; nullptr when none does.
const zv::CanvasGroup* LockingGroup(const zv::GameObject& object) {
  for (const zv::Transform* t = object.transform(); t; t = t->parent()) {
    bool cut = false;
    for (const zv::CanvasGroup* g : t->gameObject()->GetComponents<zv::CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return g;
      cut = cut || g->ignoreParentGroups;
    }
    if (cut) return nullptr;
  }
  return nullptr;
}

// Why `button` would not take a press now; empty when it would.
std::string WhyNotPressable(const zv::Button& button) {
  const zv::GameObject& object = *button.gameObject();
  if (!object.activeSelf()) return "it is inactive";
  if (!object.activeInHierarchy()) {
    for (const zv::Transform* t = object.transform()->parent(); t; t = t->parent()) {
      if (!t->gameObject()->activeSelf()) {
        return "it is inactive in the hierarchy: " + t->gameObject()->Path() + " is inactive";
      }
    }
    return "it is inactive in the hierarchy";
  }
  if (!button.enabled()) return "its Button is disabled";
  if (!button.interactable) return "its Button is not interactable";
  if (const zv::CanvasGroup* g = LockingGroup(object)) {
    return "the CanvasGroup on " + g->gameObject()->Path() + " does not allow interaction";
  }
  if (!button.IsInteractable()) return "its Button does not take presses now";
  return {};
}

// A tap at the button's centre goes through the same hit test as the desktop player's mouse: what
// is drawn over the button there (a full-screen image, a panel) takes it instead. Empty when the
// tap reaches the button.
std::string WhatTakesTheTap(zv::Button& button) {
  zv::GameObject& object = *button.gameObject();
  const glm::vec4 r = zv::UiLayout::ScreenRect(object);
  const glm::vec2 centre(r.x + r[2] * 0.5f, r.y + r[3] * 0.5f);
  if (zv::UiLayout::ButtonAt(object.world(), centre) == &button) return {};
  if (zv::GameObject* top = zv::UiLayout::Raycast(object.world(), centre)) {
    return top->Path() + " covers it at " + zv::FormatVec(centre);
  }
  if (!zv::RectTransform::Of(object))
    return "it has no rect, so it has no place on the screen to tap";
  return "nothing on the screen takes a tap at its centre " + zv::FormatVec(centre);
}

// "[Scene:]Path/To/Button": presses the Button on that object, as a player's tap would.
Action ParseClick(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_string() || !ObjectLookup::IsWellFormed(body.get<std::string>())) {
    ctx.Error(path, "expected a path to an object with a Button (a string), got " +
                        zv::JsonExcerpt(body));
    return {};
  }
  return [ref = body.get<std::string>()](StepContext& s) {
    zv::GameObject* target = s.Find(ref);
    if (!target) return;
    auto* button = target->GetComponent<zv::Button>();
    if (!button) {
      s.Warn("click on \"" + ref + "\" not taken: it has no Button");
      return;
    }
    std::string why = WhyNotPressable(*button);
    if (why.empty()) why = WhatTakesTheTap(*button);
    if (!why.empty()) {
      s.Warn("click on \"" + ref + "\" not taken: " + why);
      return;
    }
    // The press may destroy the button (its onClick closing the panel): nothing uses it after.
    button->Press();
  };
}

// { "Horizontal": 0, "Vertical": 1 }: virtual axes, held until a later step changes them.
Action ParseAxes(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_object() || body.empty()) {
    ctx.Error(path, "expected { \"Axis\": value, ... } with values from -1 to 1, got " +
                        zv::JsonExcerpt(body));
    return {};
  }
  std::vector<std::pair<std::string, float>> axes;
  bool ok = true;
  for (const auto& [name, value] : body.items()) {
    if (!value.is_number() || value.get<double>() < -1 || value.get<double>() > 1) {
      ctx.Error(path + "/" + name, "expected a number from -1 to 1, got " + zv::JsonExcerpt(value));
      ok = false;
      continue;
    }
    axes.emplace_back(name, value.get<float>());
  }
  if (!ok) return {};
  return [axes](StepContext&) {
    for (const auto& [name, value] : axes) zv::Input::SetAxis(name, value);
  };
}

// "Jump": a virtual button pressed in this frame.
Action ParsePress(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_string() || body.get<std::string>().empty()) {
    ctx.Error(path, "expected a button name (a string), got " + zv::JsonExcerpt(body));
    return {};
  }
  return [name = body.get<std::string>()](StepContext&) { zv::Input::PressButton(name); };
}

// [x, y]: the pointer's position in screen pixels (top left is [0, 0]).
Action ParsePointer(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_array() || body.size() != 2 || !body[0].is_number() || !body[1].is_number()) {
    ctx.Error(path, "expected [x, y] in screen pixels, got " + zv::JsonExcerpt(body));
    return {};
  }
  const glm::vec2 at(body[0].get<float>(), body[1].get<float>());
  return [at](StepContext&) { zv::Input::SetPointerPosition(at); };
}

// true / false: the app gains or loses focus.
Action ParseFocus(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_boolean()) {
    ctx.Error(path,
              "expected true (gains focus) or false (loses it), got " + zv::JsonExcerpt(body));
    return {};
  }
  return [hasFocus = body.get<bool>()](StepContext& s) { s.world().SetFocus(hasFocus); };
}

// Seconds the player stays away: focus goes, the services' clock jumps ahead with no frame run
// and what fell due is delivered, then focus comes back. The run's own timeline does not jump.
Action ParseAway(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_number() || body.get<double>() < 0) {
    ctx.Error(path,
              "expected the seconds away (a number of at least 0), got " + zv::JsonExcerpt(body));
    return {};
  }
  return [seconds = body.get<double>()](StepContext& s) {
    if (s.world().hasFocus()) s.world().SetFocus(false);
    zv::SystemClock::Advance(s.world(), seconds);
    zv::LocalNotifications::Of(s.world()).DeliverDue();
    s.world().SetFocus(true);
  };
}

// At most that many seconds of real time spent waiting for the downloads under way, which are then
// handed back at once. A run steps its frames as fast as it can, so a script whose outcome hangs
// on a real download (an ad's picture) waits for it here instead of racing it.
Action ParseAwaitHttp(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_number() || body.get<double>() <= 0) {
    ctx.Error(path,
              "expected the most seconds to wait (a number above 0), got " + zv::JsonExcerpt(body));
    return {};
  }
  return [seconds = body.get<double>()](StepContext& s) {
    zv::HttpClient& http = zv::HttpClient::Of(s.world());
    if (!http.WaitForAll(seconds)) {
      s.Warn(std::to_string(http.pending()) + " downloads still under way after " +
             zv::JsonExcerpt(seconds) + " s");
    }
    http.Deliver();
  };
}

// true: ends the run.
Action ParseQuit(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_boolean() || !body.get<bool>()) {
    ctx.Error(path, "expected true, got " + zv::JsonExcerpt(body));
    return {};
  }
  return [](StepContext& s) { s.Quit(); };
}

// { "interstitial": true, "banner": false, ... }: which formats the simulated network fills from
// now on; formats left out keep their fill.
Action ParseAds(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  static const std::pair<const char*, zv::AdFormat> kFormats[] = {
      {"interstitial", zv::AdFormat::Interstitial},
      {"rewarded", zv::AdFormat::Rewarded},
      {"banner", zv::AdFormat::Banner},
      {"mrec", zv::AdFormat::Mrec}};
  if (!body.is_object()) {
    ctx.Error(path, "expected an object of formats to fill flags, got " + zv::JsonExcerpt(body));
    return {};
  }
  std::vector<std::pair<zv::AdFormat, bool>> fill;
  bool ok = true;
  for (const auto& [key, value] : body.items()) {
    const std::string& name = key;  // a lambda may not capture a structured binding in clang 14
    const auto* known = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [&name](const auto& f) { return name == f.first; });
    if (known == std::end(kFormats) || !value.is_boolean()) {
      ctx.Error(path + "/" + key,
                "expected one of interstitial, rewarded, banner, mrec with true or false");
      ok = false;
      continue;
    }
    fill.emplace_back(known->second, value.get<bool>());
  }
  if (!ok) return {};
  return [fill](StepContext& s) {
    auto& network = zv::SimulatedAdNetwork::Of(s.world());
    for (const auto& [format, fills] : fill) network.SetFill(format, fills);
  };
}

// true: the player closes the full-screen ad that is up, as its close button would.
Action ParseCloseAd(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_boolean() || !body.get<bool>()) {
    ctx.Error(path, "expected true, got " + zv::JsonExcerpt(body));
    return {};
  }
  return [](StepContext& s) {
    auto& network = zv::SimulatedAdNetwork::Of(s.world());
    if (!network.Fullscreen()) {
      s.Warn("no full-screen ad is up to close");
      return;
    }
    network.CloseFullscreen();
  };
}

// "shots/menu.png": the frame as the desktop window shows it, written as a PNG.
Action ParseScreenshot(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!body.is_string() || body.get<std::string>().empty()) {
    ctx.Error(path, "expected the PNG file to write (a string), got " + zv::JsonExcerpt(body));
    return {};
  }
  return [file = body.get<std::string>()](StepContext& s) {
    zv::DesktopHost* player = s.desktop();
    if (!player || !player->created()) {
      s.Warn("a screenshot needs the desktop window (zelvora play)");
      return;
    }
    std::string why;
    if (player->SaveScreenshot(s.world(), file, why)) {
      zv::log::Runner("screenshot written to " + file);
    } else {
      s.Warn(why);
    }
  };
}

// How a recorded session started (the first step of a recording): the runner reads it before the
// world starts, so at its time there is nothing left to do.
Action ParseRecording(const zv::Json& body, const std::string& path, zv::ReadContext& ctx) {
  if (!RecordedSession::Parse(body, path, ctx)) return {};
  return [](StepContext&) {};
}

}  // namespace

const std::vector<StepKinds::Kind>& StepKinds::All() {
  static const std::vector<Kind> kinds = {
      {"call", &ParseCall},
      {"print", &ParsePrint},
      {"set", &ParseSet},
      {"focus", &ParseFocus},
      {"quit", &ParseQuit},
      {"away", &ParseAway},
      {"awaitHttp", &ParseAwaitHttp},
      {"click", &ParseClick},
      {"axes", &ParseAxes},
      {"press", &ParsePress},
      {"pointer", &ParsePointer},
      {"screenshot", &ParseScreenshot},
      {"ads", &ParseAds},
      {"closeAd", &ParseCloseAd},
      {RecordedSession::kKind, &ParseRecording},
  };
  return kinds;
}

const StepKinds::Kind* StepKinds::Find(std::string_view name) {
  for (const Kind& k : All()) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

std::string StepKinds::Names() {
  std::string s;
  for (const Kind& k : All()) s += (s.empty() ? "" : ", ") + std::string(k.name);
  return s;
}

}  // namespace app
