#pragma once
// GlRenderer: the desktop player's 3D view, drawn with OpenGL 3.3 core.
//
// Supports:
//  - [x] every MeshRenderer active and enabled with a primitive mesh ("cube", "sphere", "capsule",
//        "cylinder", "plane", the shapes physics uses), at its object's world matrix;
//  - [x] colour: the renderer's color times its first material's "_Color" when it has one;
//        alpha below 1 is blended, drawn after the opaque ones from far to near;
//  - [x] one directional light along the forward of the object named "Sun" (else from above and
//        behind), a sky-to-ground ambient, both sides of every face lit;
//  - [x] the main camera: the enabled Camera on the object tagged "MainCamera", else the first
//        enabled Camera (field of view, near and far clip, the project's aspect);
//  - [x] particles as small fading puffs around their recent emits;
//  - [x] with debug lines on, this frame's DebugLines as thin bars of their colour;
//  - [ ] mesh assets, textures, shadows, more lights.
//
// Explicit brackets: Create once a GL context is current, Draw each frame, Destroy before the
// context goes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

class Camera;
class GameObject;
class World;

class GlRenderer {
 public:
  // The clear colour of the view, a soft sky blue.
  static constexpr glm::vec4 kSkyColor{0.62f, 0.78f, 0.92f, 1.0f};

  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shader and uploads the primitive meshes into the current context; false (and
  // `why` set) when the context cannot.
  bool Create(std::string& why);
  // Frees what Create made; the context must still be current. Safe to call twice.
  void Destroy();
  // Clears the current viewport to the sky and draws the world through its main camera; with
  // `debugLines`, also the frame's DebugLines.
  void Draw(World& world, bool debugLines = false);

  // The main camera of the world, or nullptr when it has no enabled one.
  [[nodiscard]] static Camera* MainCamera(World& world);
  // How many meshes the last Draw drew.
  [[nodiscard]] int drawnLastFrame() const { return drawn_; }

 private:
  // One uploaded primitive.
  struct GpuMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ebo = 0;
    int indexCount = 0;
  };
  // One mesh to draw this frame.
  struct DrawItem {
    int mesh = 0;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    float depth = 0.0f;  // distance along the view, for sorting blended items
  };

  void Collect(GameObject& object, const glm::mat4& view, std::vector<DrawItem>& opaque,
               std::vector<DrawItem>& blended, const GameObject** sun) const;
  void AddParticles(GameObject& object, const glm::mat4& view,
                    std::vector<DrawItem>& blended) const;
  static void AddDebugLines(World& world, std::vector<DrawItem>& opaque);
  void DrawItems(const std::vector<DrawItem>& items);

  unsigned program_ = 0;
  std::array<GpuMesh, 5> meshes_{};  // in MeshRenderer::kPrimitiveMeshes order
  bool created_ = false;
  int drawn_ = 0;
  // Uniform locations.
  int uModel_ = -1;
  int uViewProj_ = -1;
  int uNormal_ = -1;
  int uColor_ = -1;
  int uLightDir_ = -1;
  int uLightColor_ = -1;
  int uSky_ = -1;
  int uGround_ = -1;
  int uCameraPos_ = -1;
};

}  // namespace zv
