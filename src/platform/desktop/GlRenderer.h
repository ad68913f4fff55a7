#pragma once
// GlRenderer: the desktop player's 3D view, drawn with OpenGL 3.3 core.
//
// Supports:
//  - [x] every MeshRenderer active and enabled with a primitive mesh ("cube", "sphere", "capsule",
//        "cylinder", "plane", the shapes physics uses), at its object's world matrix;
//  - [x] materials: the renderer's color times its first material's "_Color"; a generated
//        texture (Material::texture), laid in world metres by the float "_Tiling" or over each
//        face of the object when it has none; "_EmissionColor" glows; the shader "Dissolve" shows
//        the share "_DissolvePower" (0 none, 1 all) of the surface; "_Cull" 1 draws one side only;
//        alpha below 1 is blended, drawn after the opaque ones from far to near;
//  - [x] a sun along the forward of the first enabled directional Light (its colour and
//        intensity), else of the object named "Sun", else from above and behind, with a
//        shadow map over everything that casts shadows, a sky-to-ground ambient, per-pixel light
//        worked in linear colour and written out gamma-corrected;
//  - [x] text on a board: an object with a MeshRenderer and an enabled Text (and no UI rect)
//        shows the text written in chalk over its texture;
//  - [x] the main camera: the enabled Camera on the object tagged "MainCamera", else the first
//        enabled Camera (field of view, near and far clip, the project's aspect);
//  - [x] people: every HumanoidModel's posed figure, and MeshRenderers with a BoneAttachment
//        (outfit items) on their bone;
//  - [x] particles as their look draws them (ParticleShapes): dust puffs, footprints, splashes;
//  - [x] with debug lines on, this frame's DebugLines as thin bars of their colour;
//  - [ ] mesh assets, more lights.
//
// Explicit brackets: Create once a GL context is current, Draw each frame, Destroy before the
// context goes.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/TextureGenerator.h"

namespace zv {

class Camera;
class GameObject;
class HumanoidModel;
class Light;
class MeshRenderer;
struct PrimitiveMesh;
class TextRasterizer;
class TexturePainter;
class World;

class GlRenderer {
 public:
  // The clear colour of the view, a soft sky blue.
  static constexpr glm::vec4 kSkyColor{0.62f, 0.78f, 0.92f, 1.0f};
  // The side of the square shadow map, in texels.
  static constexpr int kShadowMapSize = 1024;
  // Frames between redraws of the shadow map while the light and the scene's extent hold still.
  static constexpr int kShadowFrames = 2;
  // The shapes figures are made of, drawn coarser than the primitives of the same names.
  static constexpr std::array<std::string_view, 4> kFigureShapes = {"sphere", "capsule", "cylinder",
                                                                    "cube"};

  // Where the coarse copies of kFigureShapes start among the uploaded meshes (the primitives of
  // MeshRenderer::kPrimitiveMeshes come first).
  static constexpr int kCoarseMeshes = 5;
  // Figure parts smaller than this (metres, their longest side) cast no shadow.
  static constexpr float kShadowlessPart = 0.065f;
  // What a lit surface needs, as bits of its program variant: each combination is its own
  // program, linked when first drawn.
  enum LitFeature : int {
    kLitDissolve = 1,      // holes (the only variant that discards)
    kLitTextured = 2,      // a picture, once over each face
    kLitWorldUv = 4,       // with kLitTextured: the picture laid in world metres
    kLitShadowed = 8,      // receives the sun's shadow
    kLitVertexColor = 16,  // colour per vertex (the batched figures)
  };
  static constexpr int kLitVariants = 32;

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Starts painting the textures on worker threads (no context needed), so that Create finds
  // them done or nearly; without it Create paints them.
  void StartPainting();
  // Compiles the shaders, uploads the primitive meshes and the painted textures into the current
  // context; false (and `why` set) when the context cannot.
  bool Create(std::string& why);
  // Frees what Create made; the context must still be current (unless Create was not called:
  // then it only stops the painting). Safe to call twice.
  void Destroy();
  // Clears the current viewport to the sky and draws the world through its main camera; with
  // `debugLines`, also the frame's DebugLines.
  void Draw(World& world, bool debugLines = false);

  // The main camera of the world, or nullptr when it has no enabled one.
  [[nodiscard]] static Camera* MainCamera(World& world);
  // How many meshes the last Draw drew.
  [[nodiscard]] int drawnLastFrame() const { return drawn_; }

 private:
  // One uploaded primitive, with its bounds in its own space.
  struct GpuMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ebo = 0;
    int indexCount = 0;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
  };
  // One mesh to draw this frame.
  struct DrawItem {
    int mesh = 0;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};     // linear
    glm::vec3 emission{0.0f};  // linear
    unsigned texture = 0;      // 0: none
    float tiling = 0.0f;       // metres per repeat; 0: once over each face
    float dissolve = -1.0f;    // shown share of the surface; below 0: all of it
    bool castShadows = true;
    bool receiveShadows = true;
    bool oneSided = false;  // the material asks for one side
    bool cullBack = false;  // back faces are not drawn (closed shapes, one-sided materials)
    float depth = 0.0f;     // distance along the view, for sorting blended items
  };
  // The uniforms of a lit program.
  struct LitUniforms {
    int model = -1, viewProj = -1, normal = -1, lightViewProj = -1, color = -1, emission = -1,
        texture = -1, tiling = -1, dissolve = -1, shadow = -1, lightDir = -1, lightColor = -1,
        sky = -1, ground = -1, cameraPos = -1, twoSided = -1;
  };
  // What every lit program takes from the frame: camera and sun.
  struct FrameLight {
    glm::mat4 viewProj{1.0f};
    glm::mat4 lightViewProj{1.0f};
    glm::vec3 lightDir{0.0f, 1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 cameraPos{0.0f};
  };

  void Collect(GameObject& object, const glm::mat4& view, std::vector<DrawItem>& opaque,
               std::vector<DrawItem>& blended, const GameObject** sun);
  // Figures are batched: every part's vertices in world space, with their colour, in one
  // buffer drawn with one call per pass.
  void AddFigure(const HumanoidModel& figure);
  void UploadFigures();
  void DrawFigures(bool lit);
  void CreateFigureMeshes();
  static void UploadMesh(const PrimitiveMesh& source, GpuMesh& m);
  // The painted pictures into textures (waiting for StartPainting's workers, or painting them).
  void UploadTextures();
  static void AddDebugLines(World& world, std::vector<DrawItem>& opaque);
  void AddParticles(GameObject& object, const glm::mat4& view,
                    std::vector<DrawItem>& blended) const;
  [[nodiscard]] DrawItem ItemFor(const MeshRenderer& r, int mesh, GameObject& object);
  [[nodiscard]] unsigned TextureFor(const std::string& name, const std::string& writing);
  [[nodiscard]] glm::mat4 ShadowViewProj(const std::vector<DrawItem>& casters,
                                         const glm::vec3& lightDir) const;
  void DrawShadows(const std::vector<DrawItem>& items, const glm::mat4& lightViewProj);
  void DrawItems(const std::vector<DrawItem>& items);
  // The LitFeature bits an item's surface needs.
  [[nodiscard]] static int LitVariant(const DrawItem& item);
  // Makes `variant` the program in use (linking it the first time; the plain one if it cannot be)
  // with this frame's light.
  void UseLit(int variant);
  bool LinkLit(int variant, std::string& why);
  bool CreatePrograms(std::string& why);
  void CreateMeshes();
  bool CreateShadowMap(std::string& why);

  std::array<unsigned, kLitVariants> litPrograms_{};  // by variant, 0 until first used
  std::array<LitUniforms, kLitVariants> litUniforms_{};
  std::array<unsigned, kLitVariants> litFrame_{};  // the frame whose light each program holds
  unsigned frame_ = 0;                             // counts Draws, from 1
  FrameLight frameLight_;
  int litVariant_ = -1;     // the variant in use, whose uniforms u_ holds; -1 none
  unsigned litFailed_ = 0;  // variants that would not link (bits by variant), drawn plain
  unsigned depthProgram_ = 0;
  LitUniforms u_;
  int uDepthModel_ = -1;
  int uDepthViewProj_ = -1;
  // One shape of a figure: distinct vertices (position, normal) and the triangles' indices.
  struct FigureShape {
    std::vector<float> vertices;
    std::vector<unsigned> indices;
  };

  // The primitives in MeshRenderer::kPrimitiveMeshes order, then the coarse shapes.
  std::array<GpuMesh, kCoarseMeshes + kFigureShapes.size()> meshes_{};
  std::vector<DrawItem> opaque_;  // this frame's, kept between frames for their storage
  std::vector<DrawItem> blended_;
  unsigned shadowFbo_ = 0;
  glm::mat4 shadowViewProj_{0.0f};  // the light's view of the shadow map as last drawn
  int shadowAge_ = 0;               // frames since then
  unsigned shadowMap_ = 0;
  std::array<FigureShape, kFigureShapes.size()> figureShapes_;
  std::vector<float> figureBatch_;             // position, normal, colour per vertex
  std::vector<unsigned> figureIndices_;        // the batch's triangles, shadow casters first
  std::vector<unsigned> figureDetailIndices_;  // the face's small parts, while collecting
  size_t figureShadowCount_ = 0;               // how many indices cast shadows
  unsigned figureVao_ = 0;
  unsigned figureVbo_ = 0;
  unsigned figureEbo_ = 0;
  std::map<std::string, unsigned> textures_;  // generated pictures by name (and board text)
  std::map<std::string, TexturePixels, std::less<>> plain_;  // their pixels, to write text on
  std::unique_ptr<TexturePainter> painter_;                  // from StartPainting to Create
  std::unique_ptr<TextRasterizer> writer_;
  bool created_ = false;
  bool viewMirrored_ = false;
  const Light* sunLight_ =
      nullptr;  // the sun's Light while a Draw collects and draws  // the camera's view turns the winding of faces round
  int drawn_ = 0;
};

}  // namespace zv
