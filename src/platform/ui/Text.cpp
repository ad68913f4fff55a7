#include "platform/ui/Text.h"

#include <array>

#include "platform/reflect/Registration.h"

namespace zv {
namespace {

// Tags the label understands; the first group takes a value ("<size=20>"), the second may not.
constexpr std::array<std::string_view, 4> kValueTags = {"size", "color", "material", "quad"};
constexpr std::array<std::string_view, 2> kPlainTags = {"b", "i"};

bool Contains(const auto& list, std::string_view name) {
  for (std::string_view n : list) {
    if (n == name) return true;
  }
  return false;
}

// The length of the markup tag at the start of `s` ('<' included), or 0 when it is not one.
size_t TagLength(std::string_view s) {
  const size_t close = s.find('>');
  if (close == std::string_view::npos) return 0;
  std::string_view body = s.substr(1, close - 1);
  const bool closing = !body.empty() && body.front() == '/';
  if (closing) body.remove_prefix(1);
  size_t nameEnd = 0;
  while (nameEnd < body.size() && body[nameEnd] != '=' && body[nameEnd] != ' ') ++nameEnd;
  const std::string_view name = body.substr(0, nameEnd);
  const bool hasValue = nameEnd < body.size();
  if (closing) {
    // A closing tag is just its name: "</color>".
    if (hasValue) return 0;
    return Contains(kValueTags, name) || Contains(kPlainTags, name) ? close + 1 : 0;
  }
  if (Contains(kPlainTags, name)) return hasValue ? 0 : close + 1;
  // "<quad ...>" carries its values after a space; the others after '='.
  if (name == "quad") return close + 1;
  return Contains(kValueTags, name) && hasValue && body[nameEnd] == '=' ? close + 1 : 0;
}

}  // namespace

std::string Text::displayText() const {
  return richText ? StripRichText(text) : text;
}

std::string Text::StripRichText(std::string_view source) {
  std::string out;
  out.reserve(source.size());
  for (size_t i = 0; i < source.size();) {
    if (source[i] == '<') {
      if (const size_t n = TagLength(source.substr(i))) {
        i += n;
        continue;
      }
    }
    out += source[i++];
  }
  return out;
}

ZV_REGISTER_ENUM(TextAlignment, "TextAlignment", {"Left", TextAlignment::Left},
                 {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right});
ZV_REGISTER_COMPONENT(Text, "Text", field("text", &Text::text), field("color", &Text::color),
                      field("fontSize", &Text::fontSize), field("richText", &Text::richText),
                      field("raycastTarget", &Text::raycastTarget),
                      field("alignment", &Text::alignment));

}  // namespace zv
