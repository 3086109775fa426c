/*
 * Converts rectangles, discs and glyphs to screen-space triangles and sorts out which batch each
 * belongs to. Every Add call first has Use open or extend a batch, then Quad appends six vertices
 * and counts them on the last batch, so that order must hold. Draw order is call order, since
 * batches are only ever extended at the end. Begin and End bracket a frame; outside them the Add
 * calls do nothing.
 */
#include "engine/ui/UiDrawBuilder.h"

#include <algorithm>

namespace engine {

void UiDrawBuilder::Begin(UiDrawList& list) {
  _list = &list;
  _list->vertices.clear();
  _batchCount = 0;  // batches are overwritten in place so their picture names keep their storage
}

void UiDrawBuilder::End() {
  if (!_list) return;
  // Drops batches left over from an earlier, longer frame, which Begin leaves in place.
  _list->batches.resize(_batchCount);
  _list = nullptr;
}

void UiDrawBuilder::Use(UiBatch::Texture texture, const Font* font, const std::string* image) {
  auto& batches = _list->batches;
  if (_batchCount > 0) {
    UiBatch& open = batches[_batchCount - 1];
    if (texture == UiBatch::Texture::None) return;  // plain shapes ride along with any batch
    // The image pointer is read only for Image batches, where callers pass a name; glyphs pass
    // null.
    const bool same =
        open.texture == texture && (texture == UiBatch::Texture::FontAtlas ? open.font == font : open.image == *image);
    if (same) return;
    // Earlier plain shapes keep mode 0, so the new texture does not affect them. A panel, some
    // glyphs and another panel thus share one batch, and a picture after them opens a second.
    if (open.texture == UiBatch::Texture::None) {  // only plain shapes so far: take the texture
      open.texture = texture;
      open.font = font;
      if (image)
        open.image = *image;
      else
        open.image.clear();
      return;
    }
  }
  if (_batchCount == batches.size()) batches.emplace_back();
  UiBatch& b = batches[_batchCount++];
  b.texture = texture;
  b.font = texture == UiBatch::Texture::FontAtlas ? font : nullptr;
  if (image)
    b.image = *image;
  else
    b.image.clear();
  b.clip = {0, 0, 1e9f, 1e9f};
  // Taken before the quad is appended, so the batch starts at its own first vertex.
  b.firstVertex = uint32_t(_list->vertices.size());
  b.vertexCount = 0;
}

void UiDrawBuilder::Quad(const glm::vec2 (&c)[4], const glm::vec2 (&uv)[4], glm::vec2 half, float radius,
                         glm::vec4 color, float mode) {
  // Offsets stay in the shape's own unturned axes, so corner rounding follows a rotated element.
  const glm::vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  const glm::vec3 shape(half, radius);
  auto& v = _list->vertices;
  const size_t at = v.size();
  v.resize(at + 6);  // within capacity after the first frames
  // Fetched after the resize, which may move the storage.
  UiVertex* out = v.data() + at;
  // Two triangles share the diagonal from corner 0 to corner 2; there are no indices, so those
  // corners are written twice.
  for (int i : {0, 1, 2, 0, 2, 3}) *out++ = {c[i], uv[i], color, local[i], shape, mode};
  _list->batches[_batchCount - 1].vertexCount += 6;
}

void UiDrawBuilder::AddRect(const UiPlacement& at, const UiRect& rect, float radius, glm::vec4 color,
                            const std::string& picture, glm::vec2 uvMin, glm::vec2 uvMax) {
  if (!_list || rect.size.x <= 0 || rect.size.y <= 0 || color.a <= 0) return;
  const glm::vec2 lo = rect.min, hi = rect.max();
  // Layout y runs up, so the top-left corner pairs lo.x with hi.y.
  const glm::vec2 corners[4] = {at.ToScreen({lo.x, hi.y}), at.ToScreen({hi.x, hi.y}), at.ToScreen({hi.x, lo.y}),
                                at.ToScreen({lo.x, lo.y})};
  const glm::vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
  const glm::vec2 s = at.scale();
  const glm::vec2 half = rect.size * 0.5f * s;
  // Limited to half the shorter side, then scaled: a 100 by 40 rectangle with radius 30 gets 20,
  // or 40 pixels at scale 2. Under uneven scaling the smaller factor is used.
  const float r = std::clamp(radius, 0.0f, std::min(rect.size.x, rect.size.y) * 0.5f) * std::min(s.x, s.y);
  if (picture.empty()) {
    Use(UiBatch::Texture::None, nullptr, nullptr);
    Quad(corners, uvs, half, r, color, 0);
  } else {
    Use(UiBatch::Texture::Image, nullptr, &picture);
    Quad(corners, uvs, half, r, color, 2);
  }
}

void UiDrawBuilder::AddDisc(glm::vec2 center, float radius, glm::vec4 color, const std::string& picture) {
  if (!_list || radius <= 0 || color.a <= 0) return;
  // Already in screen pixels with y down, so minus radius is the top and no placement is applied.
  const glm::vec2 corners[4] = {center + glm::vec2(-radius, -radius), center + glm::vec2(radius, -radius),
                                center + glm::vec2(radius, radius), center + glm::vec2(-radius, radius)};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  if (picture.empty()) {
    Use(UiBatch::Texture::None, nullptr, nullptr);
    // A square whose corner radius equals its half size comes out as a circle; the picture case
    // passes radius 0 and stays square.
    Quad(corners, uvs, {radius, radius}, radius, color, 0);
  } else {
    Use(UiBatch::Texture::Image, nullptr, &picture);
    Quad(corners, uvs, {radius, radius}, 0, color, 2);
  }
}

void UiDrawBuilder::AddGlyph(const UiPlacement& at, glm::vec2 lo, glm::vec2 hi, glm::vec4 uv, glm::vec4 color,
                             const Font* font) {
  if (!_list || !font || color.a <= 0) return;
  const glm::vec2 corners[4] = {at.ToScreen(lo), at.ToScreen({hi.x, lo.y}), at.ToScreen(hi), at.ToScreen({lo.x, hi.y})};
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  Use(UiBatch::Texture::FontAtlas, font, nullptr);
  // Glyphs carry no half size or radius, as mode 1 takes their shape from the atlas's distance
  // values.
  Quad(corners, uvs, {0, 0}, 0, color, 1);
}

}  // namespace engine
