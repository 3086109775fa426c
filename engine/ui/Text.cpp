/*
 * Lays out a string in its rectangle and emits one quad per visible glyph, with optional outline
 * copies beneath and a caret on top. Populate drives a frame: Layout refreshes the cached glyphs
 * if an input changed, then Emit reads that cache together with the font and size it was built
 * with, so Emit must come after Layout.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/UiDrawBuilder.h"

namespace engine {

ENGINE_COMPONENT(Text);

const Font* Text::resolvedFont() {
  // The flag marks a lookup as done even when it returned null, so a missing font is not looked up
  // again every frame until the name changes.
  if (!_fontLooked || _fontResolved != font) {
    _font = Font::GetOrDefault(font);
    _fontResolved = font;
    _fontLooked = true;
  }
  return _font;
}

const TextLayout& Text::Layout(glm::vec2 box) {
  const Font* f = resolvedFont();
  // The size bounds matter only with autoSize, so changing them otherwise costs no rebuild. A new
  // field that affects the layout must be compared here and stored below, or the label goes stale.
  const bool same = f == _laidFont && box == _laidBox && fontSize == _laidRequest && alignment == _laidAlignment &&
                    wrap == _laidWrap && lineSpacing == _laidSpacing && autoSize == _laidAuto &&
                    (!autoSize || (minSize == _laidMin && maxSize == _laidMax)) && text == _laidText;
  if (same) return _layout;

  TextStyle style{f, fontSize, alignment, wrap, lineSpacing};
  if (autoSize && f) {
    // Largest whole size that fits: binary search over [minSize, maxSize].
    int lo = int(std::ceil(std::max(1.0f, minSize)));
    // Raised to at least lo, so a maxSize below minSize still leaves one size to try.
    int hi = int(std::floor(std::max(float(lo), maxSize)));
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      style.size = float(mid);
      _layout.Build(text, style, box);
      const glm::vec2 e = _layout.extent();
      // From 10 to 72 the first try is 41; a fit moves on to 42..72, a miss to 10..40. If nothing
      // fits, best stays at the smallest size and the text overflows. The 0.01 absorbs rounding.
      if (e.x <= box.x + 0.01f && e.y <= box.y + 0.01f && !_layout.splitWord()) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    style.size = float(best);
  }
  // Built again because the last size tried may have been a miss rather than the best one.
  _layout.Build(text, style, box);
  _laidSize = style.size;
  _laidText = text;
  _laidFont = f;
  _laidBox = box;
  _laidRequest = fontSize;
  _laidAlignment = alignment;
  _laidWrap = wrap;
  _laidSpacing = lineSpacing;
  _laidAuto = autoSize;
  _laidMin = minSize;
  _laidMax = maxSize;
  return _layout;
}

glm::vec2 Text::PreferredSize() {
  TextLayout measure;
  // Measured in a local layout, so the cached one and its recorded inputs stay valid for drawing.
  measure.Build(text, {resolvedFont(), fontSize, TextAlignment::UpperLeft, false, lineSpacing}, {0, 0});
  return measure.extent();
}

void Text::ShowCaret(int byteIndex, const Color& color, float width) {
  _caretByte = byteIndex;
  _caretColor = color;
  _caretWidth = width;
}

void Text::Emit(UiDrawBuilder& out, const UiPlacement& at, glm::vec2 offset, glm::vec4 color) {
  // Layout space is y up; the layout's box runs y down from the rectangle's top-left corner.
  const glm::vec2 origin(at.rect.min.x + offset.x, at.rect.max().y + offset.y);
  const float size = _laidSize;
  for (const PlacedGlyph& g : _layout.glyphs()) {
    const Font::Glyph& q = *g.glyph;
    if (q.x1 <= q.x0) continue;  // spaces
    // Pen and glyph offsets run down, so they are subtracted: from a top edge at 100, a pen at 30
    // and a glyph top at -10 give y 80.
    const glm::vec2 lo(origin.x + g.pen.x + q.x0 * size, origin.y - (g.pen.y + q.y0 * size));
    const glm::vec2 hi(origin.x + g.pen.x + q.x1 * size, origin.y - (g.pen.y + q.y1 * size));
    out.AddGlyph(at, lo, hi, {q.u0, q.v0, q.u1, q.v1}, color, _laidFont);
  }
}

void Text::Populate(UiDrawBuilder& out, const UiPlacement& at, float alpha) {
  Layout(at.rect.size);
  if (!_laidFont) return;
  if (outlineWidth > 0) {
    const glm::vec4 oc = VertexColor(outlineColor, alpha);
    const float w = outlineWidth;
    // Emitted before the main text so that the text covers the copies.
    for (glm::vec2 d : {glm::vec2(-w, -w), glm::vec2(w, -w), glm::vec2(-w, w), glm::vec2(w, w)}) Emit(out, at, d, oc);
  }
  Emit(out, at, {0, 0}, VertexColor(color, alpha));

  // The caret blinks twice a second in real time, so it keeps blinking while the game is paused.
  if (_caretByte >= 0 && std::fmod(Time::unscaledTime(), 1.0) < 0.5) {
    const TextLayout::Caret c = _layout.CaretAt(size_t(_caretByte));
    const glm::vec2 top(at.rect.min.x + c.x, at.rect.max().y - c.top);
    // A rectangle starts at its lower edge, hence c.bottom: under a top edge at 100, a caret from
    // 10 to 46 starts at y 54 and is 36 high.
    UiRect bar{{top.x - _caretWidth * 0.5f, at.rect.max().y - c.bottom}, {_caretWidth, c.bottom - c.top}};
    out.AddRect(at, bar, 0, VertexColor(_caretColor, alpha));
  }
}

}  // namespace engine
