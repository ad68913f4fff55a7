#pragma once
// Values that cross the reflection boundary: operation arguments and probe text.

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zv {

class Object;

// The parameter an operation takes.
enum class ArgKind { None, Bool, Int, Float, String, Object };

// A constant argument of a scene-event call or a runner step.
struct Arg {
  ArgKind kind = ArgKind::None;
  bool b = false;
  double number = 0;
  std::string text;
  Object* object = nullptr;  // a GameObject or Component, valid for the call

  static Arg Bool(bool v) {
    Arg a;
    a.kind = ArgKind::Bool;
    a.b = v;
    return a;
  }
  static Arg Number(double v, ArgKind k) {
    Arg a;
    a.kind = k;
    a.number = v;
    return a;
  }
  static Arg Text(std::string v) {
    Arg a;
    a.kind = ArgKind::String;
    a.text = std::move(v);
    return a;
  }
  static Arg ObjectArg(Object* o) {
    Arg a;
    a.kind = ArgKind::Object;
    a.object = o;
    return a;
  }
};

[[nodiscard]] const char* ArgKindName(ArgKind k);

// Probe formatting: reals with at most 4 decimals and no trailing zeros, vectors "(x, y, z)".
[[nodiscard]] std::string FormatReal(double v);
[[nodiscard]] std::string FormatVec(const glm::vec2& v);
[[nodiscard]] std::string FormatVec(const glm::vec3& v);
[[nodiscard]] std::string FormatVec(const glm::vec4& v);
[[nodiscard]] std::string QuoteString(const std::string& s);
// The path of a GameObject or of a component's object, or "none".
[[nodiscard]] std::string FormatObject(const Object* o);

}  // namespace zv
