#include "platform/desktop/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/camera/Camera.h"
#include "platform/engine/World.h"
#include "platform/physics/PrimitiveMesh.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace zv {
namespace {

// [SECTION] Shader

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormal * aNormal;
  gl_Position = uViewProj * world;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;   // towards the light
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  // Both sides lit: the side the camera sees faces it.
  if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
  float diffuse = max(dot(n, uLightDir), 0.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  fragColor = vec4(uColor.rgb * (ambient + uLightColor * diffuse), uColor.a);
}
)";

// Light and ambient, tuned for indoor scenes lit from a window-high sun.
constexpr glm::vec3 kLightColor{0.78f, 0.75f, 0.70f};
constexpr glm::vec3 kSkyAmbient{0.50f, 0.53f, 0.58f};
constexpr glm::vec3 kGroundAmbient{0.34f, 0.31f, 0.28f};
// Towards the light when the scene has no "Sun": from above, a little behind and to the left.
const glm::vec3 kDefaultLightDir = glm::normalize(glm::vec3(-0.3f, 0.85f, -0.45f));

// Faces meeting at a sharper angle than this keep their own normals (the edges of a cube, the rim
// of a cylinder); smoother ones share an averaged normal (a sphere).
const float kCreaseCos = std::cos(glm::radians(50.0f));

// Particles: how long a puff shows, how many balls it draws at most, how large and far they go.
constexpr double kPuffSeconds = 0.7;
constexpr int kPuffBalls = 8;
constexpr float kPuffSize = 0.09f;
constexpr float kPuffSpeed = 1.2f;
constexpr glm::vec4 kPuffColor{0.96f, 0.94f, 0.88f, 0.85f};

GLuint Compile(GLenum kind, const char* source, std::string& why) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    why = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// [SECTION] Meshes

// Flat-faced vertices with normals smoothed across gentle edges: position, normal interleaved.
std::vector<float> ShadedVertices(const PrimitiveMesh& mesh) {
  const size_t triangles = mesh.indices.size() / 3;
  std::vector<glm::vec3> faceNormals(triangles);
  std::vector<std::vector<size_t>> facesOf(mesh.vertices.size());
  for (size_t t = 0; t < triangles; ++t) {
    const glm::vec3 a = mesh.vertices[mesh.indices[3 * t]];
    const glm::vec3 b = mesh.vertices[mesh.indices[3 * t + 1]];
    const glm::vec3 c = mesh.vertices[mesh.indices[3 * t + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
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
        if (glm::dot(faceNormals[other], faceNormals[t]) >= kCreaseCos) n += faceNormals[other];
      }
      n = glm::length(n) > 0.0f ? glm::normalize(n) : faceNormals[t];
      const glm::vec3 p = mesh.vertices[v];
      out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
  }
  return out;
}

int MeshIndex(std::string_view name) {
  const auto& names = MeshRenderer::kPrimitiveMeshes;
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A small deterministic scatter in -1..1 for ball `i` of an emit.
float Scatter(uint64_t seed, int i, int axis) {
  uint64_t x = seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(i) * 0xBF58476D1CE4E5B9ull +
               static_cast<uint64_t>(axis) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 29;
  return static_cast<float>(x % 20001) / 10000.0f - 1.0f;
}

}  // namespace

// [SECTION] Lifetime

GlRenderer::~GlRenderer() {
  // Without a current context there is nothing to free; the owner calls Destroy in time.
}

bool GlRenderer::Create(std::string& why) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, why);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, why);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    why = std::string("shader does not link: ") + log;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  uModel_ = glGetUniformLocation(program_, "uModel");
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uNormal_ = glGetUniformLocation(program_, "uNormal");
  uColor_ = glGetUniformLocation(program_, "uColor");
  uLightDir_ = glGetUniformLocation(program_, "uLightDir");
  uLightColor_ = glGetUniformLocation(program_, "uLightColor");
  uSky_ = glGetUniformLocation(program_, "uSky");
  uGround_ = glGetUniformLocation(program_, "uGround");
  uCameraPos_ = glGetUniformLocation(program_, "uCameraPos");

  for (size_t i = 0; i < meshes_.size(); ++i) {
    const PrimitiveMesh* source = PrimitiveMesh::Find(MeshRenderer::kPrimitiveMeshes[i]);
    if (!source) continue;
    const std::vector<float> vertices = ShadedVertices(*source);
    std::vector<GLuint> indices(vertices.size() / 6);
    for (size_t k = 0; k < indices.size(); ++k) indices[k] = static_cast<GLuint>(k);
    GpuMesh& m = meshes_[i];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(indices.size());
  }
  created_ = true;
  return true;
}

void GlRenderer::Destroy() {
  if (!created_) return;
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = GpuMesh{};
  }
  if (program_) glDeleteProgram(program_);
  program_ = 0;
  created_ = false;
}

// [SECTION] Drawing

Camera* GlRenderer::MainCamera(World& world) {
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

void GlRenderer::Collect(GameObject& object, const glm::mat4& view, std::vector<DrawItem>& opaque,
                         std::vector<DrawItem>& blended, const GameObject** sun) const {
  if (!object.activeSelf()) return;
  if (!*sun && object.name == "Sun") *sun = &object;
  for (const MeshRenderer* r : object.GetComponents<MeshRenderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    const int mesh = MeshIndex(r->mesh);
    if (mesh < 0) continue;
    DrawItem item;
    item.mesh = mesh;
    item.model = object.transform()->localToWorldMatrix();
    item.color = r->color;
    if (const Material* m = r->sharedMaterial(); m && m->HasColor("_Color"))
      item.color *= m->color();
    if (item.color.w <= 0.0f) continue;
    item.depth = -(view * item.model[3]).z;
    (item.color.w < 1.0f ? blended : opaque).push_back(item);
  }
  if (const ParticleSystem* p = object.GetComponent<ParticleSystem>(); p && p->isActiveAndEnabled())
    AddParticles(object, view, blended);
  for (Transform* child : object.transform()->children()) {
    Collect(*child->gameObject(), view, opaque, blended, sun);
  }
}

void GlRenderer::AddParticles(GameObject& object, const glm::mat4& view,
                              std::vector<DrawItem>& blended) const {
  const ParticleSystem& system = *object.GetComponent<ParticleSystem>();
  const TimeState& time = object.world().time();
  // Recorded emits carry their frame; a frame is taken as the last frame's length.
  const double frameSeconds = time.unscaledDelta > 0 ? time.unscaledDelta : 1.0 / 60.0;
  for (const ParticleSystem::EmitRecord& e : system.recentEmits()) {
    const double age = static_cast<double>(time.frame - e.frame) * frameSeconds;
    if (age < 0.0 || age > kPuffSeconds) continue;
    const float t = static_cast<float>(age / kPuffSeconds);
    const int balls = std::min(e.count, kPuffBalls);
    for (int i = 0; i < balls; ++i) {
      const glm::vec3 dir(Scatter(e.frame, i, 0), 0.6f + 0.4f * Scatter(e.frame, i, 1),
                          Scatter(e.frame, i, 2));
      const glm::vec3 at = e.params.position + dir * (kPuffSpeed * static_cast<float>(age));
      DrawItem item;
      item.mesh = MeshIndex("sphere");
      item.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(kPuffSize * (1 + t)));
      item.color = kPuffColor;
      item.color.w *= 1.0f - t;
      item.depth = -(view * glm::vec4(at, 1.0f)).z;
      blended.push_back(item);
    }
  }
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items) {
  for (const DrawItem& item : items) {
    const glm::mat3 linear(item.model);
    const float det = glm::determinant(linear);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) continue;  // flattened to nothing
    const glm::mat3 normal = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(uColor_, 1, glm::value_ptr(item.color));
    const GpuMesh& m = meshes_[item.mesh];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawn_;
  }
}

void GlRenderer::AddDebugLines(World& world, std::vector<DrawItem>& opaque) {
  const auto* lines = world.GetSystem<DebugLines>();
  if (!lines) return;
  constexpr float kThickness = 0.01f;
  for (const DebugLines::Line& line : lines->lines()) {
    const glm::vec3 along = line.to - line.from;
    const float length = glm::length(along);
    if (length < 1e-6f) continue;
    // The unit cube stretched along the segment.
    DrawItem item;
    item.mesh = 0;  // "cube"
    item.model = glm::translate(glm::mat4(1.0f), (line.from + line.to) * 0.5f) *
                 glm::mat4_cast(glm::rotation(glm::vec3(0, 0, 1), along / length)) *
                 glm::scale(glm::mat4(1.0f), glm::vec3(kThickness, kThickness, length));
    item.color = glm::vec4(glm::vec3(line.color), 1.0f);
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
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> blended;
  const GameObject* sun = nullptr;
  world.ForEachScene([&](const Scene& scene) {
    for (GameObject* root : scene.roots()) Collect(*root, view, opaque, blended, &sun);
  });
  if (debugLines) AddDebugLines(world, opaque);
  std::sort(blended.begin(), blended.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  const glm::vec3 lightDir = sun ? -glm::normalize(sun->transform()->forward()) : kDefaultLightDir;
  const glm::vec3 cameraPos = camera->transform()->position();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(uLightDir_, 1, glm::value_ptr(lightDir));
  glUniform3fv(uLightColor_, 1, glm::value_ptr(kLightColor));
  glUniform3fv(uSky_, 1, glm::value_ptr(kSkyAmbient));
  glUniform3fv(uGround_, 1, glm::value_ptr(kGroundAmbient));
  glUniform3fv(uCameraPos_, 1, glm::value_ptr(cameraPos));

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawItems(opaque);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawItems(blended);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace zv
