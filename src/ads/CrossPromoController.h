#pragma once
// One in-house promotion panel: downloads the descriptor of promoted apps, stores each app's
// picture in the data folder, drops apps already installed, then shows a random app and switches
// to another one every few real seconds until hidden. A tap opens the shown app's store page.
//
// Outside data is checked before use: the descriptor is parsed with a nesting limit and a size
// cap, and an app id becomes part of a file name or a link only when it is made of letters,
// digits, "." and "_" (others are skipped with a logged error).

#include <string>
#include <vector>

#include "ads/AppItem.h"
#include "ads/CrossPromoDescriptor.h"
#include "ads/InHouse.h"
#include "platform/engine/Behaviour.h"

namespace zv {
class Button;
class Image;
class Text;
}  // namespace zv

namespace game {

class CrossPromoController : public zv::Behaviour {
 public:
  static constexpr const char* KEY_VERSION = "Version";
  static constexpr const char* KEY_APPLIST = "AppsList";
  static constexpr const char* KEY_IOS = "-iOS";
  static constexpr const char* KEY_ANDROID = "-Android";
  static constexpr size_t kMaxDescriptorBytes = size_t{1024} * 1024;
  static constexpr size_t kMaxIdLength = 255;

  bool ShowAdOnStart = false;
  float RefreshTime = 5;  // real seconds between app switches of a shown panel
  std::string DescriptorUrl;
  bool LogOn = false;
  zv::Ref<zv::GameObject> PromoWindow;
  zv::Ref<zv::Button> PlayBtn;
  zv::Ref<zv::Button> OkBtn;
  zv::Ref<zv::Image> PromoImage;
  zv::Ref<zv::Text> AppName;  // AppOpen panels only
  std::vector<AppItem> Apps;
  InHouse inHouse = InHouse::InhouseAd;
  bool UseOldFile = false;
  std::string GAString;
  std::string parsedjson;
  CrossPromoDescriptor descriptor;

  // Shows a random app (nothing when there is none) and keeps switching.
  void ShowAd();
  void HideInhouseAd();
  // Asks the ad façade for the policy's in-house banner.
  void ShowBanner();
  // The apps of this platform's list; a body of another shape gives none.
  [[nodiscard]] CrossPromoDescriptor ParseResponse(const std::string& json) const;
  [[nodiscard]] bool isAppInstalled(const std::string& bundleID) const;
  void GoogleAnalytics(const std::string& str);

  // Whether an outside app id may become part of a file name or a store link.
  [[nodiscard]] static bool SafeId(const std::string& id);
  // The store's app-details page of `id`.
  [[nodiscard]] static std::string StoreLink(const std::string& id);

 protected:
  void Start() override;

 private:
  zv::Routine Download();
  zv::Routine Response(std::string text);
  zv::Routine Picture(size_t index, bool& loaded);
  zv::Routine StoredDescriptor();
  zv::Routine Refresh();
  void Tap(const std::string& id);
  void Log(const std::string& text) const;
  void LogError(const std::string& text) const;

  zv::RoutineHandle refresh_;
};

}  // namespace game
