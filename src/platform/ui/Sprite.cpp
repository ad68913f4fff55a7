/*
 * Reads a sprite's picture from content JSON, dropping the old picture first, so null or a failed
 * read leaves the sprite without one.
 */
#include "platform/ui/Sprite.h"

namespace zv {

bool Codec<Sprite>::Read(Sprite& out, const Json& j, ReadContext& ctx, const std::string& path) {
  out.picture.reset();
  if (j.is_null()) return true;
  if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string()) {
    ctx.Error(path, "expected " + Expected() + ", got " + JsonExcerpt(j));
    return false;
  }
  std::shared_ptr<const Asset> a = ctx.LoadAsset(path + "/asset", j["asset"].get<std::string>());
  if (!a) return false;
  auto picture = std::dynamic_pointer_cast<const BinaryAsset>(a);
  // The cast alone is not enough: a binary asset of another kind would pass it.
  if (!picture || a->kind != "png") {
    ctx.Error(path, "expected " + Expected() + ", but \"" + a->path + "\" is of kind " + a->kind);
    return false;
  }
  out.picture = std::move(picture);
  return true;
}

}  // namespace zv
