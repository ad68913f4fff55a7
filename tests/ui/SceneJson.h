#pragma once
// Short builders for the scene fragments the UI tests load.

#include <string>

#include <nlohmann/json.hpp>

namespace zvtest {

// A scene object with components and children.
[[nodiscard]] nlohmann::json Node(const std::string& name,
                                  nlohmann::json components = nlohmann::json::array(),
                                  nlohmann::json children = nlohmann::json::array());
// A scene object with a rect [x, y, width, height].
[[nodiscard]] nlohmann::json RectNode(const std::string& name, const nlohmann::json& rect,
                                      nlohmann::json components = nlohmann::json::array(),
                                      nlohmann::json children = nlohmann::json::array());
// A component of `type` with the given fields.
[[nodiscard]] nlohmann::json Part(const std::string& type,
                                  nlohmann::json fields = nlohmann::json::object());
// A scene event of one call: `call` on the object at `ref`, on its `component` unless empty.
[[nodiscard]] nlohmann::json Call(const std::string& ref, const std::string& component,
                                  const std::string& call, nlohmann::json arg = nullptr);

}  // namespace zvtest
