/*
 * Limits an image's fill amount to 0..1 and registers the component so that content sets
 * fillAmount through that clamp, the other fields directly.
 */
#include "platform/ui/Image.h"

#include <algorithm>

#include "platform/reflect/Registration.h"

namespace zv {

void Image::SetFillAmount(float value) {
  fillAmount_ = std::clamp(value, 0.0f, 1.0f);
}

ZV_REGISTER_COMPONENT(Image, "Image", field("color", &Image::color),
                      field("sprite", &Image::sprite),
                      property("fillAmount", &Image::fillAmount, &Image::SetFillAmount),
                      field("raycastTarget", &Image::raycastTarget));

}  // namespace zv
