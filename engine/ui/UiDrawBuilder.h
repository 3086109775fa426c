#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

// Appends shapes to a UiDrawList as triangles (six vertices a quad) and groups them into
// batches. A plain shape (mode 0) reads no texture, so it joins whatever batch is open instead
// of breaking the run; text and pictures start a batch only when the texture changes.
// Reuses the list's storage: in steady state a frame allocates nothing.
class UiDrawBuilder {
 public:
  void Begin(UiDrawList& list);
  void End();

  // A rectangle of layout space (the placement's space), rounded by `radius` layout pixels,
  // drawn in `color` or with the picture named `picture` (uv rectangle uvMin..uvMax, v down).
  void AddRect(const UiPlacement& at, const UiRect& rect, float radius, glm::vec4 color,
               const std::string& picture = {}, glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
  // A disc of `radius` screen pixels centred on a screen point.
  void AddDisc(glm::vec2 center, float radius, glm::vec4 color, const std::string& picture = {});
  // One glyph quad: `lo`/`hi` are its top-left and bottom-right corners in layout space
  // (y up, so lo.y > hi.y), `uv` the atlas rectangle (u0, v0, u1, v1).
  void AddGlyph(const UiPlacement& at, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color, const Font* font);

  static glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

 private:
  // Corners in screen pixels: top-left, top-right, bottom-right, bottom-left of the shape.
  void Quad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec2 half, float radius, glm::vec4 color,
            float mode);
  void Use(UiBatch::Texture texture, const Font* font, const std::string* image);

  UiDrawList* _list = nullptr;
  size_t _batchCount = 0;
};

}  // namespace engine
