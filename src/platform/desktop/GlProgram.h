#pragma once
// GlProgram: compiling and linking the desktop player's OpenGL 3.3 shader programs, shared by the
// 3D view and its overlays.

#include <string>

namespace zv {

class GlProgram {
 public:
  // Compiles both stages and links them into a program of the current context; 0 (and `why` set,
  // naming `what` and the driver's log) when a stage does not compile or the program does not link.
  // `defines` ("#define NAME\n" lines) go into both stages after their #version lines, for
  // variants of one source.
  [[nodiscard]] static unsigned Link(const char* vertex, const char* fragment,
                                     const std::string& what, std::string& why,
                                     const std::string& defines = {});
};

}  // namespace zv
