#pragma once
#include <glm/glm.hpp>

namespace engine {

// An axis-aligned rectangle in layout space: reference pixels, y up, origin at the canvas's
// bottom-left corner (for an unrotated, unscaled tree).
struct UiRect {
  glm::vec2 min{0};
  glm::vec2 size{0};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const UiRect&) const = default;
};

// Where an element sits once laid out: its rectangle in layout space and the affine map from
// that space to screen pixels (origin top-left, y down). The map carries the canvas scale and
// every move, scale and turn of the element's Transform and those of its parents.
struct UiPlacement {
  UiRect rect;
  glm::mat3 toScreen{1};

  glm::vec2 ToScreen(glm::vec2 p) const { return glm::vec2(toScreen * glm::vec3(p, 1)); }
  glm::vec2 FromScreen(glm::vec2 screen) const { return glm::vec2(glm::inverse(toScreen) * glm::vec3(screen, 1)); }
  bool ContainsScreenPoint(glm::vec2 screen) const {
    if (glm::determinant(toScreen) == 0) return false;  // scaled to nothing
    return rect.Contains(FromScreen(screen));
  }
  // Screen pixels per layout pixel along the element's own x and y axes.
  glm::vec2 scale() const { return {glm::length(glm::vec2(toScreen[0])), glm::length(glm::vec2(toScreen[1]))}; }
  glm::vec2 screenCenter() const { return ToScreen(rect.center()); }
  // Axis-aligned screen bounds: min (top-left) and max (bottom-right) corner, pixels.
  void ScreenBounds(glm::vec2& lo, glm::vec2& hi) const {
    const glm::vec2 a = ToScreen(rect.min), b = ToScreen(rect.max());
    const glm::vec2 c = ToScreen({rect.min.x, rect.max().y}), d = ToScreen({rect.max().x, rect.min.y});
    lo = glm::min(glm::min(a, b), glm::min(c, d));
    hi = glm::max(glm::max(a, b), glm::max(c, d));
  }
};

}  // namespace engine
