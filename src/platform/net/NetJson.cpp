/*
 * Scans text for nesting depth before handing it to the JSON parser, then reads typed members from
 * the result. The readers share Member and return nothing for a missing key, a wrong type or a
 * non-object.
 */
#include "platform/net/NetJson.h"

#include <algorithm>

namespace zv {

int NetJson::Depth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      // Unbalanced closers can take this below zero; the parser rejects such text afterwards.
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> NetJson::Parse(std::string_view text, std::string* error,
                                             int maxDepth) {
  if (Depth(text, maxDepth) > maxDepth) {
    if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return std::nullopt;
  }
  // The false turns exceptions off: bad text gives a discarded value instead.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    if (error) *error = "not JSON";
    return std::nullopt;
  }
  return value;
}

namespace {

// The pointer refers into `object` and holds only while that stays alive and unchanged.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::optional<std::string> NetJson::String(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* v = Member(object, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<double> NetJson::Number(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* v = Member(object, key);
  if (!v || !v->is_number()) return std::nullopt;
  // Integers are accepted too; beyond 2^53 they may be rounded.
  return v->get<double>();
}

std::optional<bool> NetJson::Bool(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* v = Member(object, key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

}  // namespace zv
