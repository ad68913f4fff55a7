/*
 * Turns a list of points into a flat ribbon of triangles. The points are brought to world space,
 * near-duplicates are dropped, and each point left gets a sideways offset from its width and the
 * line's direction there. Two triangles per segment are then built from those offsets, with u
 * chosen by the texture mode. Nothing is cached, so edits to the points show at the next call.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"

namespace zv {
namespace {

// Ribbon drops points nearer than this to the last kept one, which keeps its normalised
// differences from dividing by zero.
constexpr float kMinSegment = 1e-3f;  // metres

// A unit vector across `along` in the plane facing `normal`, or any sideways one if they line up.
glm::vec3 Across(const glm::vec3& normal, const glm::vec3& along) {
  glm::vec3 side = glm::cross(normal, along);
  // The cross product vanishes when the line runs along the normal, and normalising it would give
  // NaN. World up stands in, then x if the line is vertical too.
  if (glm::dot(side, side) < 1e-12f) side = glm::cross(glm::vec3(0, 1, 0), along);
  if (glm::dot(side, side) < 1e-12f) side = glm::vec3(1, 0, 0);
  return glm::normalize(side);
}

}  // namespace

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the list.
  positions.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, const glm::vec3& point) {
  if (index < 0 || index >= positionCount()) return;
  positions[static_cast<size_t>(index)] = point;
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<glm::vec3> out;
  out.reserve(positions.size());
  for (const glm::vec3& p : positions) out.push_back(transform()->TransformPoint(p));
  return out;
}

float LineRenderer::Length() const {
  const std::vector<glm::vec3> points = WorldPositions();
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
  return length;
}

std::vector<LineRenderer::Vertex> LineRenderer::Ribbon(const glm::vec3& viewForward) const {
  std::vector<glm::vec3> points;
  for (const glm::vec3& p : WorldPositions()) {
    // Compares with the last kept point, not the previous input, so a run of tiny steps still adds
    // up to a kept point.
    if (points.empty() || glm::distance(points.back(), p) >= kMinSegment) points.push_back(p);
  }
  std::vector<Vertex> out;
  if (points.size() < 2) return out;
  const glm::vec3 normal =
      alignment == LineAlignment::TransformZ ? transform()->forward() : viewForward;

  std::vector<float> along(points.size(), 0.0f);  // distance from the start
  for (size_t i = 1; i < points.size(); ++i) {
    along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
  }
  const float total = along.back();
  // Each point's sideways offset follows the mean direction of its two segments (a mitre), so
  // neighbouring segments meet without a gap.
  std::vector<glm::vec3> side(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 in = i > 0 ? glm::normalize(points[i] - points[i - 1]) : glm::vec3(0.0f);
    const glm::vec3 outDir =
        i + 1 < points.size() ? glm::normalize(points[i + 1] - points[i]) : glm::vec3(0.0f);
    glm::vec3 dir = in + outDir;
    // The sum is near zero where the line doubles straight back on itself, so the incoming
    // direction is used alone.
    if (glm::dot(dir, dir) < 1e-8f) dir = i > 0 ? in : outDir;
    // Width goes by distance, not index: from 2 to 1, a point three quarters along is 1.25 wide
    // and its offset 0.625.
    const float width = startWidth + (endWidth - startWidth) * (total > 0 ? along[i] / total : 0);
    side[i] = Across(normal, glm::normalize(dir)) * (0.5f * width);
  }
  // A tile is as long as the mean width: widths 1 and 3 give 2, so a 10 m line repeats five times.
  // The lower bound keeps zero widths from dividing by zero.
  const float tile = std::max(0.5f * (startWidth + endWidth), kMinSegment);
  // `segment` matters only in PerSegment mode, where an inner point is 1 as the end of one segment
  // and 0 as the start of the next.
  auto u = [&](size_t i, size_t segment) {
    switch (textureMode) {
      case LineTextureMode::Tile:
        return along[i] / tile;
      case LineTextureMode::PerSegment:
        return i == segment ? 0.0f : 1.0f;
      case LineTextureMode::Stretch:
        break;
    }
    return total > 0 ? along[i] / total : 0.0f;
  };
  // Corners are repeated rather than shared between segments, which lets u jump at a joint. Both
  // triangles wind the same way.
  for (size_t s = 0; s + 1 < points.size(); ++s) {
    const Vertex a{points[s] - side[s], {u(s, s), 0.0f}};
    const Vertex b{points[s] + side[s], {u(s, s), 1.0f}};
    const Vertex c{points[s + 1] - side[s + 1], {u(s + 1, s), 0.0f}};
    const Vertex d{points[s + 1] + side[s + 1], {u(s + 1, s), 1.0f}};
    out.insert(out.end(), {a, c, b, b, c, d});
  }
  return out;
}

ZV_REGISTER_ENUM(LineTextureMode, "LineTextureMode", {"Stretch", LineTextureMode::Stretch},
                 {"Tile", LineTextureMode::Tile}, {"PerSegment", LineTextureMode::PerSegment});
ZV_REGISTER_ENUM(LineAlignment, "LineAlignment", {"View", LineAlignment::View},
                 {"TransformZ", LineAlignment::TransformZ});

ZV_REGISTER_COMPONENT(
    LineRenderer, "LineRenderer", field("positions", &LineRenderer::positions),
    property("positionCount", &LineRenderer::positionCount, &LineRenderer::SetPositionCount),
    field("startWidth", &LineRenderer::startWidth), field("endWidth", &LineRenderer::endWidth),
    field("material", &LineRenderer::material), field("textureMode", &LineRenderer::textureMode),
    field("alignment", &LineRenderer::alignment),
    field("useWorldSpace", &LineRenderer::useWorldSpace),
    field("castShadows", &LineRenderer::castShadows),
    field("receiveShadows", &LineRenderer::receiveShadows));

}  // namespace zv
