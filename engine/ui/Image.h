#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A rectangle: a plain colour with rounded corners, or a picture tinted by `color`.
// fillAmount shows the left part only (0 nothing, 1 all), for progress bars: a plain bar
// shrinks with its corners kept round; a picture is cut, its uvs with it.
class Image : public Graphic {
 public:
  std::string picture;     // picture asset name; empty: plain colour
  float cornerRadius = 0;  // reference pixels, at most half the shorter side
  float fillAmount = 1;    // 0..1, horizontal from the left

  static void reflect(Reflector& r) {
    Graphic::reflect(r);
    r.field("picture", &Image::picture)
        .field("cornerRadius", &Image::cornerRadius)
        .field("fillAmount", &Image::fillAmount);
  }

  void Populate(UiDrawBuilder& out, const UiPlacement& at, float alpha) override;
};

}  // namespace engine
