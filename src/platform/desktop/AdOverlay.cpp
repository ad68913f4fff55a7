/*
 * Shows the simulated ad network's ads over the game window and takes the input that closes them.
 * Collect turns the network's state into panels in reference pixels, and Paint maps those through
 * the letterbox and draws them. Click and Escape act on a full-screen ad alone and report whether
 * one was up. The overlay keeps no ad state here: each call looks the network up in the world
 * again, and a world without one simply has nothing to show.
 */
#include "platform/desktop/AdOverlay.h"

#include <imgui.h>

#include <algorithm>

#include "platform/desktop/Letterbox.h"
#include "platform/engine/World.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace zv {
namespace {

// Colours of the simulated creatives.
constexpr glm::vec4 kBackdrop{0.05f, 0.06f, 0.09f, 1.0f};
constexpr glm::vec4 kCard{0.96f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec4 kInk{0.12f, 0.1f, 0.08f, 1.0f};
constexpr glm::vec4 kSmallInk{1.0f, 1.0f, 1.0f, 0.8f};
constexpr glm::vec4 kCloseFill{0.0f, 0.0f, 0.0f, 0.7f};
constexpr glm::vec4 kCloseMark{1.0f, 1.0f, 1.0f, 1.0f};
// Reference pixels between an edge-anchored ad and the screen's edge.
constexpr float kEdgeGap = 8.0f;

// At least 1 in each direction, so a project size of zero or less still gives a usable screen.
glm::vec2 ScreenOf(World& world) {
  return {std::max(1, world.project().screenWidth), std::max(1, world.project().screenHeight)};
}

// Returns x, y, width and height in reference pixels, with y growing downwards. On a 1080 x 1920
// screen a 320 x 50 ad at BottomCenter lands at x 380, y 1862.
glm::vec4 Placed(AdPosition position, glm::vec2 size, glm::vec2 screen) {
  const float centreX = (screen.x - size.x) * 0.5f;
  const float centreY = (screen.y - size.y) * 0.5f;
  switch (position) {
    case AdPosition::TopCenter:
      return {centreX, kEdgeGap, size.x, size.y};
    case AdPosition::BottomCenter:
      return {centreX, screen.y - size.y - kEdgeGap, size.x, size.y};
    case AdPosition::CenterLeft:
      return {kEdgeGap, centreY, size.x, size.y};
    case AdPosition::Centered:
      break;
  }
  return {centreX, centreY, size.x, size.y};
}

// The left and top edges count as inside, the right and bottom ones do not, so rectangles that
// touch never both claim a point.
bool Inside(glm::vec4 rect, glm::vec2 p) {
  return p.x >= rect.x && p.y >= rect.y && p.x < rect.x + rect[2] && p.y < rect.y + rect[3];
}

ImU32 Color(const glm::vec4& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}

// The order matters: a unit that is showing reads as such even when it is also loading or ready.
const char* StateOf(const SimulatedAdNetwork::Unit& u) {
  if (u.showing) return "showing";
  if (u.loading) return "loading";
  return u.ready ? "ready" : "not loaded";
}

// One row of the debugger's table.
void Row(const std::string& format, const std::string& unit, const std::string& state,
         const std::string& event) {
  ImGui::TableNextRow();
  for (const std::string* cell : {&format, &unit, &state, &event}) {
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(cell->c_str());
  }
}

// A label centred in [a, b] (window pixels).
void Centred(ImDrawList& list, ImFont* font, float size, ImVec2 a, ImVec2 b, const glm::vec4& color,
             const std::string& text) {
  // Measured without wrapping; half the space left over goes on each side. Text 80 wide between x
  // 100 and 300 starts at 160.
  const ImVec2 extent = font->CalcTextSizeA(size, b.x - a.x, 0.0f, text.c_str());
  list.AddText(font, size,
               ImVec2(a.x + (b.x - a.x - extent.x) * 0.5f, a.y + (b.y - a.y - extent.y) * 0.5f),
               Color(color), text.c_str());
}

}  // namespace

// Each lookup also turns off the network's closing by itself, so from the overlay's first look a
// full-screen ad is left for the player to close. Returns null when the world has no simulated
// network, which callers must check.
SimulatedAdNetwork* AdOverlay::Network(World& world) {
  auto* network = world.GetSystem<SimulatedAdNetwork>();
  if (network) network->SetClosesByItself(false);
  return network;
}

// Only a full-screen ad blocks; banners and rectangles leave the game playable.
bool AdOverlay::Blocking(World& world) {
  const SimulatedAdNetwork* network = Network(world);
  return network && network->Fullscreen().has_value();
}

std::vector<AdOverlay::Panel> AdOverlay::Collect(World& world) {
  std::vector<Panel> out;
  const SimulatedAdNetwork* network = Network(world);
  if (!network) return out;
  const glm::vec2 screen = ScreenOf(world);
  for (const auto& [id, unit] : network->units()) {
    const bool mrec = unit.format == AdFormat::Mrec;
    // Interstitial and rewarded units are passed over here; the one on screen, if there is one, is
    // added after the loop.
    if (unit.format != AdFormat::Banner && !mrec) continue;
    // A banner shows once it is created, loaded and asked for.
    if (!unit.showing || !unit.ready || !unit.position) continue;
    Panel p;
    p.kind = mrec ? Panel::Kind::Mrec : Panel::Kind::Banner;
    p.rect = Placed(*unit.position, mrec ? kMrecSize : kBannerSize, screen);
    p.title = mrec ? "Rectangle ad" : "Banner ad";
    p.adUnitId = id;
    out.push_back(std::move(p));
  }
  // Added last because Paint draws in list order, so the full-screen ad covers the banners.
  if (auto shown = network->Fullscreen()) {
    Panel p;
    p.kind = Panel::Kind::Fullscreen;
    p.rect = {0.0f, 0.0f, screen.x, screen.y};
    p.title = shown->first == AdFormat::Rewarded ? "Rewarded ad" : "Interstitial ad";
    p.adUnitId = shown->second;
    out.push_back(std::move(p));
  }
  return out;
}

// Click and Paint both take the button's place from here, so the spot that reacts is the spot that
// is drawn. The result is in reference pixels, measured from the top right corner.
glm::vec4 AdOverlay::CloseButton(glm::vec2 screen) {
  return {screen.x - kCloseMargin - kCloseSide, kCloseMargin, kCloseSide, kCloseSide};
}

// `pointer` must be in reference pixels, like the button's rectangle. While a full-screen ad is up
// the result is true wherever the click fell, though only a click on the button closes it.
bool AdOverlay::Click(World& world, glm::vec2 pointer) {
  SimulatedAdNetwork* network = Network(world);
  if (!network || !network->Fullscreen()) return false;
  if (Inside(CloseButton(ScreenOf(world)), pointer)) network->CloseFullscreen();
  return true;
}

// True when a full-screen ad was up and has been told to close; false leaves the key for other
// uses.
bool AdOverlay::Escape(World& world) {
  SimulatedAdNetwork* network = Network(world);
  if (!network || !network->Fullscreen()) return false;
  network->CloseFullscreen();
  return true;
}

void AdOverlay::Paint(const std::vector<Panel>& panels, ImDrawList& list, const Letterbox& box,
                      ImFont* font) {
  // ImGui's current font stands in when the caller passes none.
  if (!font) font = ImGui::GetFont();
  // Corners go through ToWindow, which places them in the window; plain lengths such as radii,
  // line widths and font sizes are multiplied by this scale instead.
  const float s = box.scale();
  const glm::ivec4 v = box.viewport();
  // Keeps drawing inside the letterboxed picture and within whatever clip was already set. It must
  // be paired with the PopClipRect at the end, so the loop may skip panels but not return.
  list.PushClipRect(ImVec2(static_cast<float>(v.x), static_cast<float>(v.y)),
                    ImVec2(static_cast<float>(v.x + v.z), static_cast<float>(v.y + v.w)), true);
  for (const Panel& p : panels) {
    const glm::vec2 a = box.ToWindow(glm::vec2(p.rect.x, p.rect.y));
    const glm::vec2 b = box.ToWindow(glm::vec2(p.rect.x + p.rect[2], p.rect.y + p.rect[3]));
    if (p.kind != Panel::Kind::Fullscreen) {
      list.AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Color(kCard), 10.0f * s);
      list.AddRect(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Color(kInk), 10.0f * s, 0, 2.0f * s);
      const float size = (p.kind == Panel::Kind::Mrec ? 34.0f : 28.0f) * s;
      Centred(list, font, size, ImVec2(a.x, a.y), ImVec2(b.x, b.y), kInk, p.title);
      continue;
    }
    list.AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), Color(kBackdrop));
    // The creative: a card in the middle with what it is and its ad unit.
    const glm::vec2 mid = (a + b) * 0.5f;
    // Half the card's size: 840 x 400 reference pixels in all, or 420 x 200 window pixels at a
    // scale of 0.5.
    const glm::vec2 half = glm::vec2(420.0f, 200.0f) * s;
    list.AddRectFilled(ImVec2(mid.x - half.x, mid.y - half.y),
                       ImVec2(mid.x + half.x, mid.y + half.y), Color(kCard), 24.0f * s);
    // The title is centred in the upper 220 reference pixels of the card, the ad unit's line in
    // the 180 below.
    Centred(list, font, 64.0f * s, ImVec2(mid.x - half.x, mid.y - half.y),
            ImVec2(mid.x + half.x, mid.y + 20.0f * s), kInk, p.title);
    Centred(list, font, 26.0f * s, ImVec2(mid.x - half.x, mid.y + 20.0f * s),
            ImVec2(mid.x + half.x, mid.y + half.y), kInk, "ad unit " + p.adUnitId);
    Centred(list, font, 22.0f * s, ImVec2(a.x, b.y - 70.0f * s), ImVec2(b.x, b.y - 20.0f * s),
            kSmallInk, "Press Escape or the close button to return to the game");
    // The close button.
    const glm::vec4 c = CloseButton(glm::vec2(p.rect[2], p.rect[3]));
    // The full-screen panel's size is the whole screen, so this is the same rectangle Click tests.
    // Both corners are mapped, and the circle takes its radius from the width because the button
    // is square.
    const glm::vec2 ca = box.ToWindow(glm::vec2(c.x, c.y));
    const glm::vec2 cb = box.ToWindow(glm::vec2(c.x + c[2], c.y + c[3]));
    const ImVec2 centre((ca.x + cb.x) * 0.5f, (ca.y + cb.y) * 0.5f);
    const float r = (cb.x - ca.x) * 0.5f;
    list.AddCircleFilled(centre, r, Color(kCloseFill), 32);
    list.AddCircle(centre, r, Color(kCloseMark), 32, 2.0f * s);
    // The cross reaches 0.42 of the radius along each axis, so its tips lie about 0.59 of the way
    // out and stay within the circle.
    const float arm = r * 0.42f;
    list.AddLine(ImVec2(centre.x - arm, centre.y - arm), ImVec2(centre.x + arm, centre.y + arm),
                 Color(kCloseMark), 4.0f * s);
    list.AddLine(ImVec2(centre.x - arm, centre.y + arm), ImVec2(centre.x + arm, centre.y - arm),
                 Color(kCloseMark), 4.0f * s);
  }
  list.PopClipRect();
}

void AdOverlay::DrawDebugger(World& world) {
  SimulatedAdNetwork* network = Network(world);
  if (!network || !network->debuggerOpen()) return;
  // Starts true every frame; ImGui clears it when the window's close box is pressed, and the
  // network is told after the window has ended.
  bool open = true;
  // Position and size apply only when ImGui remembers none for this window, so the user's own
  // placement is kept. A height of 0 fits the contents.
  ImGui::SetNextWindowPos(ImVec2(360, 110), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(520, 0), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Mediation debugger", &open)) {
    ImGui::Text("network: simulated, %s", network->IsInitialized() ? "initialised" : "starting");
    if (ImGui::BeginTable("units", 4, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg)) {
      ImGui::TableSetupColumn("format");
      ImGui::TableSetupColumn("ad unit");
      ImGui::TableSetupColumn("state");
      ImGui::TableSetupColumn("last event");
      ImGui::TableHeadersRow();
      // Every format, with a row for each of its ad units (a format the game never used: one
      // empty row).
      for (AdFormat format :
           {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::Mrec}) {
        const std::string name(AdFormatName(format));
        bool listed = false;
        // The units are scanned once per format, which groups the rows by format whatever order
        // the network keeps them in.
        for (const auto& [id, unit] : network->units()) {
          if (unit.format != format) continue;
          Row(name, id, StateOf(unit), unit.lastEvent.empty() ? "-" : unit.lastEvent);
          listed = true;
        }
        if (!listed) Row(name, "-", "not used", "-");
      }
      ImGui::EndTable();
    }
  }
  // End is due even when Begin returned false for a collapsed window, unlike EndTable, which is
  // called only after BeginTable succeeded.
  ImGui::End();
  if (!open) network->CloseDebugger();
}

}  // namespace zv
