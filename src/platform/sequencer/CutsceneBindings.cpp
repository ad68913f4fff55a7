/*
 * Keeps output and target pairs in a plain list searched by name, and reads and prints them as
 * JSON. Read sizes the list first and then hands out pointers into it for references that may
 * resolve later, so the list must not grow until they have.
 */
#include "platform/sequencer/CutsceneBindings.h"

#include "platform/engine/GameObject.h"

namespace zv {

Object* CutsceneBindings::Find(const std::string& output) const {
  for (const Entry& e : entries_) {
    if (e.output == output) return e.target.Get();
  }
  return nullptr;
}

void CutsceneBindings::Set(const std::string& output, Object* target) {
  for (Entry& e : entries_) {
    if (e.output == output) {
      // A nullptr target leaves the entry in the list, so Find returns nullptr for it while Print
      // still shows the output.
      e.target = target;
      return;
    }
  }
  entries_.push_back({output, target});
}

bool Codec<CutsceneBindings>::Read(CutsceneBindings& out, const Json& j, ReadContext& ctx,
                                   const std::string& path) {
  out.mutableEntries().clear();
  if (j.is_null()) return true;
  if (!j.is_object()) {
    ctx.Error(path, "expected " + Expected() + ", got " + JsonExcerpt(j));
    return false;
  }
  auto& entries = out.mutableEntries();
  entries.resize(j.size());
  bool ok = true;
  size_t i = 0;
  for (const auto& [output, value] : j.items()) {
    entries[i].output = output;
    Ref<Object>* target = &entries[i].target;
    RefPicker pick = [](GameObject* named, const std::string& component,
                        std::string& error) -> Object* {
      if (component.empty()) return named;
      Component* c = named->GetComponent(component);
      if (!c) error = "a " + component + " on " + named->Path();
      return c;
    };
    // ReadRefJson stands to the left of && so that one bad entry does not keep the later ones from
    // being read and reported.
    ok = ReadRefJson(value, ctx, path + "/" + output, "a reference", std::move(pick),
                     [target](Object* o) { *target = o; }) &&
         ok;
    ++i;
  }
  return ok;
}

std::string Codec<CutsceneBindings>::Print(const CutsceneBindings& v) {
  std::string s = "{";
  for (size_t i = 0; i < v.entries().size(); ++i) {
    const auto& e = v.entries()[i];
    s += (i ? ", " : "") + QuoteString(e.output) + ": " + FormatObject(e.target.Get());
  }
  return s + "}";
}

}  // namespace zv
