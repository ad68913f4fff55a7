#pragma once
// Reading one key of a JSON object whose value has a meaning of its own (a state's length, a
// clip's start): the texts say what the value is for, where a codec would say only "a number".
// For asset formats that read their JSON by hand rather than field by field.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/reflect/ReadContext.h"

namespace zv {

// A finite number at object[key] that `fits`; `out` is left as it is when the key is absent and
// not required. Problems read "expected <expected>[, got <value>]" at path/key.
bool ReadKeyedNumber(const nlohmann::json& object, const char* key, const std::string& path,
                     double& out, bool required, const std::string& expected,
                     const std::function<bool(double)>& fits, ReadContext& ctx);

// A non-empty string at object[key], with the same rules and texts.
bool ReadKeyedText(const nlohmann::json& object, const char* key, const std::string& path,
                   std::string& out, bool required, const std::string& expected, ReadContext& ctx);

}  // namespace zv
