/*
 * Checks that CreateFromJSON reads country_name from a JSON object, leaves it empty when absent,
 * and gives no result for other input.
 */
#include "services/IpApiData.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(IpApiData, ReadsOnlyCountryNameFromAnObject) {
  auto d = IpApiData::CreateFromJSON(R"({"ip": "1.2.3.4", "country_name": "Russia", "x": [1]})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->country_name, "Russia");
  auto none = IpApiData::CreateFromJSON(R"({"country": "RU"})");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->country_name, "");
  // Valid JSON that is not an object fails just like empty or cut text.
  for (const char* bad :
       {"", "null", "\"Russia\"", "[{}]", "{", "{\"country_name\": \"Russia\"", "<html></html>"}) {
    EXPECT_FALSE(IpApiData::CreateFromJSON(bad)) << bad;
  }
}

}  // namespace
}  // namespace game
