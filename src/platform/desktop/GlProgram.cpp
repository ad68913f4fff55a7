/*
 * Turns two GLSL sources into a linked program: Link puts the variant's defines into both,
 * compiles each stage through Compile and links them. A step that fails leaves the driver's log in
 * `why`, deletes the objects made so far and gives 0.
 */
#include "platform/desktop/GlProgram.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace zv {
namespace {

GLuint Compile(GLenum kind, const char* source, const std::string& what, std::string& why) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    why = what + " does not compile: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The source with `defines` after its #version line.
std::string WithDefines(const char* source, const std::string& defines) {
  std::string out(source);
  if (!defines.empty()) {
    // GLSL wants #version ahead of other code, so the defines go in after the first line break, or
    // at the end when there is none.
    const size_t afterVersion = out.find('\n');
    out.insert(afterVersion == std::string::npos ? out.size() : afterVersion + 1, defines);
  }
  return out;
}

}  // namespace

unsigned GlProgram::Link(const char* vertex, const char* fragment, const std::string& what,
                         std::string& why, const std::string& defines) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, WithDefines(vertex, defines).c_str(), what, why);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, WithDefines(fragment, defines).c_str(), what, why);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: it goes together with the program, so callers have
  // one name to free.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    // The log is read before the program is deleted, since it goes with it.
    why = what + " does not link: " + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace zv
