/*
 * Turns anchors, pivot and size into a rectangle in the parent's layout space, and folds the
 * object's own move, scale and turn into the matrix from layout space to the screen. PlaceChild
 * takes the rectangle from Resolve and returns both, so each level is laid out on unscaled
 * rectangles while the matrix accumulates down the hierarchy.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/PortableMath.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_COMPONENT(RectTransform);

UiRect RectTransform::Resolve(const UiRect& parent) const {
  const glm::vec2 lo = parent.min + anchorMin * parent.size;
  const glm::vec2 hi = parent.min + anchorMax * parent.size;
  const glm::vec2 size = hi - lo + sizeDelta;
  // With parent x 0 to 200, anchors 0 and 1, pivot 0.5 and sizeDelta -20, the size is 180, the
  // pivot point 100 and the left edge 10.
  const glm::vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
  return {pivotPoint - pivot * size, size};
}

void RectTransform::Pin(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  anchoredPosition = offset;
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  sizeDelta = {-2 * inset, -2 * inset};
}

UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child, const RectTransform* rect) {
  UiPlacement p;
  p.rect = rect ? rect->Resolve(parent.rect) : parent.rect;
  p.toScreen = parent.toScreen;
  const Transform* t = child.transform();
  const glm::vec3 move = t->localPosition();
  const glm::vec3 scale = t->localScale();
  const glm::quat turn = t->localRotation();
  const bool turned = turn.x != 0 || turn.y != 0 || turn.z != 0;
  if (move.x == 0 && move.y == 0 && scale.x == 1 && scale.y == 1 && !turned) return p;

  // Move, then turn and scale about the pivot: T(pivot + move) * R * S * T(-pivot).
  const glm::vec2 pivot = p.rect.min + (rect ? rect->pivot : glm::vec2(0.5f)) * p.rect.size;
  float c = 1, s = 0;
  if (turned) {
    const glm::vec3 x = turn * glm::vec3(1, 0, 0);  // the element's x axis after the turn
    // Only the x axis's direction in the screen plane counts, so a tilt about x alone gives angle
    // 0.
    const float angle = PortableMath::Atan2(x.y, x.x);
    c = PortableMath::Cos(angle);
    s = PortableMath::Sin(angle);
  }
  const glm::mat3 rs(glm::vec3(c * scale.x, s * scale.x, 0), glm::vec3(-s * scale.y, c * scale.y, 0),
                     glm::vec3(0, 0, 1));
  // Chosen so the pivot lands on pivot + move: at pivot 50, scale 2 and no move it is 50 - 100 =
  // -50, and 2 * 50 - 50 gives 50 again.
  const glm::vec2 offset = pivot + glm::vec2(move) - glm::vec2(rs * glm::vec3(pivot, 1));
  glm::mat3 local = rs;
  local[2] = glm::vec3(offset, 1);
  p.toScreen = parent.toScreen * local;
  return p;
}

}  // namespace engine
