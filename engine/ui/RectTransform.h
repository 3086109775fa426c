#pragma once
#include <glm/glm.hpp>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class GameObject;

// Where a UI element sits inside its parent's rectangle, in reference pixels with y up
// (anchor (0, 0) is the parent's bottom-left corner, (1, 1) its top-right):
// - the anchors mark two points of the parent as fractions of its size; equal anchors pin the
//   element to one point, different ones stretch it with the parent;
// - sizeDelta is added to the anchors' span (the element's size when the anchors are equal);
// - the pivot, a fraction of the element's own size, is the point placed at
//   anchoredPosition from the anchor point, and the centre of scaling and turning.
// The object's Transform stays the hierarchy. Its local position (x, y in reference pixels),
// scale (x, y) and turn about z apply on top of this layout, about the pivot, so the ordinary
// move, scale and rotate tweens animate UI elements. An object under a canvas without a
// RectTransform fills its parent.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};

  static void reflect(Reflector& r) {
    r.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
  }

  // The element's rectangle inside a parent rectangle (both in the parent's layout space).
  UiRect Resolve(const UiRect& parent) const;

  // Anchors both at `anchor`, pivot there too, with the given size and offset.
  void Pin(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0});
  // Anchors at the parent's corners: the element covers the parent, inset by `inset` pixels.
  void Stretch(float inset = 0);
};

// Placement of `child` inside a laid-out parent: its RectTransform (or the whole parent rect)
// and its Transform's local move, scale and z turn about the pivot.
UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child, const RectTransform* rect);

}  // namespace engine
