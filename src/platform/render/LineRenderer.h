#pragma once
// LineRenderer: a ribbon through a list of points, `startWidth` wide at the first and `endWidth`
// at the last (in between by length along it), with a material laid along it by `textureMode`.
// Points are in world space (useWorldSpace, the default) or in the object's own space.
//
// The ribbon faces the camera (LineAlignment::View) or its object's forward axis
// (TransformZ): a line whose object is turned 90 degrees about x so that its forward points down
// lies flat on the floor. Ribbon() gives the triangles the desktop player draws.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/render/LineAlignment.h"
#include "platform/render/LineTextureMode.h"
#include "platform/render/Material.h"

namespace zv {

class LineRenderer : public Component {
 public:
  // One corner of the ribbon's triangles.
  struct Vertex {
    glm::vec3 position{0.0f};  // world space
    glm::vec2 uv{0.0f};        // u along the line (by textureMode), v across it (0 to 1)
  };

  std::vector<glm::vec3> positions;          // the points in order
  float startWidth = 1.0f;                   // metres at the first point
  float endWidth = 1.0f;                     // metres at the last point
  std::shared_ptr<const Material> material;  // drawn along it
  LineTextureMode textureMode = LineTextureMode::Stretch;
  LineAlignment alignment = LineAlignment::View;
  bool useWorldSpace = true;  // positions in world space
  bool castShadows = true;
  bool receiveShadows = true;

  // The number of points; setting it drops points past it or adds points at the origin.
  [[nodiscard]] int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);
  // Point `index`, or (0, 0, 0) outside the list.
  [[nodiscard]] glm::vec3 GetPosition(int index) const;
  // Sets point `index`; an index outside the list changes nothing.
  void SetPosition(int index, const glm::vec3& point);
  // The points in world space.
  [[nodiscard]] std::vector<glm::vec3> WorldPositions() const;
  // The length along the points, metres.
  [[nodiscard]] float Length() const;

  // The ribbon as triangles (three vertices each, two per segment), facing away from
  // `viewForward` for View alignment (the camera's forward) or along the object's forward for
  // TransformZ. Points closer together than a millimetre are skipped; fewer than two points draw
  // nothing.
  [[nodiscard]] std::vector<Vertex> Ribbon(const glm::vec3& viewForward) const;
};

}  // namespace zv
