/*
 * Turns argument kinds, numbers, vectors, strings and object references into the text shown in
 * messages and probes. The vector overloads format each component through FormatReal, so its
 * rounding rules hold there too.
 */
#include "platform/reflect/Value.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace zv {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Bool:
      return "a boolean";
    case ArgKind::Int:
      return "an integer";
    case ArgKind::Float:
      return "a number";
    case ArgKind::String:
      return "a string";
    case ArgKind::Object:
      return "an object reference";
  }
  return "?";
}

std::string FormatReal(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the zero stripping, so 10 goes from "10.0000" to "10." and then "10", while
  // 2.5 ends as "2.5".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // Small negatives round to zero but keep their sign: -0.00001 prints as "-0.0000" and is
  // stripped to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string FormatVec(const glm::vec2& v) {
  return "(" + FormatReal(v.x) + ", " + FormatReal(v.y) + ")";
}

std::string FormatVec(const glm::vec3& v) {
  return "(" + FormatReal(v.x) + ", " + FormatReal(v.y) + ", " + FormatReal(v.z) + ")";
}

std::string FormatVec(const glm::vec4& v) {
  return "(" + FormatReal(v.x) + ", " + FormatReal(v.y) + ", " + FormatReal(v.z) + ", " +
         FormatReal(v.w) + ")";
}

std::string QuoteString(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    // Quotes and backslashes gain a backslash; a newline becomes two characters, keeping the
    // result on one line.
    if (ch == '"' || ch == '\\') out += '\\';
    if (ch == '\n') {
      out += "\\n";
      continue;
    }
    out += ch;
  }
  return out + "\"";
}

std::string FormatObject(const Object* o) {
  if (!o) return "none";
  if (auto* g = dynamic_cast<const GameObject*>(o)) return g->Path();
  if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject()->Path();
  return "none";
}

}  // namespace zv
