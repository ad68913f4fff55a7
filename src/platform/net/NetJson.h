#pragma once
// JSON that arrives from the network: parsed with a nesting limit (a hostile body cannot exhaust
// the stack or memory through depth) and read member by member, each checked for its type.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zv {

class NetJson {
 public:
  static constexpr int kMaxDepth = 32;

  // The parsed value, or nothing when `text` is not JSON or nests arrays and objects deeper than
  // `maxDepth`; `error` says which.
  [[nodiscard]] static std::optional<nlohmann::json> Parse(std::string_view text,
                                                           std::string* error = nullptr,
                                                           int maxDepth = kMaxDepth);
  // Member `key` of `object` when `object` is an object and the member a string.
  [[nodiscard]] static std::optional<std::string> String(const nlohmann::json& object,
                                                         std::string_view key);
  [[nodiscard]] static std::optional<double> Number(const nlohmann::json& object,
                                                    std::string_view key);
  [[nodiscard]] static std::optional<bool> Bool(const nlohmann::json& object, std::string_view key);
  // The deepest nesting of arrays and objects in `text`, strings skipped; stops counting (and
  // returns) once it passes `limit`.
  [[nodiscard]] static int Depth(std::string_view text, int limit);
};

}  // namespace zv
