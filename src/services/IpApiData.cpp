/*
 * Reads the country name out of a geolocation reply, keeping unreadable replies apart from those
 * without a country.
 */
#include "services/IpApiData.h"

#include "platform/net/NetJson.h"

namespace game {

std::optional<IpApiData> IpApiData::CreateFromJSON(const std::string& jsonString) {
  auto json = zv::NetJson::Parse(jsonString);
  if (!json || !json->is_object()) return std::nullopt;
  return IpApiData{zv::NetJson::String(*json, "country_name").value_or("")};
}

}  // namespace game
