/*
 * Saves the label's text, colour and font size at graph start, drives all three from the clips on
 * each frame, and restores them at graph stop. Colour and size blend by weight, but text can't, so
 * one clip's text is chosen whole.
 */
#include "platform/sequencer/TextTrack.h"

#include <cmath>

#include "platform/sequencer/TrackKind.h"
#include "platform/sequencer/WeightedBlend.h"

namespace zv {
namespace {

class TextMixer : public TrackMixer {
 public:
  void OnGraphStart(Object* binding) override {
    if (auto* label = dynamic_cast<Text*>(binding)) {
      text_ = label->text;
      color_ = label->color;
      fontSize_ = label->fontSize;
      started_ = true;
    }
  }
  void ProcessFrame(const MixerFrame& frame, Object* binding) override {
    auto* label = dynamic_cast<Text*>(binding);
    if (!label || !started_) return;
    const MixerInput* top = nullptr;
    for (const MixerInput& in : frame.inputs) {
      // Inputs at weight 0 never win, and the strict comparison lets the earlier input keep the
      // label on a tie, as when two clips cross at 0.5 each.
      if (in.weight > 0 && (!top || in.weight > top->weight)) top = &in;
    }
    const std::string& text = top ? static_cast<const TextBehaviour*>(top->behaviour)->text : text_;
    // The string is written only when it changes, not on every frame of a clip.
    if (label->text != text) label->text = text;
    label->color =
        WeightedBlend<TextBehaviour>(frame, color_, [](const TextBehaviour& b) { return b.color; });
    // The size is blended as a float and rounded once at the end: halfway from 14 to 21 is 17.5,
    // stored as 18, where a plain cast would give 17.
    label->fontSize = static_cast<int>(std::lround(WeightedBlend<TextBehaviour>(
        frame, static_cast<float>(fontSize_),
        [](const TextBehaviour& b) { return static_cast<float>(b.fontSize); })));
  }
  void OnGraphStop(Object* binding) override {
    auto* label = dynamic_cast<Text*>(binding);
    if (label && started_) {
      label->text = text_;
      label->color = color_;
      label->fontSize = fontSize_;
    }
    started_ = false;
  }

 private:
  std::string text_;
  glm::vec4 color_{1.0f};
  int fontSize_ = 14;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<TrackMixer> TextTrack::CreateTrackMixer(int) const {
  return std::make_unique<TextMixer>();
}

ZV_REGISTER_TRACK_KIND(TextTrack, "TextTrack", field("text", &TextBehaviour::text),
                       field("color", &TextBehaviour::color),
                       field("fontSize", &TextBehaviour::fontSize));

}  // namespace zv
