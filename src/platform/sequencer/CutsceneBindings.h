#pragma once
// CutsceneBindings: which scene object each output (track name) of a director's timeline drives.
// In content an object of output name to reference:
//   "bindings": { "Board": { "ref": "Classroom/Board" },
//                 "Player": { "ref": "Teacher/Model", "component": "Animator" } }
// A binding names an object, or one of its components; when the graph is built each track picks
// what its kind needs from it (the object, its transform or its component of the kind's type).

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/reflect/Codec.h"

namespace zv {

class CutsceneBindings {
 public:
  struct Entry {
    std::string output;
    Ref<Object> target;  // a GameObject or a component
  };

  // The bound object or component of an output, or nullptr (unbound or destroyed).
  [[nodiscard]] Object* Find(const std::string& output) const;
  // Binds an output (nullptr unbinds it).
  void Set(const std::string& output, Object* target);
  [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
  // Sized before references are read into it: deferred references point into the entries.
  std::vector<Entry>& mutableEntries() { return entries_; }

 private:
  std::vector<Entry> entries_;
};

template <>
struct Codec<CutsceneBindings> {
  static bool Read(CutsceneBindings& out, const Json& j, ReadContext& ctx, const std::string& path);
  static std::string Print(const CutsceneBindings& v);
  static std::string Expected() {
    return "an object of output names to references { \"ref\": path }";
  }
};

}  // namespace zv
