#include "platform/reflect/KeyedRead.h"

#include <cmath>

namespace zv {
namespace {

// The value at object[key] when present; reports a required key that is missing.
const nlohmann::json* KeyedValue(const nlohmann::json& object, const char* key,
                                 const std::string& at, bool required, const std::string& expected,
                                 ReadContext& ctx, bool& ok) {
  ok = true;
  if (object.contains(key)) return &object[key];
  if (required) {
    ctx.Error(at, "expected " + expected);
    ok = false;
  }
  return nullptr;
}

}  // namespace

bool ReadKeyedNumber(const nlohmann::json& object, const char* key, const std::string& path,
                     double& out, bool required, const std::string& expected,
                     const std::function<bool(double)>& fits, ReadContext& ctx) {
  const std::string at = path + "/" + key;
  bool ok = true;
  const nlohmann::json* v = KeyedValue(object, key, at, required, expected, ctx, ok);
  if (!v) return ok;
  if (!v->is_number() || !std::isfinite(v->get<double>()) || !fits(v->get<double>())) {
    ctx.Error(at, "expected " + expected + ", got " + JsonExcerpt(*v));
    return false;
  }
  out = v->get<double>();
  return true;
}

bool ReadKeyedText(const nlohmann::json& object, const char* key, const std::string& path,
                   std::string& out, bool required, const std::string& expected, ReadContext& ctx) {
  const std::string at = path + "/" + key;
  bool ok = true;
  const nlohmann::json* v = KeyedValue(object, key, at, required, expected, ctx, ok);
  if (!v) return ok;
  if (!v->is_string() || v->get<std::string>().empty()) {
    ctx.Error(at, "expected " + expected + ", got " + JsonExcerpt(*v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

}  // namespace zv
