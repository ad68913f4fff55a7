#include "platform/ui/Icon.h"

#include <algorithm>

#include "platform/reflect/Registration.h"

namespace zv {

bool Icon::IsShape(std::string_view name) {
  return std::find(kShapes.begin(), kShapes.end(), name) != kShapes.end();
}

ZV_REGISTER_COMPONENT(Icon, "Icon", field("shape", &Icon::shape), field("color", &Icon::color));

}  // namespace zv
