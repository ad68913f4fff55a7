#pragma once
// UiPainter: the desktop player's UI, drawn over the 3D view with Dear ImGui's draw lists.
//
// Supports:
//  - [x] every object active in the hierarchy with a `rect`, at its UiLayout screen rect scaled
//        from reference pixels to the window's letterbox;
//  - [x] Image: a quad of its colour (partly, left to right, by fillAmount), alpha times the
//        enclosing CanvasGroups' EffectiveAlpha; a button's image lighter under the pointer and
//        faded while it takes no presses;
//  - [x] Text: displayText (markup stripped), fontSize scaled, its colour, wrapped to the rect's
//        width and centred in it;
//  - [x] Slider: a filled bar over its rect by normalizedValue;
//  - [x] rounded corners on every quad smaller than the screen, a soft shadow under buttons;
//  - [x] Icon: its shape drawn by code (coin, pause, star, tick, cross, arrow, lock);
//  - [x] drawing order as UiLayout hits: scenes in load order (kept objects last), depth first,
//        children over their parent;
//  - [x] an Image's sprite picture (SpriteTextures), tinted by its colour;
//  - [ ] rich-text styling, other text alignments.
//
// Collect walks the world into primitives (no ImGui needed, so tests can read them); Paint turns
// them into draw-list commands.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;

namespace zv {

class BinaryAsset;
class Button;
class GameObject;
class SpriteTextures;
class Letterbox;
class World;

class UiPainter {
 public:
  // The fill of a slider's bar.
  static constexpr glm::vec4 kSliderFill{0.33f, 0.74f, 0.42f, 1.0f};
  // The pixel size the UI font is rasterised at (larger text is scaled up from it).
  static constexpr float kFontPixels = 48.0f;

  // One thing to draw, in reference pixels.
  struct Primitive {
    // A filled quad, a label or an icon.
    enum class Kind { Quad, Label, Icon };
    // What it is.
    Kind kind = Kind::Quad;
    // Where [x, y, width, height] on the reference screen.
    glm::vec4 rect{0.0f};
    // Its colour, the canvas groups' alpha applied.
    glm::vec4 color{1.0f};
    // A label's text as shown; an icon's shape.
    std::string text;
    // The radius of a quad's corners, in reference pixels (0: square).
    float rounding = 0.0f;
    // A quad that stands out from what is under it (a button): drawn with a shadow.
    bool raised = false;
    // A label's size in reference pixels.
    int fontSize = 0;
    // The object it comes from (valid during the frame only).
    const GameObject* object = nullptr;
    // A quad's picture (an Image's sprite), tinted by `color`; none: a plain quad.
    std::shared_ptr<const BinaryAsset> picture;
    // How much of the picture shows, from the left (an Image's fillAmount).
    float fill = 1.0f;
  };

  // Everything the loaded scenes' UI shows, in drawing order; nothing fully transparent. The
  // `hovered` button's image (if any) is lightened.
  [[nodiscard]] static std::vector<Primitive> Collect(World& world,
                                                      const Button* hovered = nullptr);

  // Adds the UI font to `atlas` (before the atlas is built): a system TrueType font when there is
  // one, else ImGui's own. Keeps it for Paint.
  void LoadFont(ImFontAtlas& atlas);
  // Draws `primitives` into `list`, placed by `box` (in the draw list's coordinates).
  void Paint(const std::vector<Primitive>& primitives, ImDrawList& list,
             const Letterbox& box) const;
  // Where quads with a picture get their textures (none: drawn as their colour).
  void UseTextures(SpriteTextures* textures) { textures_ = textures; }
  // The UI font (nullptr before LoadFont).
  [[nodiscard]] ImFont* font() const { return font_; }

 private:
  void PaintLabel(const Primitive& p, ImDrawList& list, const Letterbox& box) const;
  static void PaintQuad(const Primitive& p, ImDrawList& list, const Letterbox& box);
  static void PaintPicture(const Primitive& p, uint32_t texture, ImDrawList& list,
                           const Letterbox& box);
  static void PaintIcon(const Primitive& p, ImDrawList& list, const Letterbox& box);

  ImFont* font_ = nullptr;
  SpriteTextures* textures_ = nullptr;
};

}  // namespace zv
