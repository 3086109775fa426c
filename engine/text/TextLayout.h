#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/text/Font.h"

namespace engine {

// Where text sits in its box: vertical (Upper, Middle, Lower) by horizontal (Left, Center,
// Right).
enum class TextAlignment : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  const Font* font = nullptr;
  float size = 32;  // pixels per em
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;       // break lines that do not fit the box width
  float lineSpacing = 1;  // multiple of the font's line height
};

// One character placed in the box: `pen` is its origin on the baseline, in pixels from the
// box's top-left corner, y down. The glyph quad is pen + glyph corners * size.
struct PlacedGlyph {
  const Font::Glyph* glyph = nullptr;
  glm::vec2 pen{0};
  uint32_t byte = 0;  // where the character starts in the text
  uint32_t codepoint = 0;
};

struct TextLine {
  uint32_t firstGlyph = 0, glyphCount = 0;
  uint32_t firstByte = 0;  // byte index where the line starts (also for empty lines)
  float left = 0;          // x of the line's start after alignment
  float width = 0;         // without trailing spaces
  float penEnd = 0;        // x after the last character, spaces included
  float baseline = 0;      // y of the baseline from the box top
};

// Lays UTF-8 text into a box: explicit line breaks, greedy wrapping at spaces and around CJK
// characters (a single word wider than the box breaks between characters), kerning and the
// nine alignments. Build reuses its vectors, so laying out the same text again allocates
// nothing; the owner decides when a rebuild is due.
class TextLayout {
 public:
  void Build(std::string_view text, const TextStyle& style, glm::vec2 box);

  const std::vector<PlacedGlyph>& glyphs() const { return _glyphs; }
  const std::vector<TextLine>& lines() const { return _lines; }
  // Width of the widest line and height from the first line's top to the last line's bottom.
  glm::vec2 extent() const { return _extent; }
  float lineHeight() const { return _lineHeight; }
  // A word had to be broken between letters because it was wider than the box.
  bool splitWord() const { return _splitWord; }

  // Caret before the character starting at byte `index` (past the end: after the last one):
  // x and the top and bottom of its line, box pixels, y down.
  struct Caret {
    float x = 0, top = 0, bottom = 0;
  };
  Caret CaretAt(size_t byteIndex) const;

 private:
  void EndLine(uint32_t end);

  std::vector<PlacedGlyph> _glyphs;
  std::vector<TextLine> _lines;
  TextStyle _style;
  glm::vec2 _extent{0};
  float _lineHeight = 0;
  bool _splitWord = false;
  uint32_t _lineStart = 0;
  uint32_t _lineStartByte = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
