#include "platform/desktop/EdgeFilter.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "platform/desktop/GlProgram.h"
#include "platform/engine/Log.h"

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

// A view drawn smaller than its place in the window, already smoothed, stretched over that place
// with each window pixel blended from the four picture pixels around it.
constexpr const char* kStretchFragmentShader = R"(#version 330 core
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

// Two triangles over exactly the viewport, with the picture's corners: the software rasteriser
// copies a textured rectangle like this by a fast path of its own.
constexpr const char* kStretchVertexShader = R"(#version 330 core
out vec2 vUv;
void main() {
  vUv = vec2((gl_VertexID & 1) != 0 ? 1.0 : 0.0, (gl_VertexID & 2) != 0 ? 1.0 : 0.0);
  gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A colour picture of `size` read by the passes: `filter` blends its pixels when read between
// them.
unsigned MakeViewPicture(const glm::ivec2& size, int filter) {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

}  // namespace

glm::ivec2 EdgeFilter::PictureSize(const glm::ivec2& view, float scale) {
  if (!(scale < 1.0f)) return view;  // also a NaN scale: the view's own size
  const float s = std::max(scale, kMinScale);
  return glm::max(glm::ivec2(glm::round(glm::vec2(view) * s)), glm::ivec2(1));
}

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
  if (stretchProgram_) glDeleteProgram(stretchProgram_);
  vao_ = 0;
  program_ = 0;
  stretchProgram_ = 0;
  stretchFailed_ = false;
  broken_ = false;
}

void EdgeFilter::FreeTarget() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (smoothFbo_) glDeleteFramebuffers(1, &smoothFbo_);
  if (smoothColor_) glDeleteTextures(1, &smoothColor_);
  fbo_ = 0;
  color_ = 0;
  depth_ = 0;
  smoothFbo_ = 0;
  smoothColor_ = 0;
  size_ = glm::ivec2(0);
}

bool EdgeFilter::LinkStretch() {
  if (stretchProgram_ || stretchFailed_) return stretchProgram_ != 0;
  std::string why;
  stretchProgram_ =
      GlProgram::Link(kStretchVertexShader, kStretchFragmentShader, "view stretch", why);
  if (!stretchProgram_) {
    stretchFailed_ = true;
    log::Error("the 3D view is drawn at the window's size: " + why);
    return false;
  }
  uStretchPicture_ = glGetUniformLocation(stretchProgram_, "uPicture");
  return true;
}

bool EdgeFilter::Resize(const glm::ivec2& size, bool stretched) {
  if (size == size_ && fbo_ && stretched == (smoothFbo_ != 0)) return true;
  FreeTarget();
  color_ = MakeViewPicture(size, GL_NEAREST);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete && stretched) {
    // The smoothed picture, stretched into the window by the second pass.
    smoothColor_ = MakeViewPicture(size, GL_LINEAR);
    glGenFramebuffers(1, &smoothFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, smoothFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothColor_, 0);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window_));
  if (!complete) {
    FreeTarget();
    return false;
  }
  size_ = size;
  return true;
}

bool EdgeFilter::Begin(const glm::ivec4& viewport, float scale) {
  if (!program_ || viewport.z <= 0 || viewport.w <= 0) return false;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window_);
  const glm::ivec2 view(viewport.z, viewport.w);
  glm::ivec2 size = PictureSize(view, scale);
  if (size != view && !LinkStretch()) size = view;
  if (broken_ && size == size_) return false;
  if (!Resize(size, size != view)) {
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
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // Smoothed at the picture's own size: into the window when that is the view's size, else into
  // the smoothed picture, stretched into the window after.
  const bool stretched = smoothFbo_ != 0;
  const glm::ivec4 smoothArea = stretched ? glm::ivec4(0, 0, size_) : viewport_;
  glBindFramebuffer(GL_FRAMEBUFFER, stretched ? smoothFbo_ : static_cast<GLuint>(window_));
  glViewport(smoothArea.x, smoothArea.y, smoothArea.z, smoothArea.w);
  glScissor(smoothArea.x, smoothArea.y, smoothArea.z, smoothArea.w);
  glUseProgram(program_);
  glUniform2i(uLast_, size_.x - 1, size_.y - 1);
  glUniform2i(uOrigin_, smoothArea.x, smoothArea.y);
  glUniform1i(uPicture_, 0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  if (stretched) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(window_));
    glViewport(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    glScissor(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
    glUseProgram(stretchProgram_);
    glUniform1i(uStretchPicture_, 0);
    glBindTexture(GL_TEXTURE_2D, smoothColor_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace zv
