/*
 * Checks how platform.json is turned into settings and how its problems are reported. Each test
 * starts from a complete valid document, changes a few values and parses it. Parse either returns
 * settings or returns nothing and fills the error list, whose lines give the JSON pointer of the
 * value and the form expected there. The tests compare the whole error text, so a change of
 * wording, order or number of errors shows up here.
 */
#include "platform/services/PlatformSettings.h"

#include <gtest/gtest.h>

#include "support/TempContent.h"

namespace {

using Json = nlohmann::json;

// One line per error, so comparing the result with a single expected line also proves that nothing
// else was reported.
std::string Describe(const zv::ContentErrors& errors) {
  std::string s;
  for (const auto& e : errors) s += e.ToString() + "\n";
  return s;
}

TEST(PlatformSettings, ReadsEveryValue) {
  Json j = zvtest::TempContent::DefaultPlatform();
  j["descriptor"] = "http://127.0.0.1:9/promo.json";
  zv::ContentErrors errors;
  auto s = zv::PlatformSettings::Parse(j, errors);
  ASSERT_TRUE(s) << Describe(errors);
  EXPECT_EQ(s->product.name, "Zelvora");
  EXPECT_EQ(s->product.bundle, 21);
  EXPECT_EQ(s->measurement.propertyId, "UA-123456789-01");
  EXPECT_EQ(s->region.geolocation, "http://127.0.0.1:9/");
  EXPECT_EQ(s->ads.interstitialId, "0123456789abcdef");
  EXPECT_EQ(s->ads.admobAppId, "ca-app-pub-1234567890123456~1234567890");
  EXPECT_EQ(s->descriptor, "http://127.0.0.1:9/promo.json");
  EXPECT_DOUBLE_EQ(s->ads.latency, 0.5);
  EXPECT_EQ(s->http.maxBody, 1048576);
}

// Without the section the body limit falls back to 8 MiB, 8388608 bytes, against the 1048576 that
// the default document sets.
TEST(PlatformSettings, HttpLimitsAreOptional) {
  Json j = zvtest::TempContent::DefaultPlatform();
  j.erase("http");
  zv::ContentErrors errors;
  auto s = zv::PlatformSettings::Parse(j, errors);
  ASSERT_TRUE(s) << Describe(errors);
  EXPECT_EQ(s->http.maxBody, 8 * 1024 * 1024);
}

// One value to break in an otherwise valid document, with the message it must cause.
struct Bad {
  const char* pointer;  // JSON pointer of the value to replace
  Json value;
  const char* error;  // the whole error line
};

TEST(PlatformSettings, NamesEachBadValueAndItsForm) {
  // Several values miss their form by a single step: capital letters among the hexadecimal digits,
  // 15 digits for 16, 8 digits for 9, or 0 where the minimum is 1. Others have the wrong JSON
  // type, such as "21" in quotes for a number.
  const Bad cases[] = {
      {"/ads/interstitialId", "0123456789ABCDEF",
       "platform.json: /ads/interstitialId: expected 16 lowercase hexadecimal digits, got "
       "\"0123456789ABCDEF\""},
      {"/ads/rewardedId", "0123456789abcde",
       "platform.json: /ads/rewardedId: expected 16 lowercase hexadecimal digits, got "
       "\"0123456789abcde\""},
      {"/ads/admobAppId", "ca-app-pub-123~1",
       "platform.json: /ads/admobAppId: expected \"ca-app-pub-\", 16 digits, \"~\", 10 digits, "
       "got \"ca-app-pub-123~1\""},
      {"/measurement/propertyId", "UA-12345678-01",
       "platform.json: /measurement/propertyId: expected \"UA-\", 9 digits, \"-\", 2 digits, got "
       "\"UA-12345678-01\""},
      {"/measurement/endpoint", "ftp://analytics",
       "platform.json: /measurement/endpoint: expected an http or https address, got "
       "\"ftp://analytics\""},
      {"/region/ipEcho", 7,
       "platform.json: /region/ipEcho: expected an http or https address, got 7"},
      {"/ads/simulated/latency", -1,
       "platform.json: /ads/simulated/latency: expected a number of at least 0, got -1"},
      {"/ads/simulated/fill/banner", "yes",
       "platform.json: /ads/simulated/fill/banner: expected true or false, got \"yes\""},
      {"/http/maxBody", 0,
       "platform.json: /http/maxBody: expected a whole number of at least 1, got 0"},
      {"/product/bundle", "21",
       "platform.json: /product/bundle: expected a whole number of at least 0, got \"21\""},
  };
  for (const Bad& b : cases) {
    Json j = zvtest::TempContent::DefaultPlatform();
    // The document is built anew for each case, so this is its only bad value.
    j[Json::json_pointer(b.pointer)] = b.value;
    zv::ContentErrors errors;
    EXPECT_FALSE(zv::PlatformSettings::Parse(j, errors)) << b.pointer;
    EXPECT_EQ(Describe(errors), std::string(b.error) + "\n") << b.pointer;
  }
}

// Parsing goes on after the first problem. A missing section gives one line for the section
// itself, not one for each value inside it.
TEST(PlatformSettings, AMissingSectionAndEveryOtherProblemAreAllReported) {
  Json j = zvtest::TempContent::DefaultPlatform();
  j.erase("region");
  j["store"] = "";
  zv::ContentErrors errors;
  EXPECT_FALSE(zv::PlatformSettings::Parse(j, errors));
  EXPECT_EQ(Describe(errors),
            "platform.json: /region: missing\n"
            "platform.json: /store: expected an http or https address, got \"\"\n");
}

TEST(PlatformSettings, TheSdkKeyNeverAppearsInAnError) {
  std::string key(86, 'Q');
  // The length stays at 86 and only the last character breaks the rule, so the key is rejected for
  // its content while the rest looks like a real one.
  key.back() = '!';
  Json j = zvtest::TempContent::DefaultPlatform();
  j["ads"]["sdkKey"] = key;
  zv::ContentErrors errors;
  EXPECT_FALSE(zv::PlatformSettings::Parse(j, errors));
  const std::string text = Describe(errors);
  EXPECT_EQ(text,
            "platform.json: /ads/sdkKey: expected 86 letters and digits (the value is not "
            "shown)\n");
  // Looks for a short run of the key, so that a shortened or partly masked value would be caught
  // too.
  EXPECT_EQ(text.find("QQQQ"), std::string::npos);
}

}  // namespace
