#include "platform/desktop/EdgeFilter.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/desktop/GlProgram.h"

namespace zv {
namespace {

// One triangle over the whole viewport.
constexpr const char* kEdgeVertexShader = R"(#version 330 core
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 2.0 : 0.0, gl_VertexID == 2 ? 2.0 : 0.0);
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Brightness at the pixel's four corners (each the average of the 2 x 2 pixels there) gives the
// direction across an edge; the pixel is then averaged with pixels along the edge, up to four
// away, which turns a staircase into a ramp. On flat colour the direction is nothing and the
// pixel keeps its colour. Only whole pixels are read: on a software rasteriser a filtered read
// costs several times as much.
constexpr const char* kEdgeFragmentShader = R"(#version 330 core
uniform sampler2D uPicture;
uniform ivec2 uOrigin;  // the view's corner in the window
uniform ivec2 uLast;    // the picture's last pixel
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

vec3 At(ivec2 p) { return texelFetch(uPicture, clamp(p, ivec2(0), uLast), 0).rgb; }

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy) - uOrigin;
  vec3 centre = At(p);
  float c = Luma(centre);
  float n = Luma(At(p + ivec2(0, 1)));
  float s = Luma(At(p + ivec2(0, -1)));
  float e = Luma(At(p + ivec2(1, 0)));
  float w = Luma(At(p + ivec2(-1, 0)));
  float nw = (Luma(At(p + ivec2(-1, 1))) + n + w + c) * 0.25;
  float ne = (Luma(At(p + ivec2(1, 1))) + n + e + c) * 0.25;
  float sw = (Luma(At(p + ivec2(-1, -1))) + s + w + c) * 0.25;
  float se = (Luma(At(p + ivec2(1, -1))) + s + e + c) * 0.25;
  float lo = min(c, min(min(nw, ne), min(sw, se)));
  float hi = max(c, max(max(nw, ne), max(sw, se)));
  // Along the edge: at right angles to the way brightness rises (the picture's y runs up).
  vec2 along = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
  // Short steps on faint or dark edges, so texture grain stays sharp.
  float damp = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  along *= 1.0 / (min(abs(along.x), abs(along.y)) + damp);
  along = clamp(along, vec2(-8.0), vec2(8.0));
  vec2 here = vec2(p) + 0.5;
  vec3 near = 0.5 * (At(ivec2(here - along / 6.0)) + At(ivec2(here + along / 6.0)));
  vec3 far = 0.5 * near + 0.25 * (At(ivec2(here - along * 0.5)) + At(ivec2(here + along * 0.5)));
  // The wider average reached past the edge into other colours where it leaves their range.
  float wide = Luma(far);
  fragColor = vec4(wide < lo || wide > hi ? near : far, 1.0);
}
)";

}  // namespace

bool EdgeFilter::Create(std::string& why) {
  program_ = GlProgram::Link(kEdgeVertexShader, kEdgeFragmentShader, "edge filter", why);
  if (!program_) return false;
  uLast_ = glGetUniformLocation(program_, "uLast");
  uOrigin_ = glGetUniformLocation(program_, "uOrigin");
  uPicture_ = glGetUniformLocation(program_, "uPicture");
  glGenVertexArrays(1, &vao_);  // the core profile draws nothing without one bound
  return true;
}

void EdgeFilter::Destroy() {
  FreeTarget();
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  vao_ = 0;
  program_ = 0;
  broken_ = false;
}

void EdgeFilter::FreeTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = 0;
  color_ = 0;
  depth_ = 0;
  size_ = glm::ivec2(0);
}

bool EdgeFilter::Resize(const glm::ivec2& size) {
  if (size == size_ && fbo_) return true;
  FreeTarget();
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window_));
  if (!complete) {
    FreeTarget();
    return false;
  }
  size_ = size;
  return true;
}

bool EdgeFilter::Begin(const glm::ivec4& viewport) {
  if (!program_ || viewport.z <= 0 || viewport.w <= 0) return false;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window_);
  const glm::ivec2 size(viewport.z, viewport.w);
  if (broken_ && size == size_) return false;
  if (!Resize(size)) {
    broken_ = true;
    size_ = size;  // not tried again until the view's size changes
    return false;
  }
  broken_ = false;
  viewport_ = viewport;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size.x, size.y);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, size.x, size.y);
  return true;
}

void EdgeFilter::End() {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window_));
  glViewport(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
  glEnable(GL_SCISSOR_TEST);
  glScissor(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glUniform2i(uLast_, size_.x - 1, size_.y - 1);
  glUniform2i(uOrigin_, viewport_.x, viewport_.y);
  glUniform1i(uPicture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace zv
