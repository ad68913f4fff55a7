/*
 * Draws the world's meshes, particles and humanoid figures with OpenGL, lit by one directional
 * light with a shadow map. Draw walks the scene trees into an opaque and a blended list of
 * DrawItems, merges the figures into one vertex batch, sorts the lists, refreshes the shadow map
 * when it is due, then draws opaque items, figures and blended items in that order. Lit programs
 * are linked when a surface first needs them, and UseLit leaves the current one's uniform
 * locations in u_ for the drawing methods. Create must succeed in a current context before Draw
 * shows more than the sky colour, and Destroy must run while that context is still current.
 */
#include "platform/desktop/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/camera/Camera.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/GlTexture.h"
#include "platform/desktop/SunSide.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/geometry/PrimitiveMesh.h"
#include "platform/render/BoneAttachment.h"
#include "platform/render/DebugLines.h"
#include "platform/render/HumanoidModel.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleShapes.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/TextureGenerator.h"
#include "platform/render/TexturePainter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zv {
namespace {

// [SECTION] Shaders

// The lit shaders come in variants (LitFeature bits as TEXTURED, WORLD_UV, SHADOWED,
// VERTEX_COLOR, DISSOLVE): the software rasteriser runs both sides of every branch on every pixel,
// so what a surface does not use is left out of its program rather than switched off by uniforms.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
#ifdef VERTEX_COLOR
layout(location = 2) in vec4 aColor;  // batched figures
out vec4 vColor;
#endif
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormal;
uniform bool uTwoSided;
uniform vec3 uLightDir;  // towards the light
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
out vec3 vNormal;
out vec3 vAmbient;  // sky-to-ground light and the camera-side fill
#if defined(DISSOLVE) || defined(WORLD_UV)
out vec3 vWorld;
#endif
#if defined(TEXTURED) && !defined(WORLD_UV)
out vec3 vLocal;
out vec3 vLocalNormal;
#endif
#ifdef SHADOWED
out vec3 vLight;
#endif
void main() {
#ifdef VERTEX_COLOR
  vColor = aColor;
#endif
  vec4 world = uModel * vec4(aPosition, 1.0);
#if defined(DISSOLVE) || defined(WORLD_UV)
  vWorld = world.xyz;
#endif
#if defined(TEXTURED) && !defined(WORLD_UV)
  vLocal = aPosition;
  vLocalNormal = aNormal;
#endif
  vec3 n = normalize(uNormal * aNormal);
  vec3 toCamera = normalize(uCameraPos - world.xyz);
  // A sheet seen from behind is lit on the side the camera sees (a flat sheet: the same side at
  // every corner). Closed shapes show only their outsides.
  if (uTwoSided && dot(n, toCamera) < 0.0) n = -n;
  vNormal = n;
  // These change little over a face, so they are worked out at the corners. A little light from
  // the camera's side keeps faces turned from the sun readable; faces the sun already reaches get
  // none, or the tops of heads and desks seen from above shine pale.
  float facing = max(dot(n, uLightDir), 0.0);
  vAmbient = mix(uGround, uSky, n.y * 0.5 + 0.5) +
             max(dot(n, toCamera), 0.0) * 0.12 * (1.0 - facing);
#ifdef SHADOWED
  // The light's projection is orthographic (w is 1): its depth-map coordinates directly.
  vLight = (uLightViewProj * world).xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProj * world;
}
)";

// Light is summed in linear colour and encoded by Gamma at the end, so blending mixes encoded
// values. FaceUv takes the axis with the largest normal component, y winning ties, then x. Without
// WORLD_UV a local coordinate from -0.5 to 0.5 becomes 0 to 1, with v running downwards. The
// roll-off begins at 0.8: 0.8 stays, 1.0 becomes 1 / 1.03, about 0.97, and what is still above 1
// is clamped. The shadow bias grows from 0.0008 facing the light to 0.0033 edge on, to keep
// surfaces from shadowing themselves.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vAmbient;
#if defined(DISSOLVE) || defined(WORLD_UV)
in vec3 vWorld;
#endif
#if defined(TEXTURED) && !defined(WORLD_UV)
in vec3 vLocal;
in vec3 vLocalNormal;
#endif
#ifdef SHADOWED
in vec3 vLight;
#endif
#ifdef VERTEX_COLOR
in vec4 vColor;
#endif
uniform vec4 uColor;        // linear
uniform vec3 uEmission;     // linear
uniform sampler2D uTexture;
uniform float uTiling;      // metres per repeat
uniform float uDissolve;    // shown share
uniform sampler2DShadow uShadow;
uniform vec3 uLightDir;     // towards the light
uniform vec3 uLightColor;
out vec4 fragColor;

// The picture's place on the face the normal points out of: world metres, or 0..1 over the face.
vec2 FaceUv(vec3 p, vec3 n, bool world) {
  vec3 a = abs(n);
  vec2 uv;
  if (a.y >= a.x && a.y >= a.z) uv = vec2(p.x, n.y > 0.0 ? -p.z : p.z);
  else if (a.x >= a.z) uv = vec2(n.x > 0.0 ? p.z : -p.z, p.y);
  else uv = vec2(n.z > 0.0 ? -p.x : p.x, p.y);
  return world ? uv : vec2(uv.x + 0.5, 0.5 - uv.y);
}

// x^(1/2.2) to within 1.5/255 on 0..1, from square roots (fitted): far cheaper than pow for a
// software rasteriser.
vec3 Gamma(vec3 x) {
  vec3 s1 = sqrt(x);
  vec3 s2 = sqrt(s1);
  vec3 s3 = sqrt(s2);
  return 0.80182244 * s1 + 0.27724757 * s2 - 0.07745260 * s3;
}

float Hash(vec3 p) {
  return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

#ifdef SHADOWED
float Shadow(vec3 n) {
  vec3 p = vLight;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - max(dot(n, uLightDir), 0.0);
  float ref = p.z - (0.0008 + 0.0025 * slope);
  // One tap: with linear filtering the compare already softens the edge over 2 x 2 texels.
  return texture(uShadow, vec3(p.xy, ref));
}
#endif

void main() {
#ifdef DISSOLVE
  // Only this variant may discard: without it the rasteriser can test depth before shading.
  if (Hash(floor(vWorld * 30.0)) >= uDissolve) discard;
#endif
  vec3 n = normalize(vNormal);
  vec4 base = uColor;
#ifdef VERTEX_COLOR
  base *= vColor;
#endif
#ifdef TEXTURED
#ifdef WORLD_UV
  vec2 uv = FaceUv(vWorld, n, true) / uTiling;
#else
  vec2 uv = FaceUv(vLocal, normalize(vLocalNormal), false);
#endif
  base *= texture(uTexture, uv);  // sRGB pictures: the sampler returns linear colour
#endif
  float facing = max(dot(n, uLightDir), 0.0);
  float diffuse = facing;
#ifdef SHADOWED
  diffuse *= Shadow(n);
#endif
  vec3 lit = base.rgb * (vAmbient + uLightColor * diffuse) + uEmission;
  // Soft roll-off above 1 rather than a hard clip.
  lit = lit / (1.0 + 0.15 * max(lit - 0.8, 0.0));
  fragColor = vec4(Gamma(clamp(lit, 0.0, 1.0)), base.a);
}
)";

// Position is attribute 0 in the mesh layout (6 floats a vertex) and in the figure batch (10
// floats) alike, so this one program draws both into the shadow map.
constexpr const char* kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Nothing to output: the shadow framebuffer has no colour attachment, and depth is written without
// the shader's help.
constexpr const char* kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

// Light and ambient in linear colour, tuned for a classroom lit by a sun through its windows.
constexpr glm::vec3 kLightColor{1.45f, 1.36f, 1.2f};
// The vertex shader mixes the two ambients by the normal's height: a face looking up gets all sky,
// one looking down all ground, an upright wall half of each, (0.29, 0.295, 0.315).
constexpr glm::vec3 kSkyAmbient{0.36f, 0.40f, 0.47f};
constexpr glm::vec3 kGroundAmbient{0.22f, 0.19f, 0.16f};
// Towards the light when the scene has no "Sun": from above, a little behind and to the left.
const glm::vec3 kDefaultLightDir = glm::normalize(glm::vec3(-0.3f, 0.85f, -0.45f));
// The widest stretch the shadow map covers, in metres (a bigger scene keeps its middle).
constexpr float kMaxShadowExtent = 60.0f;
// Board writing: chalk colour, letter size on the board's picture, how many texts are kept.
constexpr glm::vec4 kChalk{0.96f, 0.96f, 0.9f, 0.95f};
constexpr float kChalkPixels = 110.0f;
// Counts only pictures with text written on them; the plain ones stay until Destroy.
constexpr size_t kMaxWritings = 16;

// Faces meeting at a sharper angle than this keep their own normals (the edges of a cube, the rim
// of a cylinder); smoother ones share an averaged normal (a sphere).
const float kCreaseCos = std::cos(glm::radians(50.0f));

// Negative parts are cut to 0 first, because a negative number raised to 2.2 is NaN. As an
// example, 0.5 becomes about 0.218. The fragment shader's Gamma goes the other way.
glm::vec3 ToLinear(const glm::vec3& c) {
  return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

// Alpha is a share of coverage and not light, so it passes unchanged.
glm::vec4 ToLinear(const glm::vec4& c) {
  return {ToLinear(glm::vec3(c)), c.w};
}

// [SECTION] Meshes

// Interleaved vertices (6 floats each) as the distinct vertices and the triangles' indices.
void IndexVertices(const std::vector<float>& vertices, std::vector<float>& unique,
                   std::vector<unsigned>& indices) {
  // Vertices merge only when all six floats are equal, so one position with two normals stays two
  // vertices. A cube of 12 triangles goes from 36 corners to 24 vertices, 4 for each face. New
  // vertices are numbered in order of first appearance, which keeps `unique` and the indices in
  // step.
  std::map<std::array<float, 6>, unsigned> seen;
  for (size_t v = 0; v + 5 < vertices.size(); v += 6) {
    std::array<float, 6> key{};
    std::copy_n(vertices.begin() + static_cast<std::ptrdiff_t>(v), 6, key.begin());
    const auto [it, added] = seen.emplace(key, static_cast<unsigned>(unique.size() / 6));
    if (added) unique.insert(unique.end(), key.begin(), key.end());
    indices.push_back(it->second);
  }
}

// Flat-faced vertices with normals smoothed across gentle edges: position, normal interleaved.
std::vector<float> ShadedVertices(const PrimitiveMesh& mesh) {
  const size_t triangles = mesh.indices.size() / 3;
  std::vector<glm::vec3> faceNormals(triangles);
  // Faces count as neighbours only when they share a vertex index. Equal positions under different
  // indices are not smoothed together, which is why LowPolyLathe welds its points.
  std::vector<std::vector<size_t>> facesOf(mesh.vertices.size());
  for (size_t t = 0; t < triangles; ++t) {
    const glm::vec3 a = mesh.vertices[mesh.indices[3 * t]];
    const glm::vec3 b = mesh.vertices[mesh.indices[3 * t + 1]];
    const glm::vec3 c = mesh.vertices[mesh.indices[3 * t + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle without area has no direction; the fixed upward normal avoids dividing by zero.
    faceNormals[t] = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    for (int k = 0; k < 3; ++k) facesOf[mesh.indices[3 * t + k]].push_back(t);
  }
  std::vector<float> out;
  out.reserve(triangles * 3 * 6);
  for (size_t t = 0; t < triangles; ++t) {
    for (int k = 0; k < 3; ++k) {
      const int v = mesh.indices[3 * t + k];
      glm::vec3 n(0.0f);
      for (size_t other : facesOf[v]) {
        // Every corner of every triangle picks its own neighbours by comparing them with its own
        // face, so one vertex can carry several normals. The limit is cos 50°, about 0.643: cube
        // faces at 90° give 0 and stay sharp, while the sides of a ten-sided lathe, 36° apart,
        // give about 0.809 and are smoothed.
        if (glm::dot(faceNormals[other], faceNormals[t]) >= kCreaseCos) n += faceNormals[other];
      }
      n = glm::length(n) > 0.0f ? glm::normalize(n) : faceNormals[t];
      const glm::vec3 p = mesh.vertices[v];
      out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
  }
  return out;
}

// The figures' shapes, coarser than the primitives: a person has some forty parts, so these keep
// the vertices of a classroom full of people low. A surface of revolution about y through the
// profile (radius, y), top to bottom, with `segments` around.
PrimitiveMesh LowPolyLathe(const std::vector<glm::vec2>& profile, int segments) {
  // Builds every quad with four points of its own, welds equal points into shared indices, then
  // turns triangles that face inwards. The welding has to come before ShadedVertices sees the
  // mesh, or each quad would look flat.
  PrimitiveMesh m;
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int j = 0; j < segments; ++j) {
      auto point = [&](size_t ring, int k) {
        // The remainder brings the last segment back to angle 0 exactly, so the surface closes
        // without a seam.
        const float phi =
            6.2831853f * static_cast<float>(k % segments) / static_cast<float>(segments);
        return glm::vec3(profile[ring].x * std::cos(phi), profile[ring].y,
                         profile[ring].x * std::sin(phi));
      };
      const auto base = static_cast<int>(m.vertices.size());
      // Relative to `base`: 0 and 1 lie on the upper ring, 2 and 3 on the lower one, with 1 and 3
      // one segment further round.
      m.vertices.insert(m.vertices.end(),
                        {point(r, j), point(r, j + 1), point(r + 1, j), point(r + 1, j + 1)});
      // Outward: seen from outside, counter-clockwise.
      if (profile[r].x > 0.0f) m.indices.insert(m.indices.end(), {base, base + 1, base + 3});
      // A ring of radius 0 is a single point, so the triangle with two corners on it would have no
      // area. Each test leaves out that triangle, and a pole gets a plain fan.
      if (profile[r + 1].x > 0.0f) m.indices.insert(m.indices.end(), {base, base + 3, base + 2});
    }
  }
  // Welding equal points lets the normals be shared across gentle edges.
  PrimitiveMesh welded;
  for (int index : m.indices) {
    const glm::vec3 v = m.vertices[index];
    int found = -1;
    // Compares each point with all those kept so far, which is affordable for shapes of this size.
    // The tolerance takes up rounding and is far smaller than the spacing of neighbouring points
    // in the profiles used here.
    for (size_t k = 0; k < welded.vertices.size(); ++k) {
      if (glm::distance(welded.vertices[k], v) < 1e-5f) found = static_cast<int>(k);
    }
    if (found < 0) {
      found = static_cast<int>(welded.vertices.size());
      welded.vertices.push_back(v);
    }
    welded.indices.push_back(found);
  }
  // Make every triangle face away from the axis (the profile's order decides the winding).
  for (size_t t = 0; t + 2 < welded.indices.size(); t += 3) {
    const glm::vec3 a = welded.vertices[welded.indices[t]];
    const glm::vec3 b = welded.vertices[welded.indices[t + 1]];
    const glm::vec3 c = welded.vertices[welded.indices[t + 2]];
    // a + b + c points from the origin towards the triangle's middle and stands for "outwards".
    // That holds for convex shapes around the origin, as these are; a profile placed away from the
    // origin could come out with faces turned in. Swapping two indices reverses the winding.
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) {
      std::swap(welded.indices[t + 1], welded.indices[t + 2]);
    }
  }
  return welded;
}

// A sphere of radius 0.5, or a capsule when halfSpan is above 0: the upper half moves up by
// halfSpan, the lower half down, and the middle ring is put in twice to form the straight side.
// With 0.5 the poles lie at y = 1 and -1 and the side runs from 0.5 to -0.5.
PrimitiveMesh LowPolyRound(float halfSpan) {
  constexpr int kRings = 6;
  std::vector<glm::vec2> profile;
  for (int i = 0; i <= kRings; ++i) {
    const float theta = 3.1415927f * static_cast<float>(i) / kRings;
    // The poles are set to exactly 0, since the sine of a rounded pi is not quite 0 and
    // LowPolyLathe tests the radius against 0.
    const float r = i == 0 || i == kRings ? 0.0f : 0.5f * std::sin(theta);
    const float y = 0.5f * std::cos(theta);
    if (halfSpan > 0 && i == kRings / 2) {
      profile.emplace_back(r, halfSpan);
      profile.emplace_back(r, -halfSpan);
    } else {
      profile.emplace_back(r, y + (i < kRings / 2 ? halfSpan : -halfSpan));
    }
  }
  // Ten segments give the sphere 52 vertices and 100 triangles: 10 in each end band and 20 in each
  // of the four between.
  return LowPolyLathe(profile, 10);
}

// The one primitive that is open (a single sheet), in MeshRenderer::kPrimitiveMeshes.
constexpr int kPlaneMesh = 4;
// Ties the number to the table, so reordering the mesh names stops the build instead of giving the
// sheet's special treatment to another shape.
static_assert(MeshRenderer::kPrimitiveMeshes[kPlaneMesh] == "plane");

// The result is also the mesh's slot in meshes_, as CreateMeshes fills it in the same order. An
// unknown name gives -1, and Collect passes over such a renderer.
int MeshIndex(std::string_view name) {
  const auto& names = MeshRenderer::kPrimitiveMeshes;
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// The coarse copy of a primitive (small things: particles), else the primitive itself.
int CoarseMeshIndex(std::string_view name) {
  // A shape's place in kFigureShapes, counted from kCoarseMeshes, is the slot where
  // CreateFigureMeshes uploaded its coarse copy.
  const auto& shapes = GlRenderer::kFigureShapes;
  const auto it = std::find(shapes.begin(), shapes.end(), name);
  return it == shapes.end() ? MeshIndex(name)
                            : GlRenderer::kCoarseMeshes + static_cast<int>(it - shapes.begin());
}

// The primitive drawn by the uploaded mesh `mesh` (its coarse copies by their own names).
std::string_view UploadedMeshName(int mesh) {
  // Turns a slot in meshes_ back into a shape name, which is how Draw asks SunSide about an item.
  return mesh < GlRenderer::kCoarseMeshes
             ? MeshRenderer::kPrimitiveMeshes[static_cast<size_t>(mesh)]
             : GlRenderer::kFigureShapes[static_cast<size_t>(mesh - GlRenderer::kCoarseMeshes)];
}

// The board's writing: the enabled Text on an object that is not UI, or "".
std::string WritingOn(const GameObject& object) {
  // Text under a RectTransform belongs to the UI and must not be written on a surface too. Of
  // several enabled texts the first one counts.
  if (RectTransform::Of(object)) return {};
  const Text* shown = nullptr;
  object.ForEachComponent<Text>([&shown](const Text* t) {
    if (!shown && t->isActiveAndEnabled()) shown = t;
  });
  return shown ? shown->displayText() : std::string();
}

}  // namespace

// [SECTION] Lifetime

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  // Without a current context there is nothing to free; the owner calls Destroy in time.
}

// Links the program for one set of feature bits and stores it with its uniform locations under
// that number. On failure nothing is stored, so the slot keeps its 0 and UseLit can tell.
bool GlRenderer::LinkLit(int variant, std::string& why) {
  std::string defines;
  for (const auto& [bit, name] :
       {std::pair{kLitDissolve, "DISSOLVE"}, std::pair{kLitTextured, "TEXTURED"},
        std::pair{kLitWorldUv, "WORLD_UV"}, std::pair{kLitShadowed, "SHADOWED"},
        std::pair{kLitVertexColor, "VERTEX_COLOR"}}) {
    if (variant & bit) defines += std::string("#define ") + name + "\n";
  }
  const unsigned program = GlProgram::Link(kVertexShader, kFragmentShader, "shader", why, defines);
  if (!program) return false;
  litPrograms_[variant] = program;
  // A uniform the variant leaves out has location -1, and OpenGL ignores values set there. The
  // drawing code can therefore set every uniform without asking which variant is in use.
  auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
  LitUniforms& u = litUniforms_[variant];
  u.model = at("uModel");
  u.viewProj = at("uViewProj");
  u.normal = at("uNormal");
  u.lightViewProj = at("uLightViewProj");
  u.color = at("uColor");
  u.emission = at("uEmission");
  u.texture = at("uTexture");
  u.tiling = at("uTiling");
  u.dissolve = at("uDissolve");
  u.shadow = at("uShadow");
  u.lightDir = at("uLightDir");
  u.lightColor = at("uLightColor");
  u.sky = at("uSky");
  u.ground = at("uGround");
  u.cameraPos = at("uCameraPos");
  u.twoSided = at("uTwoSided");
  // Forgets the frame an earlier program in this slot was used in, so UseLit hands the new one its
  // light.
  litFrame_[variant] = 0;
  return true;
}

// Variant 0 has to link for Create to succeed because UseLit falls back to it when another variant
// does not.
bool GlRenderer::CreatePrograms(std::string& why) {
  // The plain variant now, the others when a surface first needs them.
  if (!LinkLit(0, why)) return false;
  depthProgram_ = GlProgram::Link(kDepthVertexShader, kDepthFragmentShader, "shader", why);
  if (!depthProgram_) return false;
  u_ = litUniforms_[0];
  uDepthModel_ = glGetUniformLocation(depthProgram_, "uModel");
  uDepthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
  return true;
}

void GlRenderer::CreateFigureMeshes() {
  // The order must be that of kFigureShapes, since AddFigure and CoarseMeshIndex turn a name's
  // position there into an index here.
  const PrimitiveMesh shapes[] = {
      LowPolyRound(0.0f), LowPolyRound(0.5f),
      LowPolyLathe({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, -1.0f}, {0.0f, -1.0f}}, 10),
      *PrimitiveMesh::Find("cube")};
  for (size_t i = 0; i < std::size(shapes); ++i) {
    FigureShape& shape = figureShapes_[i];
    // These vertices stay in memory because AddFigure transforms them anew each frame. The same
    // shape is also uploaded as a mesh of its own, which particles are drawn with.
    IndexVertices(ShadedVertices(shapes[i]), shape.vertices, shape.indices);
    UploadMesh(shapes[i], meshes_[kCoarseMeshes + i]);
  }
  glGenVertexArrays(1, &figureVao_);
  glGenBuffers(1, &figureVbo_);
  glGenBuffers(1, &figureEbo_);
  glBindVertexArray(figureVao_);
  glBindBuffer(GL_ARRAY_BUFFER, figureVbo_);
  // The vertex array remembers this element buffer, and UploadFigures relies on it when it fills
  // the indices with only the array bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, figureEbo_);
  // Ten floats a vertex: position at 0, normal at 3, colour at 6. AddFigure writes this layout and
  // divides by the same 10 to count vertices, so they must change together.
  constexpr GLsizei kStride = 10 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  // The vertex array is released first; unbinding the element buffer while it is bound would erase
  // the buffer from it.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GlRenderer::UploadMesh(const PrimitiveMesh& source, GpuMesh& m) {
  // The box starts inside out so that the first vertex sets both ends. It is in the mesh's own
  // space; ShadowViewProj carries its corners into the world.
  m.min = glm::vec3(1e9f);
  m.max = glm::vec3(-1e9f);
  for (const glm::vec3& v : source.vertices) {
    m.min = glm::min(m.min, v);
    m.max = glm::max(m.max, v);
  }
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glEnableVertexAttribArray(0);
  // The attribute takes note of the buffer bound to GL_ARRAY_BUFFER at this call, so m.vbo must be
  // bound already, though its data may follow later.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  // Indexed, so a vertex that smooth faces share is shaded once per draw, not once per face.
  std::vector<float> unique;
  std::vector<unsigned> indices;
  IndexVertices(ShadedVertices(source), unique, indices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(float)),
               unique.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  // Bound while the vertex array is, so that drawing needs the array alone. The array is released
  // before the buffer below for the same reason.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  m.indexCount = static_cast<int>(indices.size());
}

void GlRenderer::CreateMeshes() {
  for (size_t i = 0; i < MeshRenderer::kPrimitiveMeshes.size(); ++i) {
    // A name without a shape leaves its slot unfilled instead of moving later ones up, so slots
    // keep matching MeshIndex.
    if (const PrimitiveMesh* source = PrimitiveMesh::Find(MeshRenderer::kPrimitiveMeshes[i])) {
      UploadMesh(*source, meshes_[i]);
    }
  }
}

bool GlRenderer::CreateShadowMap(std::string& why) {
  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparing on, the shader's read returns the share of neighbouring texels that pass the
  // test instead of a depth. Less-or-equal means lit: the surface is no farther from the light
  // than the nearest caster.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The framebuffer in use is put back afterwards, as it need not be the window's default one.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // There is no colour attachment, and OpenGL 3.3 counts a framebuffer as incomplete while its
  // draw or read buffer names a missing one.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) why = "the shadow map's framebuffer is not complete";
  return complete;
}

void GlRenderer::StartPainting() {
  // A painter already at work is kept, so UploadTextures can call this whether or not painting was
  // started earlier.
  if (!painter_) painter_ = std::make_unique<TexturePainter>(true);
}

void GlRenderer::UploadTextures() {
  StartPainting();
  TexturePainter::Pictures pictures = painter_->Take();
  painter_.reset();
  // The pictures come in the order of kNames, which is what gives each its name.
  for (size_t i = 0; i < pictures.size(); ++i) {
    const std::string name(TextureGenerator::kNames[i]);
    textures_[name] = GlTexture::Upload(pictures[i].picture, pictures[i].levels, true);
    // Moved only after the upload has read it. The kept copy is the clean ground on which
    // TextureFor writes board texts.
    plain_[name] = std::move(pictures[i].picture);
  }
}

bool GlRenderer::Create(std::string& why) {
  if (!CreatePrograms(why) || !CreateShadowMap(why)) {
    created_ = true;  // so Destroy frees the part made
    Destroy();
    return false;
  }
  CreateMeshes();
  CreateFigureMeshes();
  UploadTextures();
  writer_ = std::make_unique<TextRasterizer>();
  created_ = true;
  return true;
}

// Can be called again: once created_ is false no OpenGL call is made. Handles are set to 0 as they
// are freed, so a later Create starts from nothing.
void GlRenderer::Destroy() {
  painter_.reset();  // needs no context
  if (!created_) return;
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = GpuMesh{};
  }
  if (figureVao_) glDeleteVertexArrays(1, &figureVao_);
  if (figureVbo_) glDeleteBuffers(1, &figureVbo_);
  if (figureEbo_) glDeleteBuffers(1, &figureEbo_);
  figureVao_ = 0;
  figureVbo_ = 0;
  figureEbo_ = 0;
  for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
  textures_.clear();
  plain_.clear();
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowMap_) glDeleteTextures(1, &shadowMap_);
  shadowFbo_ = 0;
  shadowViewProj_ = glm::mat4(0.0f);  // a new map is drawn before it is used
  shadowMap_ = 0;
  for (unsigned& program : litPrograms_) {
    if (program) glDeleteProgram(program);
    program = 0;
  }
  litVariant_ = -1;
  if (depthProgram_) glDeleteProgram(depthProgram_);
  depthProgram_ = 0;
  writer_.reset();
  created_ = false;
}

// [SECTION] Collecting

Camera* GlRenderer::MainCamera(World& world) {
  // An enabled camera on the tagged object wins, then the first enabled camera in the world. With
  // neither, Draw leaves just the sky colour.
  if (GameObject* tagged = world.FindWithTag("MainCamera")) {
    for (Camera* c : tagged->GetComponents<Camera>()) {
      if (c->isActiveAndEnabled()) return c;
    }
  }
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

// Gives the texture for a material's picture name, or a copy of it with `writing` on it, made on
// first use and then found by its key. While the writer is not ready the plain picture stands in.
// 0 means no texture, and LitVariant then picks an untextured program.
unsigned GlRenderer::TextureFor(const std::string& name, const std::string& writing) {
  if (name.empty()) return 0;
  if (writing.empty() || !writer_ || !writer_->ready()) {
    const auto it = textures_.find(name);
    return it == textures_.end() ? 0 : it->second;
  }
  // The line break joins the two parts and also marks the entry as a writing, since it is what the
  // loops below look for.
  const std::string key = name + '\n' + writing;
  if (const auto it = textures_.find(key); it != textures_.end()) return it->second;
  // Old writings go once there are many (a board whose text changes every frame).
  size_t writings = 0;
  for (const auto& [k, id] : textures_) writings += k.find('\n') != std::string::npos;
  if (writings >= kMaxWritings) {
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (it->first.find('\n') == std::string::npos) {
        ++it;
        continue;
      }
      glDeleteTextures(1, &it->second);
      it = textures_.erase(it);
    }
  }
  const auto plain = plain_.find(name);
  if (plain == plain_.end()) return 0;
  // A copy, so the text does not end up in the clean picture that the next writing starts from.
  TexturePixels picture = plain->second;
  TextRasterizer::Style style;
  // The letter size is meant for a picture 320 pixels high and grows with it: 110 pixels there,
  // 220 on one of 640, with margins of 32 and 64.
  style.pixelHeight = kChalkPixels * static_cast<float>(picture.height) / 320.0f;
  style.color = kChalk;
  style.roughness = 0.45f;
  style.margin = picture.height / 10;
  writer_->Write(picture, writing, style);
  return textures_[key] = GlTexture::Upload(picture, true);
}

// Turns a renderer and its material into the values one draw needs. Collect may still replace the
// matrix, and it sets the depth.
GlRenderer::DrawItem GlRenderer::ItemFor(const MeshRenderer& r, int mesh, GameObject& object) {
  DrawItem item;
  item.mesh = mesh;
  item.model = object.transform()->localToWorldMatrix();
  glm::vec4 color = r.color;
  if (const Material* m = r.sharedMaterial()) {
    if (m->HasColor("_Color")) color *= m->color();
    if (m->HasColor("_EmissionColor"))
      item.emission = ToLinear(glm::vec3(m->GetColor("_EmissionColor")));
    // Text is looked for only when the material has a picture, because it is written into that
    // picture.
    item.texture = TextureFor(m->texture, m->texture.empty() ? std::string() : WritingOn(object));
    // Above 0 this is the metres one repeat covers in world space; 0 fits the picture once to each
    // face. LitVariant makes that choice.
    item.tiling = std::max(0.0f, m->GetFloat("_Tiling"));
    if (m->shader == "Dissolve")
      item.dissolve = std::clamp(m->GetFloat("_DissolvePower"), 0.0f, 1.0f);
    item.oneSided = m->GetFloat("_Cull") >= 0.5f;
  }
  // The renderer's and the material's colours are multiplied as given and converted once after:
  // 0.5 times 0.5 is 0.25, which becomes about 0.047 in linear colour.
  item.color = ToLinear(color);
  item.castShadows = r.castShadows;
  item.receiveShadows = r.receiveShadows;
  // The closed primitives hide their inner faces unless something shows through them (holes
  // dissolved, a see-through colour); the plane stays two-sided unless its material says.
  item.cullBack =
      item.oneSided || (mesh != kPlaneMesh && item.dissolve < 0.0f && item.color.w >= 1.0f);
  return item;
}

void GlRenderer::Collect(GameObject& object, const glm::mat4& view, std::vector<DrawItem>& opaque,
                         std::vector<DrawItem>& blended, const GameObject** sun) {
  // Leaving here skips the children too, so an inactive object hides everything below it.
  if (!object.activeSelf()) return;
  // The sun: the first enabled directional Light, else the object named "Sun".
  if (!sunLight_) {
    // The condition asks for sunLight_ and not *sun, so a directional Light met later in the walk
    // still replaces an object that was chosen only by its name.
    object.ForEachComponent<Light>([&](const Light* light) {
      if (!sunLight_ && light->isActiveAndEnabled() && light->type == LightType::Directional) {
        sunLight_ = light;
        *sun = &object;
      }
    });
  }
  if (!*sun && object.name == "Sun") *sun = &object;
  object.ForEachComponent<MeshRenderer>([&](const MeshRenderer* r) {
    if (!r->isActiveAndEnabled()) return;
    const int mesh = MeshIndex(r->mesh);
    if (mesh < 0) return;
    DrawItem item = ItemFor(*r, mesh, object);
    // An attached mesh follows its bone instead of its own transform. The matrix has to be
    // replaced before the depth below is taken from it.
    if (const BoneAttachment* a = object.GetComponent<BoneAttachment>();
        a && a->isActiveAndEnabled()) {
      item.model = a->WorldMatrix();
    }
    // Fully clear or fully dissolved surfaces would leave no pixel, so they are dropped before
    // sorting.
    if (item.color.w <= 0.0f || item.dissolve == 0.0f) return;
    // The camera looks along negative z, so the negated z of the item's origin is its distance
    // ahead: an origin at z = -5 has depth 5. Draw sorts by this number.
    item.depth = -(view * item.model[3]).z;
    (item.color.w < 1.0f ? blended : opaque).push_back(item);
  });
  if (const HumanoidModel* h = object.GetComponent<HumanoidModel>(); h && h->isActiveAndEnabled())
    AddFigure(*h);
  if (const ParticleSystem* p = object.GetComponent<ParticleSystem>(); p && p->isActiveAndEnabled())
    AddParticles(object, view, blended);
  for (Transform* child : object.transform()->children()) {
    // The same sun pointer is passed down and through all scenes, so the first match of the whole
    // walk is the one that counts.
    Collect(*child->gameObject(), view, opaque, blended, sun);
  }
}

void GlRenderer::AddParticles(GameObject& object, const glm::mat4& view,
                              std::vector<DrawItem>& blended) const {
  const ParticleSystem& system = *object.GetComponent<ParticleSystem>();
  // Pieces takes one size for the whole system, so the largest axis is used, without its sign, as
  // a mirrored object has a negative scale.
  const glm::vec3 scale = glm::abs(object.transform()->lossyScale());
  const float size = std::max({scale.x, scale.y, scale.z});
  for (const ParticleShapes::Piece& piece :
       ParticleShapes::Pieces(system, object.world().time().gameTime, size)) {
    DrawItem item;
    item.mesh = CoarseMeshIndex(piece.mesh);
    item.model = piece.model;
    item.color = ToLinear(piece.color);
    item.castShadows = false;
    item.depth = -(view * piece.model[3]).z;
    // Particles are put here even when their colour is solid: they are drawn far to near and leave
    // the depth buffer as it is.
    blended.push_back(item);
  }
}

// Moves the figure's parts into world space on the CPU and adds them to one batch shared by all
// figures, so that any number of people takes one draw call. Parts with an unknown shape are
// passed over.
void GlRenderer::AddFigure(const HumanoidModel& figure) {
  for (const HumanoidModel::Part& part : figure.Parts()) {
    const auto shape = std::find(kFigureShapes.begin(), kFigureShapes.end(), part.mesh);
    if (shape == kFigureShapes.end()) continue;
    const FigureShape& source = figureShapes_[shape - kFigureShapes.begin()];
    const glm::mat3 linear(part.model);
    const float det = glm::determinant(linear);
    // A matrix that is flattened or not finite has no usable inverse for the normals, and the part
    // would show nothing anyway.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) continue;
    // The inverse transpose keeps normals at right angles to their surface when a part is scaled
    // unevenly; the plain matrix would tilt them.
    const glm::mat3 normal = glm::transpose(glm::inverse(linear));
    const glm::vec4 color = ToLinear(part.color);
    // The number of vertices already in the batch, added to the part's own indices because all
    // parts share one buffer: 400 floats make it 40.
    const auto first = static_cast<unsigned>(figureBatch_.size() / 10);
    const std::vector<float>& v = source.vertices;
    for (size_t k = 0; k + 5 < v.size(); k += 6) {
      const glm::vec3 p = glm::vec3(part.model * glm::vec4(v[k], v[k + 1], v[k + 2], 1));
      const glm::vec3 n = glm::normalize(normal * glm::vec3(v[k + 3], v[k + 4], v[k + 5]));
      figureBatch_.insert(figureBatch_.end(),
                          {p.x, p.y, p.z, n.x, n.y, n.z, color.x, color.y, color.z, color.w});
    }
    // Eyes, mouth, nose and ears lie on the head: their shadows would fall inside its own.
    const float extent =
        std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    std::vector<unsigned>& out = extent < kShadowlessPart ? figureDetailIndices_ : figureIndices_;
    // A mirrored part keeps its outside counter-clockwise, so the batch can cull back faces.
    const std::vector<unsigned>& t = source.indices;
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
      // With `first` at 40, the triangle 0, 1, 2 goes in as 40, 41, 42, or as 40, 42, 41 for a
      // mirrored part.
      out.insert(out.end(), {first + t[k], first + t[det < 0.0f ? k + 2 : k + 1],
                             first + t[det < 0.0f ? k + 1 : k + 2]});
    }
  }
}

// Serves both passes. For the shadow map the caller has already set the depth program and an
// identity model matrix; for the lit pass this sets its own program and uniforms.
void GlRenderer::DrawFigures(bool lit) {
  if (figureIndices_.empty()) return;
  // Only the parts that cast shadows into the map: they come first in the batch.
  auto count = static_cast<GLsizei>(figureShadowCount_);
  // Every shape is closed and wound counter-clockwise outside; only the camera's view may mirror.
  glEnable(GL_CULL_FACE);
  // The light's view comes from lookAt and never mirrors, so viewMirrored_ matters in the lit pass
  // only.
  glFrontFace(lit && viewMirrored_ ? GL_CW : GL_CCW);
  if (lit) {
    UseLit(kLitVertexColor | kLitShadowed);
    // The batch is in world space with a colour in each vertex, so the matrices are identity and
    // uColor is a neutral white.
    const glm::mat4 identity(1.0f);
    const glm::mat3 normal(1.0f);
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(u_.normal, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(u_.color, 1, 1, 1, 1);
    glUniform3f(u_.emission, 0, 0, 0);
    glUniform1i(u_.twoSided, 0);
    // The lit pass also draws the small parts that UploadFigures put after the casters. The whole
    // batch counts as one drawn mesh.
    count = static_cast<GLsizei>(figureIndices_.size());
    ++drawn_;
  }
  glBindVertexArray(figureVao_);
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void GlRenderer::UploadFigures() {
  // Must be read before the small parts are appended: it marks where the shadow casters end.
  figureShadowCount_ = figureIndices_.size();
  figureIndices_.insert(figureIndices_.end(), figureDetailIndices_.begin(),
                        figureDetailIndices_.end());
  // Binding the vertex array brings its element buffer along. The array buffer is not part of that
  // state and has to be bound by hand.
  glBindVertexArray(figureVao_);
  glBindBuffer(GL_ARRAY_BUFFER, figureVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(figureBatch_.size() * sizeof(float)),
               figureBatch_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(figureIndices_.size() * sizeof(unsigned)),
               figureIndices_.data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// [SECTION] Drawing

glm::mat4 GlRenderer::ShadowViewProj(const std::vector<DrawItem>& casters,
                                     const glm::vec3& lightDir) const {
  // Finds the world box around all the items from the corners of their mesh boxes, then fits the
  // light's projection to it. All eight corners are needed, since a turned object's extremes can
  // come from any of them.
  glm::vec3 lo(1e9f);
  glm::vec3 hi(-1e9f);
  for (const DrawItem& item : casters) {
    const GpuMesh& m = meshes_[item.mesh];
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 corner((k & 1) ? m.max.x : m.min.x, (k & 2) ? m.max.y : m.min.y,
                             (k & 4) ? m.max.z : m.min.z);
      const glm::vec3 w = glm::vec3(item.model * glm::vec4(corner, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
  // The box is still inside out when the list was empty; an identity matrix then stands in.
  if (lo.x > hi.x) return glm::mat4(1.0f);
  glm::vec3 center = (lo + hi) * 0.5f;
  // Each axis is cut to 30 m either side of the centre, so a hall 100 m long has shadows over its
  // middle 60 m.
  const glm::vec3 half = glm::min((hi - lo) * 0.5f, glm::vec3(kMaxShadowExtent * 0.5f));
  // The lower limit keeps the eye away from the point it looks at when the scene is tiny, as
  // lookAt needs a direction.
  const float radius = std::max(glm::length(half), 0.5f);
  // lookAt breaks down when the view runs along the up vector, so a light from nearly straight
  // above or below uses z instead.
  const glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(center + lightDir * radius * 2.0f, center, up);
  // The box around the scene seen from the light.
  glm::vec3 vlo(1e9f);
  glm::vec3 vhi(-1e9f);
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 corner(center.x + ((k & 1) ? half.x : -half.x),
                           center.y + ((k & 2) ? half.y : -half.y),
                           center.z + ((k & 4) ? half.z : -half.z));
    const glm::vec3 v = glm::vec3(view * glm::vec4(corner, 1.0f));
    vlo = glm::min(vlo, v);
    vhi = glm::max(vhi, v);
  }
  // The view looks along negative z, so near and far are negated and change places. A box from z =
  // -30 to z = -10 gives a near plane at 9.5 and a far one at 30.5, half a metre spare at each
  // end.
  const glm::mat4 proj = glm::ortho(vlo.x, vhi.x, vlo.y, vhi.y, -vhi.z - 0.5f, -vlo.z + 0.5f);
  return proj * view;
}

// Draws the casters' depth as the light sees them. The caller's framebuffer, viewport and scissor
// test are saved and put back, because the view may be going into a picture of its own.
void GlRenderer::DrawShadows(const std::vector<DrawItem>& items, const glm::mat4& lightViewProj) {
  GLint previousFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFbo);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // Clearing and drawing both obey the scissor rectangle, which was set for the view and could cut
  // off part of the map.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, glm::value_ptr(lightViewProj));
  // Closed shapes show the light only their front faces; the back ones need not be drawn.
  int cullState = -1;
  for (const DrawItem& item : items) {
    if (!item.castShadows) continue;
    // 0 means both sides are drawn. The plane always gets that, since a single sheet must cast a
    // shadow whichever side the light is on. For closed shapes a negative determinant means a
    // mirrored object, whose winding is reversed.
    const int cull = item.cullBack && item.mesh != kPlaneMesh
                         ? (glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CW : GL_CCW)
                         : 0;
    if (cull != cullState) {
      if (cull == 0) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glFrontFace(static_cast<GLenum>(cull));
      }
      cullState = cull;
    }
    glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    const GpuMesh& m = meshes_[item.mesh];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  // The figures are already in world space, so the last item's matrix must not be left in place.
  // The depth program stays current for them.
  const glm::mat4 identity(1.0f);
  glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, glm::value_ptr(identity));
  DrawFigures(false);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items) {
  // State is set only where it changes from the item before: sorted opaque items share their
  // mesh, texture and face culling in runs.
  int boundMesh = -1;
  unsigned boundTexture = 0;
  int cullState = -1;  // -1 unknown, 0 both sides, GL_CW or GL_CCW front faces
  for (const DrawItem& item : items) {
    const glm::mat3 linear(item.model);
    const float det = glm::determinant(linear);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) continue;  // flattened to nothing
    const glm::mat3 normal = glm::transpose(glm::inverse(linear));
    // litVariant_ holds the variant last asked for, so a run of like items switches programs once.
    // UseLit must come before the uniforms below, as it replaces u_.
    if (const int variant = LitVariant(item); variant != litVariant_) UseLit(variant);
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(u_.normal, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(u_.color, 1, glm::value_ptr(item.color));
    glUniform3fv(u_.emission, 1, glm::value_ptr(item.emission));
    // An item without a texture leaves the old one bound, which does no harm as its program does
    // not read it.
    if (item.texture && item.texture != boundTexture) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, item.texture);
      boundTexture = item.texture;
    }
    glUniform1f(u_.tiling, item.tiling);
    glUniform1f(u_.dissolve, item.dissolve);
    glUniform1i(u_.twoSided, item.cullBack ? 0 : 1);
    // A mirroring matrix (the object's or the view's) turns the winding round.
    const int cull = item.cullBack ? ((det < 0.0f) != viewMirrored_ ? GL_CW : GL_CCW) : 0;
    if (cull != cullState) {
      if (cull == 0) {
        glDisable(GL_CULL_FACE);
      } else {
        // Culling is switched on only from off or unknown; going between the two windings changes
        // the front face alone.
        if (cullState <= 0) glEnable(GL_CULL_FACE);
        glFrontFace(static_cast<GLenum>(cull));
      }
      cullState = cull;
    }
    const GpuMesh& m = meshes_[item.mesh];
    if (item.mesh != boundMesh) {
      glBindVertexArray(m.vao);
      boundMesh = item.mesh;
    }
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawn_;
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

// Gives the feature bits a surface needs. It reads receiveShadows, so that must be final before
// Draw sorts by this value. The vertex colour bit is never set here, as only DrawFigures uses it.
int GlRenderer::LitVariant(const DrawItem& item) {
  int variant = 0;
  if (item.dissolve >= 0.0f) variant |= kLitDissolve;
  if (item.texture) variant |= item.tiling > 0.0f ? kLitTextured | kLitWorldUv : kLitTextured;
  if (item.receiveShadows) variant |= kLitShadowed;
  return variant;
}

// Makes the program for `variant` current, linking it on first use, and points u_ at its uniforms.
void GlRenderer::UseLit(int variant) {
  const int wanted = variant;
  if (!litPrograms_[variant] && !(litFailed_ & (1u << variant))) {
    std::string why;
    if (!LinkLit(variant, why)) {
      // Remembered in a bit, so a variant that does not link is tried and logged once and not on
      // every frame.
      litFailed_ |= 1u << variant;
      log::Error("the 3D view draws some surfaces plain: " + why);
    }
  }
  if (!litPrograms_[variant]) variant = 0;
  // Keeps the variant asked for and not the fallback, or DrawItems would see a difference at every
  // item of the run.
  litVariant_ = wanted;
  u_ = litUniforms_[variant];
  glUseProgram(litPrograms_[variant]);
  // Uniform values stay with their program, so the camera and light are sent once per program and
  // frame, however often it is switched to.
  if (litFrame_[variant] == frame_) return;
  litFrame_[variant] = frame_;
  const FrameLight& f = frameLight_;
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
  glUniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
  glUniform3fv(u_.lightDir, 1, glm::value_ptr(f.lightDir));
  glUniform3fv(u_.lightColor, 1, glm::value_ptr(f.lightColor));
  glUniform3fv(u_.sky, 1, glm::value_ptr(kSkyAmbient));
  glUniform3fv(u_.ground, 1, glm::value_ptr(kGroundAmbient));
  glUniform3fv(u_.cameraPos, 1, glm::value_ptr(f.cameraPos));
  // The units Draw binds: pictures on 0, the shadow map on 1. Samplers of different types may not
  // share a unit.
  glUniform1i(u_.texture, 0);
  glUniform1i(u_.shadow, 1);
}

void GlRenderer::AddDebugLines(World& world, std::vector<DrawItem>& opaque) {
  const auto* lines = world.GetSystem<DebugLines>();
  if (!lines) return;
  constexpr float kThickness = 0.01f;
  for (const DebugLines::Line& line : lines->lines()) {
    const glm::vec3 along = line.to - line.from;
    const float length = glm::length(along);
    // A segment of no length has no direction to turn the cube to, and the division below would
    // fail.
    if (length < 1e-6f) continue;
    // The unit cube stretched along the segment.
    DrawItem item;
    item.mesh = MeshIndex("cube");
    // Read from right to left: scale, turn z onto the segment, move to its middle. A line from the
    // origin to (0, 0, 2) becomes a bar 0.01 thick and 2 long around (0, 0, 1).
    item.model = glm::translate(glm::mat4(1.0f), (line.from + line.to) * 0.5f) *
                 glm::mat4_cast(glm::rotation(glm::vec3(0, 0, 1), along / length)) *
                 glm::scale(glm::mat4(1.0f), glm::vec3(kThickness, kThickness, length));
    // The line's alpha is replaced by 1, as these items go into the opaque list.
    item.color = ToLinear(glm::vec4(glm::vec3(line.color), 1.0f));
    item.castShadows = false;
    item.receiveShadows = false;
    opaque.push_back(item);
  }
}

void GlRenderer::Draw(World& world, bool debugLines) {
  drawn_ = 0;
  glClearColor(kSkyColor.x, kSkyColor.y, kSkyColor.z, kSkyColor.w);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Camera* camera = created_ ? MainCamera(world) : nullptr;
  if (!camera) return;

  const glm::mat4 view = camera->worldToCameraMatrix();
  const glm::mat4 viewProj = camera->projectionMatrix() * view;
  // A negative determinant means the camera's matrix mirrors the picture, which reverses every
  // triangle's winding on screen.
  viewMirrored_ = glm::determinant(glm::mat3(view)) < 0.0f;
  std::vector<DrawItem>& opaque = opaque_;
  std::vector<DrawItem>& blended = blended_;
  // Clearing keeps the memory, so a steady scene stops allocating after its first frames.
  opaque.clear();
  blended.clear();
  figureBatch_.clear();
  figureIndices_.clear();
  figureDetailIndices_.clear();
  const GameObject* sun = nullptr;
  sunLight_ = nullptr;
  world.ForEachScene([&](const Scene& scene) {
    for (GameObject* root : scene.roots()) Collect(*root, view, opaque, blended, &sun);
  });
  if (debugLines) AddDebugLines(world, opaque);
  // The sun's forward axis is the way its light travels; the shaders want the direction towards
  // it, so it is negated.
  const glm::vec3 lightDir = sun ? -glm::normalize(sun->transform()->forward()) : kDefaultLightDir;
  const glm::vec3 cameraPos = camera->transform()->position();
  // Surfaces the sun cannot reach as the camera sees them look the same without their shadow.
  for (std::vector<DrawItem>* items : {&opaque, &blended}) {
    // This can only switch shadows off. It has to run before the sort, which groups by LitVariant
    // and so depends on the result.
    for (DrawItem& item : *items) {
      item.receiveShadows =
          item.receiveShadows && SunSide::Lit(UploadedMeshName(item.mesh), item.model,
                                              !item.cullBack, lightDir, cameraPos);
    }
  }
  // Far to near, as blending is right only when what lies behind is already drawn.
  std::sort(blended.begin(), blended.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  // Opaque items in runs of the same program variant, mesh, texture and culling, near to far
  // within a run (so hidden surfaces are shaded less).
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    return std::make_tuple(LitVariant(a), a.mesh, a.texture, a.cullBack, a.depth) <
           std::make_tuple(LitVariant(b), b.mesh, b.texture, b.cullBack, b.depth);
  });
  // Has to come before DrawShadows, which draws the figures from the buffers filled here.
  UploadFigures();
  // The shadow map is drawn every kShadowFrames frames (a moving figure's shadow lags a frame at
  // most) and at once when the light or the extent of the scene changes.
  if (const glm::mat4 fit = ShadowViewProj(opaque, lightDir);
      fit != shadowViewProj_ || ++shadowAge_ >= kShadowFrames) {
    DrawShadows(opaque, fit);
    // Kept together with the map: surfaces must look up their shadow with the very matrix it was
    // drawn with, also on frames that reuse it.
    shadowViewProj_ = fit;
    shadowAge_ = 0;
  }
  const glm::mat4& lightViewProj = shadowViewProj_;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // A Light tints and scales the base colour, with a negative intensity counting as 0. A sun found
  // only by its name gives just the direction and keeps the base colour.
  const glm::vec3 lightColor = sunLight_ ? kLightColor * ToLinear(glm::vec3(sunLight_->color)) *
                                               std::max(0.0f, sunLight_->intensity)
                                         : kLightColor;
  sunLight_ = nullptr;  // valid during Draw only
  // Each lit program takes the frame's light when first used in it.
  frameLight_ = {viewProj, lightViewProj, lightDir, lightColor, cameraPos};
  // A new number makes every program's stored frame out of date, so each takes the new light when
  // UseLit next selects it.
  ++frame_;
  // The shadow pass may have left the depth program current; no variant equals -1, so the first
  // item calls UseLit.
  litVariant_ = -1;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE0);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glVertexAttrib4f(2, 1, 1, 1, 1);  // meshes without per-vertex colour
  // Opaque items and figures fill the depth buffer first, so blended surfaces behind them are
  // hidden.
  DrawItems(opaque);
  DrawFigures(true);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are tested against depth but do not write it, so one does not cut out another
  // drawn after it.
  glDepthMask(GL_FALSE);
  DrawItems(blended);
  // glClear obeys the depth mask too, so it must be on again before the next frame clears its
  // depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace zv
