#pragma once
// LinePainter: the desktop player's flat overlays in the 3D view, drawn with OpenGL 3.3 core
// after the meshes: every active LineRenderer as a ribbon in its material's "_Color" times the
// material's generated picture (laid along it by its texture mode), and, when asked, the
// navigation mesh as a translucent green sheet.
//
// Explicit brackets as GlRenderer: Create once a GL context is current, Draw each frame after
// the meshes, Destroy before the context goes.

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

class Material;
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
  // The texture of the material's picture (made on first use), or 0 for a plain colour.
  unsigned TextureFor(const Material* material);
  void DrawTriangles(const std::vector<float>& vertices, const glm::vec4& color, unsigned texture);

  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  int uViewProj_ = -1;
  int uColor_ = -1;
  int uTextured_ = -1;
  int lines_ = 0;
  std::map<std::string, unsigned, std::less<>> textures_;  // by picture name
};

}  // namespace zv
