/*
 * Runs the country lookup as a coroutine of chained web requests: wait, fetch the public address,
 * check it, fetch its country, store one integer. A step that fails ends the routine before the
 * Prefs write. Each GetCountry call starts its own routine.
 */
#include "services/GetRegion.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "platform/reflect/Registration.h"
#include "platform/services/PlatformSettings.h"
#include "platform/storage/Prefs.h"
#include "services/IpApiData.h"

namespace game {
namespace {

// The echo's text without the line end or spaces a service may put around it.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of whitespace alone must leave here, since substr throws when it starts at npos.
  // Otherwise " ab\n" has first 1 and last 2, which gives length 2.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void GetRegion::Start() {
  GetCountry();
}

void GetRegion::GetCountry() {
  StartRoutine(SetCountry());
}

zv::Routine GetRegion::SetCountry() {
  co_await zv::RealSeconds(2);
  const zv::PlatformSettings::Region& region = zv::PlatformSettings::Current().region;
  auto echo = zv::HttpClient::Of(world()).Get(region.ipEcho);
  co_await echo->Completion();
  if (!echo->result().ok()) {
    zv::log::Error("Region lookup failed: " + echo->result().error);
    co_return;
  }
  // The reply becomes part of an address: only an IP address may.
  const std::string ip = Trimmed(echo->result().body);
  if (!zv::Url::IsIpAddress(ip)) {
    zv::log::Error("Region lookup failed: the address service did not answer with an address");
    co_return;
  }
  auto geo = zv::HttpClient::Of(world()).Get(region.geolocation + ip + "/json/");
  co_await geo->Completion();
  auto data = IpApiData::CreateFromJSON(geo->result().body);
  // Whether the request itself succeeded is asked only once parsing has failed, to choose which
  // reason to log.
  if (!data) {
    zv::log::Error("Region lookup failed: " + (geo->result().ok()
                                                   ? std::string("the reply is not a JSON object")
                                                   : geo->result().error));
    co_return;
  }
  // The match is exact and case-sensitive; a reply without country_name yields an empty text and
  // so stores 0.
  zv::Prefs::SetInt("IsRussia", data->country_name == "Russia" ? 1 : 0);
}

ZV_REGISTER_COMPONENT(GetRegion, "GetRegion", operation("GetCountry", &GetRegion::GetCountry));

}  // namespace game
