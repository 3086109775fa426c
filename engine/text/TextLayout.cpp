/*
 * Places text glyph by glyph along a pen and cuts it into lines, then aligns them in the box.
 * During the first pass of Build, x positions count from the start of the current line; EndLine
 * closes that line and starts the next at the same glyph index, so glyphs past a break carry over.
 * The second pass moves the glyphs to box coordinates, which CaretAt reads, so Build has to run
 * first. The glyph and font pointers kept here need the font to outlive the layout.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

// CJK punctuation that must not start a line (closing marks, full stops, the long vowel mark).
bool NoBreakBefore(uint32_t cp) {
  switch (cp) {
    case 0x3001:
    case 0x3002:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x30FC:
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F: return true;
    default: return false;
  }
}

}  // namespace

// Closes the glyph range from _lineStart up to, but not including, `end`. With advances of 10, "ab
// " gets width 20 and penEnd 30; a line of spaces alone has width 0. An empty line has no glyph to
// take its byte from, so it uses _lineStartByte.
void TextLayout::EndLine(uint32_t end) {
  TextLine line;
  line.firstGlyph = _lineStart;
  line.glyphCount = end - _lineStart;
  line.firstByte = line.glyphCount > 0 ? _glyphs[_lineStart].byte : _lineStartByte;
  for (uint32_t i = _lineStart; i < end; ++i) {
    const PlacedGlyph& g = _glyphs[i];
    const float right = g.pen.x + g.glyph->advance * _style.size;
    line.penEnd = right;
    if (!IsSpace(g.codepoint)) line.width = right;
  }
  _lines.push_back(line);
  _lineStart = end;
}

void TextLayout::Build(std::string_view text, const TextStyle& style, glm::vec2 box) {
  _glyphs.clear();
  _lines.clear();
  _style = style;
  _extent = {0, 0};
  _splitWord = false;
  _lineStart = 0;
  _lineStartByte = 0;
  // One default line is still pushed, so lines() is not empty after Build.
  if (!style.font || style.size <= 0) {
    _lineHeight = 0;
    _lines.push_back({});
    return;
  }
  const Font& font = *style.font;
  const float size = style.size;
  _lineHeight = font.lineHeight() * size * style.lineSpacing;
  const bool wrap = style.wrap && box.x > 0;

  float penX = 0;
  uint32_t prev = 0;
  int64_t breakAt = -1;  // glyph index the next line may start at, within the current line
  size_t i = 0;
  while (i < text.size()) {
    const uint32_t byte = uint32_t(i);
    const uint32_t cp = utf8::Next(text, i);
    // Skipped without a glyph, so "\r\n" counts as one line break.
    if (cp == '\r') continue;
    if (cp == '\n') {
      EndLine(uint32_t(_glyphs.size()));
      _lineStartByte = uint32_t(i);
      penX = 0;
      prev = 0;
      breakAt = -1;
      continue;
    }
    const Font::Glyph& g = font.glyph(cp);
    float x = penX + (prev ? font.kerning(prev, cp) * size : 0.0f);
    const float advance = g.advance * size;
    const bool cjk = utf8::IsCjk(cp);
    if (cjk && !NoBreakBefore(cp) && _glyphs.size() > _lineStart) breakAt = int64_t(_glyphs.size());
    if (NoBreakBefore(cp) && breakAt == int64_t(_glyphs.size())) {
      // A closing mark stays with the character before it: the break moves before that one.
      const size_t last = _glyphs.size() - 1;
      const uint32_t before = _glyphs[last].codepoint;
      // If the line starts at glyph 0 and the mark would be glyph 6, a break after CJK glyph 5
      // moves from 6 to 5, and both wrap together. After a space, or a glyph that cannot start a
      // line itself, the break is dropped.
      breakAt = last > _lineStart && utf8::IsCjk(before) && !NoBreakBefore(before) ? int64_t(last) : -1;
    }

    // Spaces do not trigger a wrap; they hang past the edge. Requiring a glyph on the line keeps a
    // character wider than the box from producing empty lines.
    if (wrap && !IsSpace(cp) && x + advance > box.x && _glyphs.size() > _lineStart) {
      // Break at the last opportunity, or before this character when the word alone is too wide.
      const bool opportunity = breakAt > int64_t(_lineStart);
      const uint32_t split = opportunity ? uint32_t(breakAt) : uint32_t(_glyphs.size());
      _splitWord = _splitWord || !opportunity;
      EndLine(split);
      // With a box of 50 and advances of 10, "abc defg" overflows at 'e' (x 50). The split is
      // glyph 4, 'd' at 40, so shift is 40: 'd' moves to 0 and 'e' to 10.
      const float shift = split < _glyphs.size() ? _glyphs[split].pen.x : x;
      breakAt = -1;
      for (size_t k = split; k < _glyphs.size(); ++k) {
        _glyphs[k].pen.x -= shift;
        if (k > split && (IsSpace(_glyphs[k - 1].codepoint) || utf8::IsCjk(_glyphs[k - 1].codepoint)) &&
            !NoBreakBefore(_glyphs[k].codepoint))
          breakAt = int64_t(k);
      }
      penX -= shift;
      x -= shift;
      if (split == _glyphs.size()) {  // the character itself starts the line: no kerning
        x = 0;
        penX = 0;
      }
      // The wrap cleared breakAt, so the chance to break before this character is recorded again,
      // unless it now starts the line.
      if (cjk && !NoBreakBefore(cp) && _glyphs.size() > _lineStart) breakAt = int64_t(_glyphs.size());
    }
    _glyphs.push_back({&g, {x, 0}, byte, cp});
    penX = x + advance;
    // The break lies after the space, which therefore stays at the end of the old line.
    if (IsSpace(cp) || cjk) breakAt = int64_t(_glyphs.size());
    prev = cp;
  }
  // Runs even without glyphs: empty text gives one line, and a trailing '\n' gives an empty last
  // one.
  EndLine(uint32_t(_glyphs.size()));

  // Alignment: horizontal per line, vertical for the block.
  const int a = int(style.alignment);
  // Relies on the order of TextAlignment: MiddleRight is 5, so 5 % 3 = 2 gives hx 1 and 5 / 3 = 1
  // gives vy 0.5.
  const float hx = float(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  const float vy = float(a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
  const float ascent = font.ascent() * size;
  const float glyphHeight = (font.ascent() - font.descent()) * size;
  const float blockHeight = float(_lines.size() - 1) * _lineHeight + glyphHeight;
  // Negative when a middle or lower block is taller than the box: height 100 and block 120 give
  // -10 or -20, so the text spills over the top.
  const float top = (box.y - blockHeight) * vy;
  float widest = 0;
  for (size_t l = 0; l < _lines.size(); ++l) {
    TextLine& line = _lines[l];
    line.left = (box.x - line.width) * hx;
    line.baseline = top + float(l) * _lineHeight + ascent;
    widest = std::max(widest, line.width);
    for (uint32_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
      _glyphs[k].pen.x += line.left;
      _glyphs[k].pen.y = line.baseline;
    }
    line.penEnd += line.left;
  }
  _extent = {widest, blockHeight};
}

TextLayout::Caret TextLayout::CaretAt(size_t byteIndex) const {
  Caret c;
  if (_lines.empty()) return c;
  size_t l = 0;
  while (l + 1 < _lines.size() && _lines[l + 1].firstByte <= byteIndex) ++l;
  const TextLine& line = _lines[l];
  c.x = line.glyphCount ? line.penEnd : line.left;
  for (uint32_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
    if (_glyphs[k].byte >= byteIndex) {
      c.x = _glyphs[k].pen.x;
      break;
    }
  }
  if (_style.font) {
    c.top = line.baseline - _style.font->ascent() * _style.size;
    c.bottom = line.baseline - _style.font->descent() * _style.size;
  }
  return c;
}

}  // namespace engine
