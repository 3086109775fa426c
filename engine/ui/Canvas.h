#pragma once
#include <glm/glm.hpp>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

// The root of a screen-space interface. Its tree is laid out in reference pixels on a portrait
// reference screen and scaled to the real screen: the scale blends (in log space) between
// matching the width and matching the height, so one layout serves every phone shape.
// Canvases draw in ascending sortingOrder (ties: the one enabled first below); inside a canvas
// later siblings draw over earlier ones. A Canvas below another canvas is an ordinary element
// of that one. The canvas object's own RectTransform is ignored: it always covers the screen.
class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080, 1920};
  // 0 matches the reference width, 1 the reference height, between blends. Portrait screens are
  // laid out against the height; very tall phones switch to width so nothing is cut off the
  // sides (the game's canvas auto-scaler sets this).
  float matchWidthOrHeight = 1;
  int sortingOrder = 0;

  static void reflect(Reflector& r) {
    r.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
  }

  // Screen pixels per reference pixel on a screen of the given size.
  float scaleFactor(glm::vec2 screen) const;
  // The canvas's extent in reference pixels on that screen.
  glm::vec2 size(glm::vec2 screen) const { return screen / scaleFactor(screen); }
  // Layout of the canvas itself: the whole screen.
  UiPlacement RootPlacement(glm::vec2 screen) const;
  // True when no canvas above this one in the hierarchy is enabled.
  bool isRoot() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
