/*
 * Draws the UI in two stages. Collect walks the scenes' objects into a flat list of primitives in
 * reference pixels, with group alpha, hover and disabled tints already applied. Paint then goes
 * through that list in order, maps each primitive to the window through the letterbox and emits
 * ImGui commands, so later primitives cover earlier ones. The font from LoadFont and the textures
 * from UseTextures are the only state Paint takes from the painter; without them it falls back on
 * ImGui's current font and on plain quads.
 */
#include "platform/desktop/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/desktop/Letterbox.h"
#include "platform/desktop/SpriteTextures.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Icon.h"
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
// Corners: a share of the shorter side, at most this many reference pixels.
constexpr float kCornerShare = 0.25f;
// With the share above, a quad 40 high gets corners of 10; from a shorter side of 88 upwards they
// stay at 22.
constexpr float kMaxCorner = 22.0f;
// A raised quad's shadow: how far down it falls (reference pixels) and how dark it is.
constexpr float kShadowDrop = 4.0f;
constexpr float kRaisedShadowAlpha = 0.28f;
// How a button that takes no presses is tinted.
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

ImU32 ToImColor(const glm::vec4& c) {
  return ImGui::ColorConvertFloat4ToU32(
      ImVec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f), std::clamp(c.z, 0.0f, 1.0f),
             std::clamp(c.w, 0.0f, 1.0f)));
}

// Rounded corners for anything smaller than the screen; a slider's bar is a pill.
float Corner(const glm::vec4& rect, const glm::vec2& screen, bool pill) {
  // A full-screen background must stay square, or the 3D view would show through at the screen's
  // corners.
  if (rect.x <= 0.0f && rect.y <= 0.0f && rect[2] >= screen.x && rect[3] >= screen.y) return 0.0f;
  const float shorter = std::min(rect[2], rect[3]);
  return pill ? shorter * 0.5f : std::min(kMaxCorner, shorter * kCornerShare);
}

// Appends the primitives of `o` and then those of its children, so children paint over their
// parent. An object switched off ends the walk for its whole subtree, which is why checking
// activeSelf is enough. An object without a RectTransform adds nothing itself, but its children
// are still visited.
void Walk(const GameObject& o, const Button* hovered, const glm::vec2& screen,
          std::vector<UiPainter::Primitive>& out) {
  if (!o.activeSelf()) return;
  if (RectTransform::Of(o)) {
    const float alpha = CanvasGroup::EffectiveAlpha(o);
    const glm::vec4 rect = UiLayout::ScreenRect(o);
    const Button* button = nullptr;
    // Looked up before the components are drawn, so an image is treated as a button's whichever of
    // the two comes first. With several enabled buttons the last one counts.
    for (const Button* b : o.GetComponents<Button>()) {
      if (b->isActiveAndEnabled()) button = b;
    }
    // The one way into the list: applies the groups' alpha and drops what would not show, such as
    // an image with a fill of 0, whose width has become 0.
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
        // Taken from the full rect, not the filled part, so the corner radius does not change as
        // the fill grows.
        p.rounding = Corner(rect, screen, false);
        p.raised = button != nullptr;
        p.color = image->color;
        p.picture = image->sprite.picture;
        p.fill = image->fillAmount();
        // Tested before the hover, so a disabled button never lightens under the pointer. The tint
        // multiplies: an opaque white image becomes 0.78 grey at half alpha.
        if (button && !button->IsInteractable()) {
          p.color *= kDisabledTint;
        } else if (button && button == hovered) {
          // Moves each channel 15% of the way to white, so 0.2 becomes 0.32; alpha is kept.
          p.color =
              glm::vec4(glm::mix(glm::vec3(p.color), glm::vec3(1.0f), kHoverLighten), p.color.w);
        }
        add(std::move(p));
      } else if (const auto* slider = dynamic_cast<const Slider*>(c.get())) {
        UiPainter::Primitive p;
        p.rect = rect;
        p.rect[2] *= std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        p.rounding = Corner(rect, screen, true);
        p.color = UiPainter::kSliderFill;
        add(std::move(p));
      } else if (const auto* icon = dynamic_cast<const Icon*>(c.get())) {
        UiPainter::Primitive p;
        p.kind = UiPainter::Primitive::Kind::Icon;
        p.rect = rect;
        p.color = icon->color;
        p.text = icon->shape;
        if (Icon::IsShape(p.text)) add(std::move(p));
      } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
        UiPainter::Primitive p;
        p.kind = UiPainter::Primitive::Kind::Label;
        p.rect = rect;
        p.color = text->color;
        p.text = text->displayText();
        // A size of zero or less becomes 1, which keeps the font scale in PaintLabel above zero.
        p.fontSize = std::max(1, text->fontSize);
        if (!p.text.empty()) add(std::move(p));
      }
    }
  }
  for (const Transform* child : o.transform()->children()) {
    Walk(*child->gameObject(), hovered, screen, out);
  }
}

}  // namespace

std::vector<UiPainter::Primitive> UiPainter::Collect(World& world, const Button* hovered) {
  std::vector<Primitive> out;
  const glm::vec2 screen(world.project().screenWidth, world.project().screenHeight);
  world.ForEachScene([&](const Scene& scene) {
    for (const GameObject* root : scene.roots()) Walk(*root, hovered, screen, out);
  });
  return out;
}

void UiPainter::LoadFont(ImFontAtlas& atlas) {
  // The error code overload is used so that an unreadable path counts as not found instead of
  // throwing.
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
  // The fallback is rasterised at 24 pixels, half the usual size. Labels still come out at the
  // size they ask for, because PaintLabel divides by the font's own FontSize.
  config.SizePixels = kFontPixels / 2;
  font_ = atlas.AddFontDefault(&config);
}

void UiPainter::Paint(const std::vector<Primitive>& primitives, ImDrawList& list,
                      const Letterbox& box) const {
  const glm::ivec4 v = box.viewport();
  // Keeps anything that reaches past the reference screen out of the letterbox bars; the last
  // argument intersects this with the clip already in force.
  list.PushClipRect(ImVec2(static_cast<float>(v.x), static_cast<float>(v.y)),
                    ImVec2(static_cast<float>(v.x + v.z), static_cast<float>(v.y + v.w)), true);
  for (const Primitive& p : primitives) {
    switch (p.kind) {
      case Primitive::Kind::Label:
        PaintLabel(p, list, box);
        break;
      case Primitive::Kind::Icon:
        PaintIcon(p, list, box);
        break;
      case Primitive::Kind::Quad:
        // The first draw of a picture decodes and uploads it here, so Paint needs the GL context
        // current once textures are in use. A result of 0 falls through to the plain quad.
        if (const uint32_t t = p.picture && textures_ ? textures_->Texture(p.picture) : 0) {
          PaintPicture(p, t, list, box);
        } else {
          PaintQuad(p, list, box);
        }
        break;
    }
  }
  list.PopClipRect();
}

void UiPainter::PaintQuad(const Primitive& p, ImDrawList& list, const Letterbox& box) {
  const glm::vec2 a = box.ToWindow(glm::vec2(p.rect.x, p.rect.y));
  const glm::vec2 b = box.ToWindow(glm::vec2(p.rect.x + p.rect[2], p.rect.y + p.rect[3]));
  const float corner = p.rounding * box.scale();
  // The shadow goes in before the quad so that the quad covers it. Its alpha follows the quad's:
  // at half alpha it is 0.14 instead of 0.28.
  if (p.raised) {
    const float drop = kShadowDrop * box.scale();
    list.AddRectFilled(ImVec2(a.x, a.y + drop), ImVec2(b.x, b.y + drop),
                       ToImColor(glm::vec4(0, 0, 0, kRaisedShadowAlpha * p.color.w)), corner);
  }
  list.AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToImColor(p.color), corner);
  if (p.raised) {
    // A light rim along the top edge gives the button a little depth.
    const glm::vec4 rim(glm::mix(glm::vec3(p.color), glm::vec3(1.0f), 0.35f), 0.6f * p.color.w);
    list.AddRect(ImVec2(a.x + 1, a.y + 1), ImVec2(b.x - 1, b.y - 1), ToImColor(rim), corner, 0,
                 std::max(1.0f, 1.5f * box.scale()));
  }
}

void UiPainter::PaintPicture(const Primitive& p, uint32_t texture, ImDrawList& list,
                             const Letterbox& box) {
  if (texture == 0) return;
  const glm::vec2 a = box.ToWindow(glm::vec2(p.rect.x, p.rect.y));
  const glm::vec2 b = box.ToWindow(glm::vec2(p.rect.x + p.rect[2], p.rect.y + p.rect[3]));
  // A partly filled image shows the left part of its picture.
  const float u = std::clamp(p.fill, 0.0f, 1.0f);
  // The GL backend takes the texture's name in ImGui's pointer-sized texture id.
  auto* id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));  // NOLINT
  // Collect has already narrowed the rect by the fill, and cutting the picture at the same share
  // keeps it from being squeezed: a 200 wide image at 0.5 is drawn 100 wide with the left half of
  // its picture.
  list.AddImageRounded(id, ImVec2(a.x, a.y), ImVec2(b.x, b.y), ImVec2(0, 0), ImVec2(u, 1),
                       ToImColor(p.color), p.rounding * box.scale());
}

// Each shape is laid out in units of `r`, half the rect's shorter side, around the rect's centre,
// with y growing downwards. A 100 by 40 rect at scale 1 gives an `r` of 20, so icons keep their
// proportions in any rect.
void UiPainter::PaintIcon(const Primitive& p, ImDrawList& list, const Letterbox& box) {
  const glm::vec2 a = box.ToWindow(glm::vec2(p.rect.x, p.rect.y));
  const glm::vec2 b = box.ToWindow(glm::vec2(p.rect.x + p.rect[2], p.rect.y + p.rect[3]));
  const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
  const float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
  const ImU32 color = ToImColor(p.color);
  const ImU32 dark = ToImColor(glm::vec4(glm::vec3(p.color) * 0.62f, p.color.w));
  const float stroke = std::max(1.5f, r * 0.22f);
  auto at = [&](float x, float y) { return ImVec2(c.x + x * r, c.y + y * r); };
  const std::string& shape = p.text;
  if (shape == "coin") {
    // The lighter disc sits slightly higher than the dark one, which leaves a thicker dark edge at
    // the bottom (0.16 of `r`) than at the top (0.04).
    list.AddCircleFilled(c, r, dark, 32);
    list.AddCircleFilled(at(0, -0.06f), r * 0.9f, color, 32);
    list.AddCircle(at(0, -0.06f), r * 0.62f, dark, 32, std::max(1.0f, r * 0.1f));
    list.AddCircleFilled(at(-0.3f, -0.38f), r * 0.14f,
                         ToImColor(glm::vec4(1, 1, 1, 0.7f * p.color.w)), 12);
  } else if (shape == "pause") {
    list.AddRectFilled(at(-0.55f, -0.7f), at(-0.15f, 0.7f), color, r * 0.12f);
    list.AddRectFilled(at(0.15f, -0.7f), at(0.55f, 0.7f), color, r * 0.12f);
  } else if (shape == "star") {
    for (int i = 0; i < 5; ++i) {
      // Steps of 72 degrees starting at -90, which points up because y grows downwards. The inner
      // corners lie 36 degrees to either side of a tip, so neighbouring tips share one. A star is
      // not convex, so it is filled as two triangles per tip, both wound the same way.
      const float t = static_cast<float>(i) * 1.2566371f - 1.5707964f;
      const ImVec2 tip = at(std::cos(t), std::sin(t));
      const ImVec2 left = at(0.42f * std::cos(t - 0.6283185f), 0.42f * std::sin(t - 0.6283185f));
      const ImVec2 right = at(0.42f * std::cos(t + 0.6283185f), 0.42f * std::sin(t + 0.6283185f));
      list.AddTriangleFilled(tip, right, c, color);
      list.AddTriangleFilled(tip, c, left, color);
    }
  } else if (shape == "tick") {
    const ImVec2 points[] = {at(-0.7f, 0.0f), at(-0.2f, 0.55f), at(0.75f, -0.6f)};
    list.AddPolyline(points, 3, color, 0, stroke);
  } else if (shape == "cross") {
    list.AddLine(at(-0.6f, -0.6f), at(0.6f, 0.6f), color, stroke);
    list.AddLine(at(-0.6f, 0.6f), at(0.6f, -0.6f), color, stroke);
  } else if (shape == "arrow") {
    list.AddTriangleFilled(at(-0.5f, -0.75f), at(0.75f, 0.0f), at(-0.5f, 0.75f), color);
  } else if (shape == "lock") {
    // From pi to two pi is the upper half of the circle with y downwards. The two lines carry its
    // ends down to 0.05, and the body, drawn last from 0, covers where they stop.
    list.PathArcTo(at(0, -0.2f), r * 0.42f, 3.1415927f, 6.2831853f, 16);
    list.PathStroke(dark, 0, stroke * 0.8f);
    list.AddLine(at(-0.42f, -0.2f), at(-0.42f, 0.05f), dark, stroke * 0.8f);
    list.AddLine(at(0.42f, -0.2f), at(0.42f, 0.05f), dark, stroke * 0.8f);
    list.AddRectFilled(at(-0.65f, 0.0f), at(0.65f, 0.85f), color, r * 0.15f);
  }
}

void UiPainter::PaintLabel(const Primitive& p, ImDrawList& list, const Letterbox& box) const {
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  const float size = static_cast<float>(p.fontSize) * box.scale();
  const float wrap = p.rect[2] * box.scale();
  // Wrapping works on the font's rasterised size: a label of 24 at box scale 1.5 is 36 pixels, a
  // scale of 0.75 with the 48 pixel font.
  const float fontScale = size / font->FontSize;
  // Lines: the text's own breaks, then words wrapped to the rect's width.
  std::vector<std::pair<const char*, const char*>> lines;
  const char* text = p.text.c_str();
  const char* end = text + p.text.size();
  for (const char* s = text; s < end;) {
    const char* lineEnd = std::find(s, end, '\n');
    const char* at = s;
    // Runs at least once per line, so an empty line still takes up height: "a\n\nb" gives three
    // lines. A break at the very end adds none.
    do {
      const char* cut =
          wrap > 0 ? font->CalcWordWrapPositionA(fontScale, at, lineEnd, wrap) : lineEnd;
      if (cut == at) cut = std::min(lineEnd, at + 1);  // a word wider than the rect
      lines.emplace_back(at, cut);
      // Spaces at a wrap are skipped, or they would count in the next line's width and push it off
      // centre.
      at = cut;
      while (at < lineEnd && *at == ' ') ++at;
    } while (at < lineEnd);
    s = lineEnd + 1;
  }
  const glm::vec2 origin = box.ToWindow(glm::vec2(p.rect.x, p.rect.y));
  const float height = size * static_cast<float>(lines.size());
  // Three lines of 20 in a rect 100 high start 20 down. A block taller than the rect sticks out
  // equally above and below.
  float y = origin.y + (p.rect[3] * box.scale() - height) * 0.5f;
  const ImU32 color = ToImColor(p.color);
  // Light text gets a soft shadow so it reads over the 3D view.
  const float luminance = 0.2126f * p.color.x + 0.7152f * p.color.y + 0.0722f * p.color.z;
  // Green weighs most: pure green (0.72) gets a shadow, pure red (0.21) does not.
  const bool shadow = luminance > 0.6f;
  const ImU32 shadowColor = ToImColor(glm::vec4(0.0f, 0.0f, 0.0f, kShadowAlpha * p.color.w));
  const float shadowOffset = std::max(1.0f, size / 20.0f);
  for (const auto& [b, e] : lines) {
    // Measured without a wrap width, since the breaks are already chosen.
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
