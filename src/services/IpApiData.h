#pragma once
// The part of a geolocation reply the region lookup reads.

#include <optional>
#include <string>

namespace game {

struct IpApiData {
  std::string country_name;

  // The reply's JSON object, member "country_name" (empty when absent or not a text); nothing
  // when the text is not a JSON object.
  [[nodiscard]] static std::optional<IpApiData> CreateFromJSON(const std::string& jsonString);
};

}  // namespace game
