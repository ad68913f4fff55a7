/*
 * Assembles nested JSON scene objects, components and event calls, moving the by-value arguments
 * into the result so that fragments can be composed inline.
 */
#include "ui/SceneJson.h"

namespace zvtest {

using Json = nlohmann::json;

Json Node(const std::string& name, Json components, Json children) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

Json RectNode(const std::string& name, const Json& rect, Json components, Json children) {
  Json node = Node(name, std::move(components), std::move(children));
  node["rect"] = rect;
  return node;
}

Json Part(const std::string& type, Json fields) {
  // Replaces a "type" already present in the fields.
  fields["type"] = type;
  return fields;
}

Json Call(const std::string& ref, const std::string& component, const std::string& call, Json arg) {
  Json c = {{"ref", ref}, {"call", call}};
  // An empty component or null argument leaves its key out altogether.
  if (!component.empty()) c["component"] = component;
  if (!arg.is_null()) c["arg"] = std::move(arg);
  return Json::array({c});
}

}  // namespace zvtest
