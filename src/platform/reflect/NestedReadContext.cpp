/*
 * Forwards requests to the outer context and counts the failures, so a reader can tell from
 * errors() whether the nested fields were sound.
 */
#include "platform/reflect/NestedReadContext.h"

namespace zv {

void NestedReadContext::Error(const std::string& path, const std::string& message) {
  ++errors_;
  outer_.Error(path, message);
}

void NestedReadContext::ResolveRef(const std::string& path, const std::string&, const std::string&,
                                   RefPicker, std::function<void(Object*)>) {
  Error(path, "expected no object reference: assets cannot name scene objects");
}

std::shared_ptr<const Asset> NestedReadContext::LoadAsset(const std::string& path,
                                                          const std::string& assetPath) {
  auto a = outer_.LoadAsset(path, assetPath);
  if (a) {
    assets[assetPath] = a;
  } else {
    // The outer context has already reported this, so only the count rises; calling Error would
    // report it twice.
    ++errors_;
  }
  return a;
}

bool NestedReadContext::CheckPrefab(const std::string& path, const std::string& name) {
  const bool ok = outer_.CheckPrefab(path, name);
  if (!ok) ++errors_;
  return ok;
}

}  // namespace zv
