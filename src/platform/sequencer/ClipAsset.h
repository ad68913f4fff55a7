#pragma once
// ClipAsset: a clip of a timeline as a playing director holds it: a template of the per-clip values
// the author wrote (scene references resolved in the director's scene), from which the director
// makes the clip's behaviour. BasicClip<B> is the clip of a kind whose template is a B.

#include <memory>

#include "platform/sequencer/ClipBehaviour.h"

namespace zv {

class ClipAsset {
 public:
  virtual ~ClipAsset() = default;
  // The template the clip's fields are read into.
  [[nodiscard]] virtual void* TemplateFields() = 0;
  // A new behaviour holding a copy of the template.
  [[nodiscard]] virtual std::unique_ptr<ClipBehaviour> CreatePlayable() const = 0;
};

template <class B>
class BasicClip : public ClipAsset {
 public:
  B clipTemplate;
  [[nodiscard]] void* TemplateFields() override { return &clipTemplate; }
  [[nodiscard]] std::unique_ptr<ClipBehaviour> CreatePlayable() const override {
    return std::make_unique<B>(clipTemplate);
  }
};

}  // namespace zv
