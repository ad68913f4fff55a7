#pragma once
// LinePainter: the desktop player's flat overlays in the 3D view, drawn with OpenGL 3.3 core
// after the meshes: every active LineRenderer as a ribbon (its material's "_Color", with chevrons
// running along it where the texture would be, as pictures are not drawn yet), and, when asked,
// the navigation mesh as a translucent green sheet.
//
// Explicit brackets as GlRenderer: Create once a GL context is current, Draw each frame after
// the meshes, Destroy before the context goes.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

class LineRenderer;
class World;

class LinePainter {
 public:
  LinePainter() = default;
  LinePainter(const LinePainter&) = delete;
  LinePainter& operator=(const LinePainter&) = delete;

  // Compiles the shader; false (and `why` set) when the context cannot.
  bool Create(std::string& why);
  void Destroy();
  // Draws the lines (and the navigation mesh when `navMesh`) through the world's main camera.
  void Draw(World& world, bool navMesh);

  // Lines drawn by the last Draw.
  [[nodiscard]] int linesLastFrame() const { return lines_; }

 private:
  void Upload(const std::vector<float>& vertices);
  void DrawTriangles(const std::vector<float>& vertices, const glm::vec4& color, bool chevrons);

  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  int uViewProj_ = -1;
  int uColor_ = -1;
  int uChevrons_ = -1;
  int lines_ = 0;
  // The frame's working lists, kept between frames for their storage.
  std::vector<const LineRenderer*> found_;
  std::vector<float> vertices_;
};

}  // namespace zv
