#include "platform/desktop/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "platform/desktop/Letterbox.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace zv {
namespace {

// The system fonts tried for the UI, first found wins.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
// How much lighter a button's image is under the pointer (towards white).
constexpr float kHoverLighten = 0.15f;
// How dark the shadow under light labels is.
constexpr float kShadowAlpha = 0.65f;
// How a button that takes no presses is tinted.
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

ImU32 ToImColor(const glm::vec4& c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f),
             std::clamp(c.w, 0.0f, 1.0f)));
}

void Walk(const GameObject& o, const Button* hovered, std::vector<UiPainter::Primitive>& out) {
  if (!o.activeSelf()) return;
  if (RectTransform::Of(o)) {
    const float alpha = CanvasGroup::EffectiveAlpha(o);
    const glm::vec4 rect = UiLayout::ScreenRect(o);
    const Button* button = nullptr;
    for (const Button* b : o.GetComponents<Button>()) {
      if (b->isActiveAndEnabled()) button = b;
    }
    auto add = [&](UiPainter::Primitive p) {
      p.color.w *= alpha;
      p.object = &o;
      if (p.color.w > 0.0f && p.rect[2] > 0.0f && p.rect[3] > 0.0f) out.push_back(std::move(p));
    };
    for (const auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(c.get())) {
        UiPainter::Primitive p;
        p.rect = rect;
        p.rect[2] *= image->fillAmount();
        p.color = image->color;
        if (button && !button->IsInteractable()) {
          p.color *= kDisabledTint;
        } else if (button && button == hovered) {
          p.color =
              glm::vec4(glm::mix(glm::vec3(p.color), glm::vec3(1.0f), kHoverLighten), p.color.w);
        }
        add(std::move(p));
      } else if (const auto* slider = dynamic_cast<const Slider*>(c.get())) {
        UiPainter::Primitive p;
        p.rect = rect;
        p.rect[2] *= std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        p.color = UiPainter::kSliderFill;
        add(std::move(p));
      } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
        UiPainter::Primitive p;
        p.kind = UiPainter::Primitive::Kind::Label;
        p.rect = rect;
        p.color = text->color;
        p.text = text->displayText();
        p.fontSize = std::max(1, text->fontSize);
        if (!p.text.empty()) add(std::move(p));
      }
    }
  }
  for (const Transform* child : o.transform()->children()) Walk(*child->gameObject(), hovered, out);
}

}  // namespace

std::vector<UiPainter::Primitive> UiPainter::Collect(World& world, const Button* hovered) {
  std::vector<Primitive> out;
  world.ForEachScene([&](const Scene& scene) {
    for (const GameObject* root : scene.roots()) Walk(*root, hovered, out);
  });
  return out;
}

void UiPainter::LoadFont(ImFontAtlas& atlas) {
  std::error_code ec;
  for (const char* file : kFontFiles) {
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    font_ = atlas.AddFontFromFileTTF(file, kFontPixels, &config);
    if (font_) return;
  }
  ImFontConfig config;
  config.SizePixels = kFontPixels / 2;
  font_ = atlas.AddFontDefault(&config);
}

void UiPainter::Paint(const std::vector<Primitive>& primitives, ImDrawList& list,
                      const Letterbox& box) const {
  const glm::ivec4 v = box.viewport();
  list.PushClipRect(ImVec2(static_cast<float>(v.x), static_cast<float>(v.y)),
                    ImVec2(static_cast<float>(v.x + v.z), static_cast<float>(v.y + v.w)), true);
  for (const Primitive& p : primitives) {
    if (p.kind == Primitive::Kind::Label) {
      PaintLabel(p, list, box);
      continue;
    }
    const glm::vec2 a = box.ToWindow(glm::vec2(p.rect.x, p.rect.y));
    const glm::vec2 b = box.ToWindow(glm::vec2(p.rect.x + p.rect[2], p.rect.y + p.rect[3]));
    list.AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToImColor(p.color));
  }
  list.PopClipRect();
}

void UiPainter::PaintLabel(const Primitive& p, ImDrawList& list, const Letterbox& box) const {
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  const float size = static_cast<float>(p.fontSize) * box.scale();
  const float wrap = p.rect[2] * box.scale();
  const float fontScale = size / font->FontSize;
  // Lines: the text's own breaks, then words wrapped to the rect's width.
  std::vector<std::pair<const char*, const char*>> lines;
  const char* text = p.text.c_str();
  const char* end = text + p.text.size();
  for (const char* s = text; s < end;) {
    const char* lineEnd = std::find(s, end, '\n');
    const char* at = s;
    do {
      const char* cut =
          wrap > 0 ? font->CalcWordWrapPositionA(fontScale, at, lineEnd, wrap) : lineEnd;
      if (cut == at) cut = std::min(lineEnd, at + 1);  // a word wider than the rect
      lines.emplace_back(at, cut);
      at = cut;
      while (at < lineEnd && *at == ' ') ++at;
    } while (at < lineEnd);
    s = lineEnd + 1;
  }
  const glm::vec2 origin = box.ToWindow(glm::vec2(p.rect.x, p.rect.y));
  const float height = size * static_cast<float>(lines.size());
  float y = origin.y + (p.rect[3] * box.scale() - height) * 0.5f;
  const ImU32 color = ToImColor(p.color);
  // Light text gets a soft shadow so it reads over the 3D view.
  const float luminance = 0.2126f * p.color.x + 0.7152f * p.color.y + 0.0722f * p.color.z;
  const bool shadow = luminance > 0.6f;
  const ImU32 shadowColor = ToImColor(glm::vec4(0.0f, 0.0f, 0.0f, kShadowAlpha * p.color.w));
  const float shadowOffset = std::max(1.0f, size / 20.0f);
  for (const auto& [b, e] : lines) {
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, b, e).x;
    const float x = origin.x + (p.rect[2] * box.scale() - width) * 0.5f;
    if (shadow) {
      list.AddText(font, size, ImVec2(x + shadowOffset, y + shadowOffset), shadowColor, b, e);
    }
    list.AddText(font, size, ImVec2(x, y), color, b, e);
    y += size;
  }
}

}  // namespace zv
