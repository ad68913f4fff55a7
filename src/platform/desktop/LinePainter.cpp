/*
 * Draws line ribbons and the navigation mesh as blended triangles over the depth already in the
 * buffer. Both go through one shader and one vertex buffer, refilled for each draw with five
 * floats per vertex: position, then uv. Draw gathers the lines from the scenes, builds each ribbon
 * for the camera's direction and fetches its picture from a cache by name. It sets the GL state it
 * needs and puts it back to plain values at the end.
 */
#include "platform/desktop/LinePainter.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/desktop/GlProgram.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/GlTexture.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/TextureGenerator.h"

namespace zv {
namespace {

constexpr const char* kLineVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The line's colour, times its material's picture where it names one (u along the line as its
// texture mode lays it, v across).
constexpr const char* kLineFragmentShader = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = uColor;
  if (uTextured != 0) c *= texture(uTexture, vUv);
  fragColor = c;
}
)";

constexpr glm::vec4 kNavMeshColor{0.2f, 0.85f, 0.35f, 0.35f};
constexpr glm::vec4 kDefaultLineColor{1.0f, 1.0f, 1.0f, 0.9f};
constexpr float kNavMeshLift = 0.02f;  // metres above the floor, so it does not flicker with it

// An inactive object cuts off its whole subtree. Disabled renderers are still collected here; Draw
// skips them.
void CollectLines(GameObject& object, std::vector<const LineRenderer*>& out) {
  if (!object.activeSelf()) return;
  object.ForEachComponent<LineRenderer>([&out](const LineRenderer* l) { out.push_back(l); });
  for (Transform* child : object.transform()->children()) CollectLines(*child->gameObject(), out);
}

}  // namespace

bool LinePainter::Create(std::string& why) {
  program_ = GlProgram::Link(kLineVertexShader, kLineFragmentShader, "line shader", why);
  if (!program_) return false;
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uColor_ = glGetUniformLocation(program_, "uColor");
  uTextured_ = glGetUniformLocation(program_, "uTextured");
  glUseProgram(program_);
  // Setting a uniform needs its program in use, hence the brackets around it. Unit 0 is the one
  // DrawTriangles binds to.
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this moment, so Draw only has to bind the
  // array. The stride is 20 bytes, with the uv starting at byte 12.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

// Clearing the map and zeroing the handles makes a second call harmless, and makes a later Draw
// return early.
void LinePainter::Destroy() {
  for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
  textures_.clear();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (program_) glDeleteProgram(program_);
  vao_ = vbo_ = program_ = 0;
}

// Replaces the buffer's whole storage under the same name, so the size may change from draw to
// draw and the vertex array stays valid.
void LinePainter::Upload(const std::vector<float>& vertices) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STREAM_DRAW);
}

unsigned LinePainter::TextureFor(const Material* material) {
  if (!material || material->texture.empty()) return 0;
  const auto it = textures_.find(material->texture);
  if (it != textures_.end()) return it->second;
  const TexturePixels picture = TextureGenerator::Make(material->texture);
  // Uploaded without sRGB decoding, so the shader gets the stored values. A name that yields no
  // picture is cached as 0 too, which draws plain and avoids making it again every frame.
  const unsigned id = picture.empty() ? 0 : GlTexture::Upload(picture);
  textures_.emplace(material->texture, id);
  return id;
}

// Expects Draw to have the program and vertex array bound already.
void LinePainter::DrawTriangles(const std::vector<float>& vertices, const glm::vec4& color,
                                unsigned texture) {
  if (vertices.empty()) return;
  Upload(vertices);
  glUniform4fv(uColor_, 1, glm::value_ptr(color));
  glUniform1i(uTextured_, texture ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Five floats make a vertex: 30 floats are 6 vertices, or two triangles.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 5));
}

void LinePainter::Draw(World& world, bool navMesh) {
  lines_ = 0;
  // Without a linked program or a main camera nothing is drawn, and the line count stays 0.
  Camera* camera = program_ ? GlRenderer::MainCamera(world) : nullptr;
  if (!camera) return;
  const glm::mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
  const glm::vec3 viewForward = camera->transform()->forward();

  glUseProgram(program_);
  glBindVertexArray(vao_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is tested but not written: nearer meshes hide the overlays, while translucent overlays
  // do not cut holes in each other.
  glDepthMask(GL_FALSE);

  if (navMesh) {
    if (NavigationSystem* nav = world.GetSystem<NavigationSystem>(); nav && nav->mesh()) {
      std::vector<float>& v = vertices_;
      v.clear();
      for (const glm::vec3& p : nav->mesh()->Triangles()) {
        v.insert(v.end(), {p.x, p.y + kNavMeshLift, p.z, 0.0f, 0.0f});
      }
      // The sheet goes first, so lines blend over it.
      DrawTriangles(v, kNavMeshColor, 0);
    }
  }
  std::vector<const LineRenderer*>& lines = found_;
  lines.clear();
  world.ForEachScene([&](const Scene& scene) {
    for (GameObject* root : scene.roots()) CollectLines(*root, lines);
  });
  for (const LineRenderer* line : lines) {
    if (!line->isActiveAndEnabled()) continue;
    std::vector<float>& v = vertices_;
    v.clear();
    for (const LineRenderer::Vertex& r : line->Ribbon(viewForward)) {
      v.insert(v.end(), {r.position.x, r.position.y, r.position.z, r.uv.x, r.uv.y});
    }
    // A material without "_Color" still shows its picture, in its own colours but at 0.9 of its
    // alpha.
    const glm::vec4 color = line->material && line->material->HasColor("_Color")
                                ? line->material->color()
                                : kDefaultLineColor;
    DrawTriangles(v, color, TextureFor(line->material.get()));
    // An empty ribbon draws nothing and is not counted.
    if (!v.empty()) ++lines_;
  }

  glBindTexture(GL_TEXTURE_2D, 0);
  // Depth writes must come back on, since a depth clear obeys this mask too and would otherwise
  // leave old depth in place.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace zv
