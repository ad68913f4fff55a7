#pragma once
// AdOverlay: what the desktop player shows of the simulated ad network. A full-screen ad
// (interstitial or rewarded) covers the whole picture with a close button in its top-right
// corner; it stays until the player closes it (the button or Escape), and while it is up the game
// takes no input. Banners and rectangles sit at their screen positions while shown. The
// mediation debugger, once the game opens it, is a window listing every ad unit with its format,
// id, state and last event.
//
// Collect and the input calls need no ImGui (tests read them); Paint and DrawDebugger do.
//
//   if (AdOverlay::Blocking(world)) { AdOverlay::Click(world, pointer); }  // game input waits
//   overlay.Paint(AdOverlay::Collect(world), list, box);

#include <string>
#include <vector>

#include <glm/glm.hpp>

struct ImDrawList;
struct ImFont;

namespace zv {

class Letterbox;
class SimulatedAdNetwork;
class World;

class AdOverlay {
 public:
  // A banner's size and a rectangle's size, in reference pixels.
  static constexpr glm::vec2 kBannerSize{640.0f, 80.0f};
  static constexpr glm::vec2 kMrecSize{360.0f, 300.0f};
  // The close button's side and its gap to the picture's corner, in reference pixels.
  static constexpr float kCloseSide = 56.0f;
  static constexpr float kCloseMargin = 20.0f;

  // One ad on screen, in reference pixels.
  struct Panel {
    enum class Kind { Fullscreen, Banner, Mrec };
    Kind kind = Kind::Banner;
    glm::vec4 rect{0.0f};  // [x, y, width, height]
    std::string title;     // what the ad says ("Interstitial ad", ...)
    std::string adUnitId;
  };

  // The network of `world`, or nullptr while the game has not used one. From the first call on,
  // full-screen ads wait for the player to close them.
  [[nodiscard]] static SimulatedAdNetwork* Network(World& world);
  // Whether a full-screen ad is up: the game's input waits meanwhile.
  [[nodiscard]] static bool Blocking(World& world);
  // The shown ads in drawing order: banners and rectangles, then the full-screen ad over them.
  [[nodiscard]] static std::vector<Panel> Collect(World& world);
  // The full-screen ad's close button on a `screen` of reference pixels.
  [[nodiscard]] static glm::vec4 CloseButton(glm::vec2 screen);
  // A click at `pointer` (reference pixels) while a full-screen ad is up: the close button closes
  // it. Returns whether the overlay took the click (always, while an ad is up).
  static bool Click(World& world, glm::vec2 pointer);
  // Escape while a full-screen ad is up closes it; returns whether the overlay took the key.
  static bool Escape(World& world);

  // Draws `panels` into `list`, placed by `box`, with `font` (nullptr: ImGui's).
  static void Paint(const std::vector<Panel>& panels, ImDrawList& list, const Letterbox& box,
                    ImFont* font);
  // The mediation debugger's window, while the network has it open; its close box closes it.
  static void DrawDebugger(World& world);
};

}  // namespace zv
