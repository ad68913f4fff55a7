/*
 * Checks that parsing untrusted text stops at a nesting limit and reports why it failed, and that
 * field readers return an empty optional, not a converted value, when a field is absent or has
 * another type.
 */
#include "platform/net/NetJson.h"

#include <gtest/gtest.h>

namespace {

TEST(NetJson, ParsesWithinTheDepthLimit) {
  // Object, array and inner object make three levels, exactly the limit given. Brackets inside the
  // string do not count.
  auto v = zv::NetJson::Parse(R"({"a": [1, {"b": "[[[[not nesting"}]})", nullptr, 3);
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["a"][1]["b"], "[[[[not nesting");
}

TEST(NetJson, RefusesDeepNestingAndNonJson) {
  std::string error;
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(zv::NetJson::Parse(deep, &error));
  EXPECT_EQ(error, "nested deeper than 32 levels");
  EXPECT_FALSE(zv::NetJson::Parse("<html>busy</html>", &error));
  EXPECT_EQ(error, "not JSON");
  EXPECT_FALSE(zv::NetJson::Parse("", &error));
  // Escaped quotes do not end a string early.
  EXPECT_TRUE(zv::NetJson::Parse(R"(["\"[[[[", 1])", nullptr, 1));
}

TEST(NetJson, FieldsAreReadOnlyWithTheirType) {
  const auto v = nlohmann::json::parse(R"({"s": "x", "n": 2, "b": true, "o": {}})");
  EXPECT_EQ(zv::NetJson::String(v, "s"), "x");
  EXPECT_EQ(zv::NetJson::String(v, "n"), std::nullopt);
  EXPECT_EQ(zv::NetJson::String(v, "missing"), std::nullopt);
  EXPECT_EQ(zv::NetJson::Number(v, "n"), 2);
  EXPECT_EQ(zv::NetJson::Bool(v, "b"), true);
  EXPECT_EQ(zv::NetJson::Bool(v, "s"), std::nullopt);
  // An array that contains "s" has no field of that name, so the reader must cope with a value
  // that is not an object.
  EXPECT_EQ(zv::NetJson::String(nlohmann::json::array({"s"}), "s"), std::nullopt);
}

}  // namespace
