/*
 * Fills Apps with promoted apps that are not installed, then cycles through them at random. Start
 * takes either the stored descriptor or a download, and both go through ParseResponse. A
 * downloaded app is admitted only after its picture has been written to disk, while the stored
 * path fetches no pictures. ShowAd sets up the panel and starts Refresh, which calls ShowAd again,
 * so the cycle runs on until HideInhouseAd stops the timer. The view's inHouse kind goes into each
 * file path used here.
 */
#include "ads/CrossPromoController.h"

#include <exception>
#include <filesystem>
#include <memory>

#include "ads/AddsCalling.h"
#include "ads/RoutineWithData.h"
#include "ads/Utils.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetJson.h"
#include "platform/net/Url.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/Registration.h"
#include "platform/services/PlatformSettings.h"
#include "platform/services/SystemServices.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/GoogleAnalytics_Android.h"

namespace game {

namespace {

// Why a finished request gave no usable body, or "" when it did.
std::string RequestError(const zv::HttpResult& r) {
  if (!r.ok()) return r.error;
  // An answer with an error status counts as a failure too: a 404 gives "HTTP 404", and its page
  // is neither parsed as a descriptor nor stored as a picture.
  if (r.status >= 400) return "HTTP " + std::to_string(r.status);
  return {};
}

std::optional<AppItem> ReadApp(const nlohmann::json& entry) {
  auto title = zv::NetJson::String(entry, "AppTitle");
  auto icon = zv::NetJson::String(entry, "IconUrl");
  auto id = zv::NetJson::String(entry, "Id");
  if (!title || !icon || !id) {
    zv::log::Error("CrossPromo: an app entry lacks AppTitle, IconUrl or Id; skipped");
    return std::nullopt;
  }
  // This is the one gate for ids. What ends up in the descriptor has passed it, so later code
  // builds file paths and links from Id without testing again.
  if (!CrossPromoController::SafeId(*id)) {
    zv::log::Error("CrossPromo: app id " + zv::JsonExcerpt(*id) +
                   " has characters other than letters, digits, '.' and '_'; skipped");
    return std::nullopt;
  }
  return AppItem{*title, *icon, *id};
}

}  // namespace

// Plain ASCII ranges are compared, so the locale plays no part and bytes of accented letters fail.
// "com.abc_1" passes, while "a/b" and "a-b" do not; 255 characters are accepted, 256 are not.
bool CrossPromoController::SafeId(const std::string& id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (unsigned char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_';
    if (!ok) return false;
  }
  // "." and ".." alone would name folders, not files.
  return id != "." && id != "..";
}

std::string CrossPromoController::StoreLink(const std::string& id) {
  // Escaping leaves an id that passed SafeId unchanged, but this method is public and may be given
  // other text.
  return zv::PlatformSettings::Current().store +
         "/store/apps/details?id=" + zv::Url::EscapeQuery(id);
}

void CrossPromoController::Log(const std::string& text) const {
  if (LogOn) zv::log::Info(text);
}

void CrossPromoController::LogError(const std::string& text) const {
  // With LogOn off, failed downloads and pictures leave no trace in the log; the errors of
  // ParseResponse are written regardless.
  if (LogOn) zv::log::Error(text);
}

void CrossPromoController::Start() {
  // Hidden before the descriptor arrives, so no empty panel shows meanwhile. If no app qualifies,
  // it simply stays hidden.
  if (PromoWindow) PromoWindow->SetActive(false);
  StartRoutine(UseOldFile ? StoredDescriptor() : Download());
}

CrossPromoDescriptor CrossPromoController::ParseResponse(const std::string& json) const {
  CrossPromoDescriptor d;
  // Tested before parsing, so an oversized body costs no parse: 1048576 bytes still pass, one more
  // does not. Each failure in this method returns a descriptor with AppsCount 0, at which the
  // callers stop.
  if (json.size() > kMaxDescriptorBytes) {
    zv::log::Error("CrossPromo: descriptor of " + std::to_string(json.size()) +
                   " bytes is over the limit; no apps");
    return d;
  }
  std::string error;
  std::optional<nlohmann::json> doc = zv::NetJson::Parse(json, &error);
  if (!doc || !doc->is_object()) {
    zv::log::Error("CrossPromo: descriptor is not a JSON object" +
                   (error.empty() ? std::string() : ": " + error) + "; no apps");
    return d;
  }
  // Looks up "AppsList-Android". A descriptor without that key is accepted quietly as having no
  // apps.
  auto list = doc->find(std::string(KEY_APPLIST) + KEY_ANDROID);
  if (list == doc->end()) return d;
  if (!list->is_array()) {
    zv::log::Error("CrossPromo: the app list is not an array; no apps");
    return d;
  }
  for (const nlohmann::json& entry : *list) {
    if (auto app = ReadApp(entry)) d.Items.push_back(std::move(*app));
  }
  // Counts accepted entries, not listed ones: five entries of which one has a bad id give 4.
  d.AppsCount = static_cast<int>(d.Items.size());
  return d;
}

zv::Routine CrossPromoController::Download() {
  // A view without an address of its own uses the game's descriptor address.
  const std::string url =
      DescriptorUrl.empty() ? zv::PlatformSettings::Current().descriptor : DescriptorUrl;
  std::shared_ptr<zv::HttpRequest> request = zv::HttpClient::Of(world()).Get(url);
  co_await request->Completion();
  const std::string why = RequestError(request->result());
  if (!why.empty()) {
    LogError("CrossPromo: WWW error: " + why);
    co_return;
  }
  Log("CrossPromo: Descriptor downloaded");
  parsedjson = request->result().body;
  co_await Response(parsedjson);
}

// The text is taken by value because the routine pauses for each picture, and a reference could
// outlive its string.
zv::Routine CrossPromoController::Response(std::string text) {
  descriptor = ParseResponse(text);
  // Of all kinds, only an Icon view writes the descriptor text to disk.
  if (inHouse == InHouse::Icon) {
    const std::filesystem::path file = Utils::GetSettingsFilePath(inHouse);
    if (!file.empty()) zv::AtomicFile::Write(file, text, false);
  }
  if (descriptor.AppsCount <= 0) co_return;
  for (size_t i = 0; i < descriptor.Items.size(); ++i) {
    // Pictures are fetched one after another, in list order. A failure drops just that app, and
    // the install test comes after the picture is stored.
    RoutineWithData<bool> picture([this, i](bool& out) { return Picture(i, out); });
    co_await picture.Run();
    if (!picture.result()) {
      LogError("CrossPromo: Failded to load image");
    } else if (!isAppInstalled(descriptor.Items[i].Id)) {
      Apps.push_back(descriptor.Items[i]);
    }
  }
  if (ShowAdOnStart) ShowAd();
}

zv::Routine CrossPromoController::Picture(size_t index, bool& loaded) {
  // Set first, so that each early exit reports a failure.
  loaded = false;
  // A copy, so the item stays valid across the wait whatever happens to the descriptor meanwhile.
  const AppItem item = descriptor.Items[index];
  std::shared_ptr<zv::HttpRequest> request = zv::HttpClient::Of(world()).Get(item.IconUrl);
  co_await request->Completion();
  const std::string why = RequestError(request->result());
  if (!why.empty()) {
    LogError("CrossPromo: WWW error: " + why);
    co_return;
  }
  const std::filesystem::path file = Utils::GetImagePath(inHouse, item.Id);
  loaded = !file.empty() && zv::AtomicFile::Write(file, request->result().body, false);
}

zv::Routine CrossPromoController::StoredDescriptor() {
  // Without a stored file the view falls back to the download, which fills Apps and shows the
  // panel itself.
  if (!Utils::ConfigFileExists(inHouse)) {
    co_await Download();
    co_return;
  }
  std::optional<std::string> text = zv::AtomicFile::Read(Utils::GetSettingsFilePath(inHouse));
  descriptor = ParseResponse(text.value_or(""));
  if (descriptor.AppsCount <= 0) co_return;
  for (const AppItem& item : descriptor.Items) {
    if (!isAppInstalled(item.Id)) Apps.push_back(item);
  }
  if (ShowAdOnStart) ShowAd();
}

bool CrossPromoController::isAppInstalled(const std::string& bundleID) const {
  try {
    Log(" ********LaunchOtherApp " + bundleID);
    return zv::SystemServices::CanLaunchApp(bundleID);
  } catch (const std::exception& e) {
    // A failed check counts as not installed, so the app stays on offer.
    Log(std::string("exception") + e.what());
    return false;
  }
}

void CrossPromoController::ShowAd() {
  if (Apps.empty()) return;
  // The size is the exclusive upper bound: with three apps the index is 0, 1 or 2. The same app
  // can come up twice in a row.
  const AppItem app = Apps[world().random().Range(0, static_cast<int>(Apps.size()))];
  const zv::Ref<CrossPromoController> self(this);
  for (zv::Button* button : {PlayBtn.Get(), OkBtn.Get()}) {
    if (!button) continue;
    // Each round replaces the previous tap handler. Otherwise handlers would pile up, and one tap
    // after three rounds would open three store pages. Listeners added elsewhere to these buttons
    // are removed as well.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([self, id = app.Id] {
      if (self) self->Tap(id);
    });
  }
  if (inHouse == InHouse::AppOpen && AppName) AppName->text = zv::SystemServices::ProductName();
  std::optional<zv::Sprite> sprite = Utils::GetPromoSprite(inHouse, app.Id);
  // A picture that is gone or does not decode: the panel stays as it is this time.
  if (!sprite) return;
  if (PromoImage) PromoImage->sprite = std::move(*sprite);
  if (PromoWindow) PromoWindow->SetActive(true);
  // Keeps a single timer running. With RefreshTime 5, a tap 3 seconds into a round puts the next
  // switch at second 8, not 5.
  StopRoutine(refresh_);
  refresh_ = StartRoutine(Refresh());
  GoogleAnalytics(app.AppTitle);
}

zv::Routine CrossPromoController::Refresh() {
  co_await zv::RealSeconds(RefreshTime);
  // Runs inside the very routine that refresh_ names, which ShowAd stops and replaces, so this has
  // to stay the last step.
  ShowAd();
}

void CrossPromoController::HideInhouseAd() {
  // Without this the waiting Refresh would bring the panel back. Apps is kept, so a later ShowAd
  // works at once.
  StopRoutine(refresh_);
  if (PromoWindow) PromoWindow->SetActive(false);
}

void CrossPromoController::ShowBanner() {
  if (zv::Ref<AddsCalling> ads = AddsCalling::Instance()) ads->ShowBanner();
}

void CrossPromoController::Tap(const std::string& id) {
  // The store page opens first; then the panel moves on to another random pick while the player is
  // away.
  zv::SystemServices::OpenUrl(StoreLink(id));
  ShowAd();
  GoogleAnalytics(GAString);
  GoogleAnalytics(id);
}

void CrossPromoController::GoogleAnalytics(const std::string& str) {
  Log(str);
  // Tracking must not disturb the panel, so a missing tracker and a failing one both end in the
  // same log line. This runs for each app shown as well as for taps: at 5 seconds a round, about
  // 12 screens a minute.
  try {
    zv::Ref<GoogleAnalytics_Android> tracker = GoogleAnalytics_Android::Instance();
    if (!tracker) throw std::runtime_error("no tracker");
    tracker->LogScreen(str);
  } catch (...) {
    zv::log::Info("No Instance");
  }
}

ZV_REGISTER_ENUM(InHouse, "InHouse", {"TopBanner", InHouse::TopBanner},
                 {"SmartBanner", InHouse::SmartBanner}, {"Icon", InHouse::Icon},
                 {"Big", InHouse::Big}, {"Native", InHouse::Native},
                 {"InhouseAd", InHouse::InhouseAd}, {"AppOpen", InHouse::AppOpen});
// Apps and descriptor are not registered, as they are filled at run time.
ZV_REGISTER_COMPONENT(CrossPromoController, "CrossPromoController",
                      field("ShowAdOnStart", &Self::ShowAdOnStart),
                      field("RefreshTime", &Self::RefreshTime),
                      field("DescriptorUrl", &Self::DescriptorUrl), field("LogOn", &Self::LogOn),
                      field("PromoWindow", &Self::PromoWindow), field("PlayBtn", &Self::PlayBtn),
                      field("OkBtn", &Self::OkBtn), field("PromoImage", &Self::PromoImage),
                      field("AppName", &Self::AppName), field("inHouse", &Self::inHouse),
                      field("UseOldFile", &Self::UseOldFile), field("GAString", &Self::GAString),
                      field("parsedjson", &Self::parsedjson), operation("ShowAd", &Self::ShowAd),
                      operation("HideInhouseAd", &Self::HideInhouseAd),
                      operation("ShowBanner", &Self::ShowBanner));

}  // namespace game
