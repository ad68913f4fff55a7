#pragma once
// The service settings of content/platform.json: every outside address, key and account id the
// game uses, the simulated ad network's behaviour and the HTTP limits. Read once at start and
// checked field by field; nothing here is ever a literal in code.
//
// The ad network's SDK key is a secret: no message, log line or probe shows its value.

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/ContentError.h"

namespace zv {

class ContentFolder;
class World;

struct PlatformSettings {
  static constexpr const char* kFile = "platform.json";

  struct Product {
    std::string name;
    std::string package;
    std::string version;
    int bundle = 0;
  };
  struct Measurement {
    std::string endpoint;    // the hit goes to endpoint + "/collect" + query
    std::string propertyId;  // "UA-" 9 digits "-" 2 digits
  };
  struct Region {
    std::string ipEcho;       // answers the caller's public address as text
    std::string geolocation;  // geolocation + address + "/json/"
  };
  struct SimulatedFill {
    bool interstitial = true;
    bool rewarded = true;
    bool banner = true;
    bool mrec = true;
  };
  struct Ads {
    std::string sdkKey;  // secret
    std::string interstitialId;
    std::string rewardedId;
    std::string bannerId;
    std::string mrecId;
    std::string admobAppId;
    std::string testInterstitialId;  // the ads test panel's ids; may be empty
    std::string testRewardedId;
    std::string testStoreAppId;  // 10 digits
    SimulatedFill fill;
    double latency = 0.5;   // seconds from a load request to its outcome
    double closeAfter = 3;  // seconds a shown full-screen ad stays before it closes by itself
  };
  struct Http {
    double connectTimeout = 5;              // seconds
    double totalTimeout = 15;               // seconds, connect included
    long long maxBody = 8LL * 1024 * 1024;  // bytes
  };

  Product product;
  Measurement measurement;
  Region region;
  std::string store;          // store links: store + "/store/apps/details?id=" + the id
  std::string privacyPolicy;  // the page the main menu opens
  std::string descriptor;     // the cross-promotion descriptor's default address; may be empty
  Ads ads;
  Http http;

  // Reads and checks content/platform.json; nothing after adding every problem to `errors`.
  [[nodiscard]] static std::optional<PlatformSettings> Load(const ContentFolder& content,
                                                            ContentErrors& errors);
  // Reads and checks a service settings file given by path (the command line's --platform).
  [[nodiscard]] static std::optional<PlatformSettings> LoadFile(const std::filesystem::path& file,
                                                                ContentErrors& errors);
  // Checks a parsed platform.json; `file` names it in errors.
  [[nodiscard]] static std::optional<PlatformSettings> Parse(const nlohmann::json& json,
                                                             ContentErrors& errors,
                                                             const std::string& file = kFile);

  // The settings the current world was given; empty settings (no addresses) when it has none, so
  // tests and tools need no set-up and nothing leaves the machine.
  [[nodiscard]] static const PlatformSettings& Current();
  static void SetCurrent(World& world, PlatformSettings settings);
};

}  // namespace zv
