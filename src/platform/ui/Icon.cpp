#include "platform/ui/Icon.h"

#include <algorithm>

#include "platform/reflect/Registration.h"

namespace zv {

bool Icon::IsShape(std::string_view name) {
  return std::find(kShapes.begin(), kShapes.end(), name) != kShapes.end();
}

namespace {

const std::string& ShapeExpected() {
  static const std::string text = [] {
    std::string s = "one of the icon shapes (";
    for (size_t i = 0; i < Icon::kShapes.size(); ++i) {
      s += (i ? ", \"" : "\"") + std::string(Icon::kShapes[i]) + "\"";
    }
    return s + ")";
  }();
  return text;
}

// The shape field refuses names the painter cannot draw, so a misspelt icon is a content error
// instead of an empty spot on the screen.
FieldInfo ShapeField() {
  FieldInfo f;
  f.name = "shape";
  f.expected = ShapeExpected();
  f.read = [](void* self, const Json& j, ReadContext& ctx, const std::string& path) {
    if (j.is_string() && Icon::IsShape(j.get<std::string>())) {
      static_cast<Icon*>(self)->shape = j.get<std::string>();
      return true;
    }
    ctx.Error(path, "expected " + ShapeExpected() + ", got " + JsonExcerpt(j));
    return false;
  };
  f.print = [](const void* self) {
    return Codec<std::string>::Print(static_cast<const Icon*>(self)->shape);
  };
  return f;
}

[[maybe_unused]] const bool kRegistered = [] {
  using namespace reg;
  TypeInfo& info = AddObjectType<Icon>("Icon", TypeKind::Component);
  info.fields.push_back(ShapeField());
  Apply<Icon>(info, field("color", &Icon::color));
  return true;
}();

}  // namespace

}  // namespace zv
